#include <algorithm>
#include <cctype>

#include "services/ResourceRegistry.h"

namespace {

// Resource names compare ASCII letters without regard to case; the bytes of Japanese characters
// (including second bytes that fall in the ASCII letter range) are left alone.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool secondByte = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (secondByte) {
      if (ca != cb) return false;
      secondByte = false;
      continue;
    }
    if (std::toupper(ca) != std::toupper(cb)) return false;
    secondByte = (ca >= 0x81 && ca <= 0x9F) || (ca >= 0xE0 && ca <= 0xFC);
  }
  return true;
}

}  // namespace

void MapResourceRegistry::Add(std::string type, std::string name,
                              std::span<const std::uint8_t> bytes) {
  entries_.push_back(Entry{std::move(type), std::move(name), bytes});
}

std::optional<std::span<const std::uint8_t>> MapResourceRegistry::Find(
    std::string_view type, std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return SameName(entry.type, type) && SameName(entry.name, name);
  });
  if (it == entries_.end()) return std::nullopt;
  return it->bytes;
}
