#include "platform/qt/EditTextCodec.h"

QString EditTextCodec::ToEditor(std::string_view cp932) const {
  std::u16string utf16 = codepage_.ToUtf16(cp932);
  QString text = QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

std::string EditTextCodec::FromEditor(const QString& text) const {
  QString withCrLf = text;
  // The editor keeps paragraph separators internally; plain text may still carry one.
  withCrLf.replace(QChar::ParagraphSeparator, u'\n');
  withCrLf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return codepage_.FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(withCrLf.utf16()),
                          static_cast<std::size_t>(withCrLf.size())));
}

int EditTextCodec::PositionOfByte(const QString& text, int byteOffset) const {
  const int size = static_cast<int>(text.size());
  if (byteOffset < 0) return size;
  int bytes = 0;
  for (int pos = 0; pos < size;) {
    const int units = text.at(pos).isHighSurrogate() && pos + 1 < size ? 2 : 1;
    int length;
    const char16_t unit = text.at(pos).unicode();
    if (unit == u'\n') {
      length = 2;
    } else if (unit < 0x80) {
      length = 1;
    } else {
      // Half-width katakana take one byte, most others two, and a character the code page
      // lacks becomes a one-byte "?": only the code page itself knows which.
      length = static_cast<int>(
          codepage_
              .FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()) + pos,
                                             static_cast<std::size_t>(units)))
              .size());
    }
    if (bytes + length > byteOffset) return pos;
    bytes += length;
    pos += units;
  }
  return size;
}
