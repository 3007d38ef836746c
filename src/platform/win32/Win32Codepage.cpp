/*
 * Converts text between code page 932, UTF-8 and UTF-16, putting "?" where a piece is refused. The
 * public functions all end in Decode or Encode, which try the whole text in one strict call and go
 * piece by piece only when that fails. UTF-16 is the middle form, so a conversion between the two
 * byte encodings takes two steps. No state is kept between calls.
 */
#include "platform/win32/Win32Codepage.h"

#include <windows.h>

#include <climits>

#include "text/ShiftJis.h"

namespace {

// Whole texts convert in one call; only a text with a character the table lacks is converted
// again piece by piece, so that each such character becomes exactly one "?".
bool DecodeStrict(unsigned codePage, std::string_view in, std::wstring& out) {
  out.clear();
  if (in.empty()) return true;
  if (in.size() > INT_MAX) return false;
  const int length = static_cast<int>(in.size());
  // The first call only measures. With MB_ERR_INVALID_CHARS an invalid sequence makes it return 0,
  // which is how Decode learns that it must go piece by piece.
  int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), length, nullptr, 0);
  if (needed <= 0) return false;
  out.resize(static_cast<std::size_t>(needed));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), length, out.data(),
                             needed) == needed;
}

// WideCharToMultiByte with "?" for what the code page cannot hold; false when it had to use it.
bool EncodeStrict(unsigned codePage, std::wstring_view in, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  if (in.size() > INT_MAX) return false;
  const int length = static_cast<int>(in.size());
  BOOL usedDefault = FALSE;
  // For CP_UTF8 the API fails with an invalid parameter unless both the replacement and the flag
  // pointer are null, so usedDefault stays FALSE there.
  BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const char* replacement = codePage == CP_UTF8 ? nullptr : "?";
  int needed = WideCharToMultiByte(codePage, 0, in.data(), length, nullptr, 0, replacement, used);
  if (needed <= 0) return false;
  out.resize(static_cast<std::size_t>(needed));
  usedDefault = FALSE;
  if (WideCharToMultiByte(codePage, 0, in.data(), length, out.data(), needed, replacement, used) !=
      needed) {
    return false;
  }
  // On false, out may already hold text with replacements in it; Encode clears it and starts over.
  return !usedDefault;
}

// Counts the byte at pos and the continuation bytes (10xxxxxx) after it: E3 81 82 gives 3, E3 81
// 41 gives 2. It is at least 1, so Decode's loop moves on.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  std::size_t length = 1;
  while (pos + length < text.size() &&
         (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::wstring Decode(unsigned codePage, std::string_view in) {
  std::wstring out;
  if (DecodeStrict(codePage, in, out)) return out;
  out.clear();
  std::wstring piece;
  for (std::size_t pos = 0; pos < in.size();) {
    std::size_t length =
        codePage == CP_UTF8 ? Utf8CharLength(in, pos) : shiftjis::CharLength(in, pos);
    // A zero length would loop forever, and a lead byte cut off at the end could reach past the
    // text: at pos 4 of 5 bytes, a length of 2 becomes 1.
    if (length == 0 || pos + length > in.size()) length = in.size() - pos;
    if (DecodeStrict(codePage, in.substr(pos, length), piece)) {
      out += piece;
    } else {
      out += L'?';
    }
    pos += length;
  }
  return out;
}

std::string Encode(unsigned codePage, std::wstring_view in) {
  std::string out;
  if (EncodeStrict(codePage, in, out)) return out;
  out.clear();
  std::string piece;
  for (std::size_t pos = 0; pos < in.size();) {
    // A surrogate pair is one character.
    std::size_t length = in[pos] >= 0xD800 && in[pos] <= 0xDBFF && pos + 1 < in.size() ? 2 : 1;
    // A pair the code page lacks, such as D83D DE00, fails as one piece and gives one "?", not
    // two.
    if (EncodeStrict(codePage, in.substr(pos, length), piece)) {
      out += piece;
    } else {
      out += '?';
    }
    pos += length;
  }
  return out;
}

std::wstring_view AsWide(std::u16string_view text) {
  // The view borrows the caller's characters, and the cast relies on both types having the same
  // size.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

}  // namespace

std::wstring Win32Codepage::Wide(std::string_view cp932) { return Decode(kCodePage, cp932); }

std::string Win32Codepage::Narrow(std::wstring_view wide) { return Encode(kCodePage, wide); }

std::wstring Win32Codepage::WideFromUtf8(std::string_view utf8) { return Decode(CP_UTF8, utf8); }

std::string Win32Codepage::Utf8FromWide(std::wstring_view wide) { return Encode(CP_UTF8, wide); }

std::u16string Win32Codepage::ToUtf16(std::string_view cp932) const {
  std::wstring wide = Wide(cp932);
  // The explicit length keeps embedded nulls.
  return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

std::string Win32Codepage::FromUtf16(std::u16string_view utf16) const {
  return Narrow(AsWide(utf16));
}

std::string Win32Codepage::ToUtf8(std::string_view cp932) const {
  return Utf8FromWide(Wide(cp932));
}

std::string Win32Codepage::FromUtf8(std::string_view utf8) const {
  return Narrow(WideFromUtf8(utf8));
}
