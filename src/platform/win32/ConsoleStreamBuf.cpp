/*
 * Bytes collect in pending_ until a line break or a flush, then go out as UTF-16; with no put area
 * set, single characters come through overflow and join the same path.
 */
#include "platform/win32/ConsoleStreamBuf.h"

#include "platform/win32/Win32Codepage.h"

ConsoleStreamBuf::int_type ConsoleStreamBuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize ConsoleStreamBuf::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  // Whole lines go out at once; a UTF-8 sequence never holds a line break, so none is cut.
  if (pending_.find('\n') != std::string::npos && sync() != 0) return 0;
  return count;
}

int ConsoleStreamBuf::sync() {
  if (pending_.empty()) return 0;
  std::wstring wide = Win32Codepage::WideFromUtf8(pending_);
  // Emptied before the write, so text the console refuses is dropped, not sent again.
  pending_.clear();
  const wchar_t* next = wide.data();
  auto left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD written = 0;
    // One call may take only part; zero written must end the loop.
    if (!WriteConsoleW(console_, next, left, &written, nullptr) || written == 0) return -1;
    next += written;
    left -= written;
  }
  return 0;
}
