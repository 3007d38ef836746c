#include "feeds/Cp932Converter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "text/ShiftJis.h"

namespace {

std::size_t LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9Fu - 0x81u + 1);
}

// Per byte: its row of the pair table plus one when it is a lead byte (else 0), and whether it
// may trail one; one lookup each instead of two range tests.
struct ByteClass {
  std::array<std::uint8_t, 256> row{};
  std::array<bool, 256> trail{};
};

constexpr ByteClass kByteClass = [] {
  ByteClass classes;
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<unsigned char>(byte);
    if (shiftjis::IsLeadByte(c)) {
      classes.row[byte] =
          static_cast<std::uint8_t>((c <= 0x9F ? c - 0x81u : c - 0xE0u + (0x9Fu - 0x81u + 1)) + 1);
    }
    classes.trail[byte] = shiftjis::IsTrailByte(c);
  }
  return classes;
}();

// How many bytes from `at` on are ASCII, eight at a time where they can be.
std::size_t AsciiRun(const char* text, std::size_t at, std::size_t size) {
  std::size_t end = at;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end + 8 <= size) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + end, 8);
    if ((word & kHighBits) != 0) break;
    end += 8;
  }
  while (end < size && static_cast<unsigned char>(text[end]) < 0x80) ++end;
  return end - at;
}

struct Utf8Character {
  char32_t point = 0;
  std::size_t length = 1;
  // The shortest form of one code point that is not a surrogate; else `length` is the lead
  // byte and the continuation bytes after it, as the code page service counts a broken one.
  bool wellFormed = false;
};

Utf8Character Utf8At(std::string_view text, std::size_t at) {
  Utf8Character character;
  while (at + character.length < text.size() &&
         (static_cast<unsigned char>(text[at + character.length]) & 0xC0) == 0x80) {
    ++character.length;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t expected = 0;
  char32_t point = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    expected = 1;
    point = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    expected = 2;
    point = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    expected = 3;
    point = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    expected = 4;
    point = lead & 0x07u;
    least = 0x10000;
  }
  if (expected == 0 || character.length != expected) return character;
  for (std::size_t i = 1; i < expected; ++i) {
    point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  character.point = point;
  character.wellFormed =
      point >= least && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
  return character;
}

}  // namespace

Cp932Converter::Entry Cp932Converter::ToUtf8Character(std::string_view cp932) const {
  Entry entry;
  const std::string utf8 = codepage_.ToUtf8(cp932);
  entry.fits = utf8.size() <= entry.bytes.size();
  if (entry.fits) {
    entry.size = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(entry.bytes.data(), utf8.data(), utf8.size());
  }
  return entry;
}

void Cp932Converter::Fill(Tables& table) const {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    Entry& entry = table.singles[byte];
    entry = ToUtf8Character(std::string_view(&c, 1));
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
      entry = ToUtf8Character(std::string_view(pair, 2));
      if ((entry.size + 1u) / 2 > table.growth) table.growth = (entry.size + 1u) / 2;
    }
  }
}

void Cp932Converter::FillReverse(Tables& tables) const {
  tables.reverse.assign(0x10000, BackEntry{});
  const auto learn = [&](const Entry& forward) {
    if (!forward.fits) return;
    const std::string_view utf8(forward.bytes.data(), forward.size);
    const Utf8Character character = Utf8At(utf8, 0);
    if (!character.wellFormed || character.length != utf8.size() || character.point >= 0x10000) {
      return;
    }
    BackEntry& entry = tables.reverse[character.point];
    if (entry.fits) return;
    const std::string cp932 = codepage_.FromUtf8(utf8);
    if (cp932.size() > entry.bytes.size()) return;
    entry.fits = true;
    entry.size = static_cast<std::uint8_t>(cp932.size());
    std::memcpy(entry.bytes.data(), cp932.data(), cp932.size());
  };
  for (const Entry& single : tables.singles) learn(single);
  for (const auto& row : tables.pairs) {
    for (const Entry& pair : row) learn(pair);
  }
  for (unsigned byte = 0; byte < 0x80; ++byte) {
    const BackEntry& entry = tables.reverse[byte];
    if (!entry.fits || entry.size != 1 || static_cast<unsigned char>(entry.bytes[0]) != byte) {
      tables.asciiBackAsIs = false;
    }
  }
}

const Cp932Converter::Tables& Cp932Converter::Read() const {
  std::call_once(once_, [this] {
    // Every reader of the program has a converter, and the tables are some 400 KB: the
    // converters of one code page service share them for as long as one of them lives.
    static std::mutex mutex;
    static std::map<const Codepage*, std::weak_ptr<const Tables>> shared;
    std::lock_guard lock(mutex);
    std::weak_ptr<const Tables>& slot = shared[&codepage_];
    tables_ = slot.lock();
    if (tables_ != nullptr) return;
    auto tables = std::make_shared<Tables>();
    Fill(*tables);
    FillReverse(*tables);
    tables_ = std::move(tables);
    slot = tables_;
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
  });
  return *tables_;
}

void Cp932Converter::ToUtf8(std::string_view cp932, std::string& out) const {
  const Tables& table = Read();
  // Written in place into room for the most the text can grow to, and for the whole width of
  // the last entry copied; cut to size at the end.
  constexpr std::size_t kWidth = std::tuple_size_v<decltype(Entry::bytes)>;
  out.resize(cp932.size() * table.growth + kWidth);
  // Held in locals: every byte written through `to` might otherwise alias them, and they would
  // be read from memory again for every character.
  char* to = out.data();
  const char* from = cp932.data();
  const std::size_t size = cp932.size();
  const bool asciiAsIs = table.asciiAsIs;
  const Entry* const singles = table.singles.data();
  const std::array<Entry, 256>* const pairs = table.pairs.data();
  std::size_t at = 0;
  while (at < size) {
    if (static_cast<unsigned char>(from[at]) < 0x80 && asciiAsIs) {
      const std::size_t run = AsciiRun(from, at, size);
      std::memcpy(to, from + at, run);
      to += run;
      at += run;
      continue;
    }
    // A run of two-byte characters, most of a Japanese text, in a loop of its own.
    while (at + 1 < size) {
      const std::uint8_t row = kByteClass.row[static_cast<unsigned char>(from[at])];
      const auto trail = static_cast<unsigned char>(from[at + 1]);
      if (row == 0 || !kByteClass.trail[trail]) break;
      const Entry& pair = pairs[row - 1][trail];
      if (!pair.fits) break;
      const std::size_t pairSize = pair.size;
      std::memcpy(to, pair.bytes.data(), kWidth);
      to += pairSize;
      at += 2;
    }
    if (at >= size) break;
    const auto c = static_cast<unsigned char>(from[at]);
    const Entry* entry = &singles[c];
    std::size_t length = 1;
    if (shiftjis::IsLeadByte(c) && at + 1 < size) {
      const auto trail = static_cast<unsigned char>(from[at + 1]);
      if (shiftjis::IsTrailByte(trail)) {
        entry = &pairs[LeadIndex(c)][trail];
        length = 2;
      }
    }
    if (entry->fits) {
      const std::size_t entrySize = entry->size;
      std::memcpy(to, entry->bytes.data(), kWidth);
      to += entrySize;
    } else {
      // Rare enough to pay for a call and a buffer that may have to grow.
      const std::size_t used = static_cast<std::size_t>(to - out.data());
      const std::string utf8 = codepage_.ToUtf8(cp932.substr(at, length));
      out.resize(out.size() + utf8.size());
      std::memcpy(out.data() + used, utf8.data(), utf8.size());
      to = out.data() + used + utf8.size();
    }
    at += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void Cp932Converter::FromUtf8(std::string_view utf8, std::size_t enough, std::string& out) const {
  const Tables& tables = Read();
  // Written in place: no character of code page 932 is longer than its UTF-8, and a table
  // entry is copied whole, so the room is what is wanted and one entry more.
  constexpr std::size_t kWidth = std::tuple_size_v<decltype(BackEntry::bytes)>;
  out.resize(std::min(utf8.size(), enough) + kWidth);
  // In locals, as in ToUtf8: the bytes written might otherwise alias them.
  char* to = out.data();
  std::size_t used = 0;
  std::size_t at = 0;
  const std::size_t size = utf8.size();
  const bool asciiBackAsIs = tables.asciiBackAsIs;
  const BackEntry* const reverse = tables.reverse.data();
  const auto* from = reinterpret_cast<const unsigned char*>(utf8.data());
  while (at < size && used < enough) {
    // A run of three-byte characters, every kana and kanji, in a loop of its own: each is read
    // without the general decoding, and only when the byte after it starts a character, as the
    // service would count a broken one.
    while (used < enough && at + 3 < size) {
      const unsigned char first = from[at];
      if (first < 0xE1 || first == 0xED || first >= 0xF0 || (from[at + 1] & 0xC0) != 0x80 ||
          (from[at + 2] & 0xC0) != 0x80 || (from[at + 3] & 0xC0) == 0x80) {
        break;
      }
      const unsigned point =
          ((first & 0x0Fu) << 12) | ((from[at + 1] & 0x3Fu) << 6) | (from[at + 2] & 0x3Fu);
      const BackEntry& back = reverse[point];
      if (!back.fits) break;
      const std::size_t backSize = back.size;
      std::memcpy(to + used, back.bytes.data(), kWidth);
      used += backSize;
      at += 3;
    }
    if (at >= size || used >= enough) break;
    const unsigned char lead = from[at];
    if (lead < 0x80 && asciiBackAsIs) {
      const std::size_t run = std::min(AsciiRun(utf8.data(), at, size), enough - used);
      std::memcpy(to + used, utf8.data() + at, run);
      used += run;
      at += run;
      continue;
    }
    const BackEntry* entry = nullptr;
    std::size_t length = 0;
    // Three bytes, the length of every kana and kanji, read without the general decoding.
    if (lead >= 0xE1 && lead != 0xED && lead < 0xF0 && at + 2 < size &&
        (from[at + 1] & 0xC0) == 0x80 && (from[at + 2] & 0xC0) == 0x80 &&
        (at + 3 == size || (from[at + 3] & 0xC0) != 0x80)) {
      const unsigned point =
          ((lead & 0x0Fu) << 12) | ((from[at + 1] & 0x3Fu) << 6) | (from[at + 2] & 0x3Fu);
      entry = &reverse[point];
      length = 3;
    } else {
      const Utf8Character character = Utf8At(utf8, at);
      if (character.wellFormed && character.point < 0x10000) {
        entry = &reverse[character.point];
      }
      length = character.length;
    }
    if (entry != nullptr && entry->fits) {
      const std::size_t entrySize = entry->size;
      std::memcpy(to + used, entry->bytes.data(), kWidth);
      used += entrySize;
    } else {
      const std::string cp932 = codepage_.FromUtf8(utf8.substr(at, length));
      if (out.size() < used + cp932.size() + kWidth) out.resize(used + cp932.size() + kWidth);
      to = out.data();
      std::memcpy(to + used, cp932.data(), cp932.size());
      used += cp932.size();
    }
    at += length;
  }
  out.resize(used);
}
