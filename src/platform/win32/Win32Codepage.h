#pragma once
// Code page 932 conversions through MultiByteToWideChar and WideCharToMultiByte, the table
// Japanese Windows itself uses, whatever the system's own ANSI code page is.
#include <string>
#include <string_view>

#include "services/Codepage.h"

class Win32Codepage final : public Codepage {
 public:
  static constexpr unsigned kCodePage = 932;

  std::u16string ToUtf16(std::string_view cp932) const override;
  std::string FromUtf16(std::u16string_view utf16) const override;
  std::string ToUtf8(std::string_view cp932) const override;
  std::string FromUtf8(std::string_view utf8) const override;

  // The same conversions for the wide strings of the Windows API.
  static std::wstring Wide(std::string_view cp932);
  static std::string Narrow(std::wstring_view wide);
  static std::wstring WideFromUtf8(std::string_view utf8);
  static std::string Utf8FromWide(std::wstring_view wide);
};
