#pragma once
// Code page 932 to and from UTF-8 by table, for whole feeds and their items' texts. The code
// page service converts a text in some 20 ns a byte, the largest part of reading a Japanese feed
// of megabytes; a table lookup takes a few. The tables are the service's own conversion of every
// character, read once, so a text comes out exactly as the service would give it, "?" for what
// it cannot map included; a character the tables do not hold is asked of the service.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/Codepage.h"

class Cp932Converter {
 public:
  explicit Cp932Converter(const Codepage& codepage) : codepage_(codepage) {}

  // Replaces `out` with `cp932` in UTF-8. Safe on any thread; the first call reads the tables.
  void ToUtf8(std::string_view cp932, std::string& out) const;
  // Replaces `out` with the start of `utf8` in code page 932: whole characters, until `out`
  // holds at least `enough` bytes or `utf8` ends. Safe on any thread.
  void FromUtf8(std::string_view utf8, std::size_t enough, std::string& out) const;

 private:
  // One character's bytes. A longer one than fits here is asked of the service each time.
  struct Entry {
    std::uint8_t size = 0;
    bool fits = true;
    std::array<char, 6> bytes{};
  };
  // The same the other way, where a character is at most two bytes: half the size for a table
  // of every code point.
  struct BackEntry {
    std::uint8_t size = 0;
    bool fits = false;
    std::array<char, 2> bytes{};
  };
  struct Tables {
    std::array<Entry, 256> singles;
    // By lead byte (0x81-0x9F, then 0xE0-0xFC), then trail byte.
    std::array<std::array<Entry, 256>, 60> pairs;
    bool asciiAsIs = true;
    // The most UTF-8 bytes one byte of code page 932 becomes.
    std::size_t growth = 1;
    // By code point below 0x10000: what the service makes of each character that some code
    // page 932 character becomes; the others are not known (fits false).
    std::vector<BackEntry> reverse;
    bool asciiBackAsIs = true;
  };

  const Tables& Read() const;
  void Fill(Tables& tables) const;
  void FillReverse(Tables& tables) const;
  Entry ToUtf8Character(std::string_view cp932) const;

  const Codepage& codepage_;
  mutable std::once_flag once_;
  mutable std::shared_ptr<const Tables> tables_;
};
