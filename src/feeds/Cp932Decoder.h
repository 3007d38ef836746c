#pragma once
// Code page 932 to UTF-8 by table, for whole feeds. The code page service converts a text in
// some 20 ns a byte, the largest part of reading a Japanese feed of megabytes; a table lookup
// takes a few. The table is the service's own conversion of every character, read once, so a
// feed comes out exactly as the service would give it, "?" for what it cannot map included.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "services/Codepage.h"

class Cp932Decoder {
 public:
  explicit Cp932Decoder(const Codepage& codepage) : codepage_(codepage) {}

  // Replaces `out` with `cp932` in UTF-8. Safe on any thread; the first call reads the table.
  void ToUtf8(std::string_view cp932, std::string& out) const;

 private:
  // One character's UTF-8. A longer one than fits here is asked of the service each time.
  struct Entry {
    std::uint8_t size = 0;
    bool fits = true;
    std::array<char, 6> bytes{};
  };
  struct Table {
    std::array<Entry, 256> singles;
    // By lead byte (0x81-0x9F, then 0xE0-0xFC), then trail byte.
    std::array<std::array<Entry, 256>, 60> pairs;
    bool asciiAsIs = true;
    // The most UTF-8 bytes one byte of code page 932 becomes.
    std::size_t growth = 1;
  };

  const Table& Read() const;
  void Fill(Table& table) const;
  Entry Character(std::string_view cp932) const;

  const Codepage& codepage_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<Table> table_;
};
