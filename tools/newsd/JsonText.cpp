/*
 * Writes JSON by hand: Answer builds one object from a stored answer, and each value passes
 * through Quote, which adds the surrounding quotes and the escapes.
 */
#include "newsd/JsonText.h"

#include <cstdio>

#include "newsd/RssDate.h"

std::string JsonText::Quote(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string JsonText::Answer(const StoredAnswer& answer) {
  return "{\"question\":" + Quote(answer.question) + ",\"answer\":" + Quote(answer.answer) +
         ",\"time\":" + Quote(RssDate::FormatUtc(answer.received)) +
         ",\"from\":" + Quote(answer.from) + "}";
}
