/*
 * Finds the encoding name in an XML declaration by plain text search and tells whether a name
 * means Shift_JIS. IsShiftJisName compares exactly, so it relies on the lower case
 * DeclaredEncoding returns.
 */
#include "text/XmlDeclaration.h"

#include <algorithm>
#include <array>
#include <cctype>

std::string DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.substr(0, 5) != "<?xml") return "";
  // Cutting at the end of the declaration keeps an "encoding" later in the document from being
  // found.
  const std::string_view decl = bytes.substr(0, bytes.find("?>"));
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return "";
  const std::size_t quote = decl.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return "";
  // The closing quote must be of the same kind as the opening one.
  const std::size_t end = decl.find(decl[quote], quote + 1);
  if (end == std::string_view::npos) return "";
  std::string name(decl.substr(quote + 1, end - quote - 1));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

bool IsShiftJisName(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j", "cp932", "ms_kanji", "csshiftjis"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}
