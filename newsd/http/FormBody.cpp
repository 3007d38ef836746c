/*
 * Cuts the body at each '&' and each piece at its first '=', decodes both halves, and gives up at
 * the first broken or repeated field.
 */
#include "newsd/http/FormBody.h"

#include "text/PercentCodec.h"

std::optional<std::map<std::string, std::string>> FormBody::Parse(std::string_view body) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    // Empty pieces ("a=1&&b=2", a trailing '&') carry nothing; browsers send them too.
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    auto name = PercentCodec::DecodeForm(pair.substr(0, equals));
    // A piece without '=' becomes a name with an empty value.
    auto value = PercentCodec::DecodeForm(
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    // Names are compared after decoding, so "a=1&%61=2" counts as a repeat.
    if (!fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return fields;
}
