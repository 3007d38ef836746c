/*
 * Turns code page 932 text into UTF-8 by looking each character up in a table filled once from the
 * code page service. ToUtf8 gets the table through Read, whose first call has Fill convert the
 * single bytes and the valid pairs. Runs of ASCII are copied whole, and a character too long for
 * its entry goes back to the service. Once stored, the table is not changed, so threads can share
 * it.
 */
#include "feeds/Cp932Decoder.h"

#include <cstring>
#include <tuple>

#include "text/ShiftJis.h"

namespace {

// Closes the gap between the two lead ranges: 0x9F gives row 30, 0xE0 row 31 and 0xFC row 59, the
// last. Another byte would name a wrong row or none, so callers ask IsLeadByte first.
std::size_t LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9Fu - 0x81u + 1);
}

// How many bytes from `at` on are ASCII, eight at a time where they can be.
std::size_t AsciiRun(const char* text, std::size_t at, std::size_t size) {
  std::size_t end = at;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end + 8 <= size) {
    std::uint64_t word = 0;
    // Copied rather than cast, since `end` may fall on any alignment.
    std::memcpy(&word, text + end, 8);
    if ((word & kHighBits) != 0) break;
    end += 8;
  }
  while (end < size && static_cast<unsigned char>(text[end]) < 0x80) ++end;
  return end - at;
}

}  // namespace

Cp932Decoder::Entry Cp932Decoder::Character(std::string_view cp932) const {
  Entry entry;
  const std::string utf8 = codepage_.ToUtf8(cp932);
  entry.fits = utf8.size() <= entry.bytes.size();
  if (entry.fits) {
    entry.size = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(entry.bytes.data(), utf8.data(), utf8.size());
  }
  return entry;
}

void Cp932Decoder::Fill(Table& table) const {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    Entry& entry = table.singles[byte];
    entry = Character(std::string_view(&c, 1));
    if (byte < 0x80 && (entry.size != 1 || entry.bytes[0] != c)) table.asciiAsIs = false;
    if (entry.size > table.growth) table.growth = entry.size;
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!shiftjis::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    auto& row = table.pairs[LeadIndex(static_cast<unsigned char>(lead))];
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!shiftjis::IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      Entry& entry = row[trail];
      entry = Character(std::string_view(pair, 2));
      // Rounded up per byte, so a pair of three UTF-8 bytes counts 2 and gets room for 4.
      if ((entry.size + 1u) / 2 > table.growth) table.growth = (entry.size + 1u) / 2;
    }
  }
}

const Cp932Decoder::Table& Cp932Decoder::Read() const {
  // Stored only after Fill is done: if it throws, call_once leaves the flag unset and the next
  // caller tries again.
  std::call_once(once_, [this] {
    auto table = std::make_unique<Table>();
    Fill(*table);
    table_ = std::move(table);
  });
  return *table_;
}

void Cp932Decoder::ToUtf8(std::string_view cp932, std::string& out) const {
  const Table& table = Read();
  // Written in place into room for the most the text can grow to, and for the whole width of
  // the last entry copied; cut to size at the end.
  constexpr std::size_t kWidth = std::tuple_size_v<decltype(Entry::bytes)>;
  out.resize(cp932.size() * table.growth + kWidth);
  char* to = out.data();
  const char* from = cp932.data();
  const std::size_t size = cp932.size();
  std::size_t at = 0;
  while (at < size) {
    const auto c = static_cast<unsigned char>(from[at]);
    // A character starts here and lead bytes are above 0x80, so the run cannot split a pair.
    if (c < 0x80 && table.asciiAsIs) {
      const std::size_t run = AsciiRun(from, at, size);
      std::memcpy(to, from + at, run);
      to += run;
      at += run;
      continue;
    }
    const Entry* entry = &table.singles[c];
    std::size_t length = 1;
    if (shiftjis::IsLeadByte(c) && at + 1 < size) {
      const auto trail = static_cast<unsigned char>(from[at + 1]);
      if (shiftjis::IsTrailByte(trail)) {
        entry = &table.pairs[LeadIndex(c)][trail];
        length = 2;
      }
    }
    if (entry->fits) {
      std::memcpy(to, entry->bytes.data(), kWidth);
      to += entry->size;
    } else {
      // Rare enough to pay for a call and a buffer that may have to grow.
      const std::size_t used = static_cast<std::size_t>(to - out.data());
      const std::string utf8 = codepage_.ToUtf8(cp932.substr(at, length));
      // Grows by the whole length, as such an entry added nothing to `growth`; `to` is worked out
      // again because the buffer may have moved.
      out.resize(out.size() + utf8.size());
      std::memcpy(out.data() + used, utf8.data(), utf8.size());
      to = out.data() + used + utf8.size();
    }
    at += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}
