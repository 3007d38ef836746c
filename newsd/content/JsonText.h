#pragma once
// JSON text for the answer list: one object a line, UTF-8 passed through as it is.
#include <string>
#include <string_view>

#include "newsd/store/NewsStore.h"

class JsonText {
 public:
  // A JSON string literal, quotes included.
  static std::string Quote(std::string_view utf8);
  // {"question":…,"answer":…,"time":"2012-10-07T01:00:00Z","from":…} without a line end.
  static std::string Answer(const StoredAnswer& answer);
};
