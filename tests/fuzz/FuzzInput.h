#pragma once
// Takes a harness's input apart into numbers and texts. Plain C++ (libFuzzer's own helper ships
// with clang only), so that gcc builds the same harnesses for the regression runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // A number in [low, high] from the next bytes (low when none are left).
  std::int64_t Number(std::int64_t low, std::int64_t high) {
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::uint64_t value = 0;
    for (std::uint64_t seen = 0; seen < range && !rest_.empty(); seen = (seen << 8) | 0xFF) {
      value = (value << 8) | static_cast<unsigned char>(rest_.front());
      rest_.remove_prefix(1);
    }
    if (range != UINT64_MAX) value %= range + 1;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + value);
  }

  bool Flag() { return Number(0, 1) == 1; }

  // The text up to the next byte `separator` (dropped), or the rest of the input.
  std::string_view Text(char separator = '\0') {
    const std::size_t end = rest_.find(separator);
    const std::string_view text = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
  }

  std::string_view Rest() {
    const std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }

 private:
  std::string_view rest_;
};
