#include "newsd/content/JsonText.h"

#include "newsd/content/RssDate.h"
#include "text/JsonString.h"

std::string JsonText::Quote(std::string_view utf8) { return JsonString(utf8); }

std::string JsonText::Answer(const StoredAnswer& answer) {
  return "{\"question\":" + Quote(answer.question) + ",\"answer\":" + Quote(answer.answer) +
         ",\"time\":" + Quote(RssDate::FormatUtc(answer.received)) +
         ",\"from\":" + Quote(answer.from) + "}";
}
