#pragma once
// The program's built-in data (the animation XML, the PNG frames), found by type and by code
// page 932 name. ASCII letters in names match without regard to case, as resource names do on
// Win32.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ResourceRegistry {
 public:
  virtual ~ResourceRegistry() = default;
  virtual std::optional<std::span<const std::uint8_t>> Find(std::string_view type,
                                                            std::string_view name) const = 0;
};

// A registry over byte ranges that outlive it (the embedded table, or a test's own data).
class MapResourceRegistry final : public ResourceRegistry {
 public:
  void Add(std::string type, std::string name, std::span<const std::uint8_t> bytes);
  std::optional<std::span<const std::uint8_t>> Find(std::string_view type,
                                                    std::string_view name) const override;

 private:
  struct Entry {
    std::string type;
    std::string name;
    std::span<const std::uint8_t> bytes;
  };
  std::vector<Entry> entries_;
};
