#pragma once
// The answers as a CSV file for spreadsheets: UTF-8 with a byte order mark (without it the
// common spreadsheet programs read the file in the local code page and garble the Japanese),
// CR LF line ends, every field quoted.
#include <string>
#include <vector>

#include "newsd/store/NewsStore.h"

class AnswersCsv {
 public:
  static std::string Header();
  static std::string Row(const StoredAnswer& answer);
  static std::string Write(const std::vector<StoredAnswer>& answers);
  // One quoted field. Answers come from anyone who can post the form, so a text a spreadsheet
  // would take for a formula (=, +, -, @, their full-width forms, tab, CR, or a leading blank
  // or ideographic space) is led by an apostrophe and stays text.
  static std::string Field(const std::string& text);
};
