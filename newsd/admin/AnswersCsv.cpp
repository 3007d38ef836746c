/*
 * Turns stored answers into CSV text. Header and Row pass each cell through Field, which does the
 * quoting and the formula guard, so a caller can append rows one by one, as Write does.
 */
#include "newsd/admin/AnswersCsv.h"

#include <array>
#include <string_view>

#include "newsd/admin/AdminDate.h"

namespace {

// Spreadsheets read the full-width signs as their ASCII forms, and skip leading blanks before
// looking for a formula.
bool LooksLikeFormula(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kLeads = {
      "=", "+", "-", "@", "\t", "\r", " ", "\u3000", "\uFF1D", "\uFF0B", "\uFF0D", "\uFF20"};
  for (std::string_view lead : kLeads) {
    // For a text shorter than the sign, substr returns what there is; an empty text matches
    // nothing.
    if (text.substr(0, lead.size()) == lead) return true;
  }
  return false;
}

}  // namespace

std::string AnswersCsv::Field(const std::string& text) {
  std::string field = "\"";
  // The text =1+1 becomes "'=1+1".
  if (LooksLikeFormula(text)) field += '\'';
  for (char c : text) {
    // A quote inside a field is doubled, as CSV readers expect.
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string AnswersCsv::Header() {
  // The byte order mark counts only at the very start of the file, so Header must come first and
  // once.
  return "\xEF\xBB\xBF" + Field("番号") + "," + Field("受信日時 (日本時間)") + "," + Field("質問") +
         "," + Field("回答") + "," + Field("送信元") + "\r\n";
}

std::string AnswersCsv::Row(const StoredAnswer& answer) {
  return Field(std::to_string(answer.id)) + "," + Field(AdminDate::ToText(answer.received)) + "," +
         Field(answer.question) + "," + Field(answer.answer) + "," + Field(answer.from) + "\r\n";
}

std::string AnswersCsv::Write(const std::vector<StoredAnswer>& answers) {
  std::string csv = Header();
  for (const StoredAnswer& answer : answers) csv += Row(answer);
  return csv;
}
