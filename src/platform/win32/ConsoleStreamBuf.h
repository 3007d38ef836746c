#pragma once
// A stream buffer that writes UTF-8 text to a Windows console as UTF-16, a line at a time, so that
// the console shows it whatever its code page. A line is never split inside a character.
#include <windows.h>

#include <streambuf>
#include <string>

class ConsoleStreamBuf final : public std::streambuf {
 public:
  explicit ConsoleStreamBuf(HANDLE console) : console_(console) {}
  ~ConsoleStreamBuf() override { sync(); }
  ConsoleStreamBuf(const ConsoleStreamBuf&) = delete;
  ConsoleStreamBuf& operator=(const ConsoleStreamBuf&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  HANDLE console_;
  std::string pending_;
};
