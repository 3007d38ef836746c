/*
 * Builds the answers' CSV text in memory: Write starts with Header and appends a Row per answer,
 * both quoting every cell through Field.
 */
#include "newsd/admin/AnswersCsv.h"

#include "newsd/admin/AdminDate.h"

std::string AnswersCsv::Field(const std::string& text) {
  std::string field = "\"";
  // Spreadsheets read such a first character as a formula; =1+1 becomes '=1+1 inside the quotes.
  if (!text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos) {
    field += '\'';
  }
  for (char c : text) {
    // Quotes are doubled: a"b is written "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string AnswersCsv::Header() {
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
