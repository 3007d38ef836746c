#pragma once
// Code page 932 conversions through iconv's "CP932" table, the one Japanese Windows uses.
#include "services/Codepage.h"

class IconvCodepage final : public Codepage {
 public:
  std::u16string ToUtf16(std::string_view cp932) const override;
  std::string FromUtf16(std::u16string_view utf16) const override;
  std::string ToUtf8(std::string_view cp932) const override;
  std::string FromUtf8(std::string_view utf8) const override;
};
