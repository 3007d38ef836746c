#pragma once
// The edit control's text between the program's form (code page 932, lines ending in CR LF,
// offsets in bytes) and the Qt editor's (UTF-16, lines ending in LF, offsets in UTF-16 units).
#include <QString>
#include <string>
#include <string_view>

#include "services/Codepage.h"

class EditTextCodec {
 public:
  explicit EditTextCodec(const Codepage& codepage) : codepage_(codepage) {}

  // CR LF, lone LF and lone CR all become one line break of the editor.
  QString ToEditor(std::string_view cp932) const;
  std::string FromEditor(const QString& text) const;
  // The editor position of a byte offset into FromEditor(text); -1 or past the end means the
  // end. An offset inside a character or a CR LF pair falls back to the start of it.
  int PositionOfByte(const QString& text, int byteOffset) const;

 private:
  const Codepage& codepage_;
};
