// Form bodies as any client may post them. PercentCodec::DecodeForm refuses exactly the texts with
// a '%' not followed by two hexadecimal digits and reverses percent-encoding of any bytes; a body
// Parse accepts, encoded again, parses to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "newsd/http/FormBody.h"
#include "text/PercentCodec.h"

namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool EscapesAreWhole(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
    i += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly its length, so that AddressSanitizer sees any read past the end.
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto decoded = PercentCodec::DecodeForm(text);
  FUZZ_CHECK(decoded.has_value() == EscapesAreWhole(text),
             "refused a whole escape or took a broken one");
  FUZZ_CHECK(PercentCodec::DecodeForm(PercentCodec::EncodeForm(text)) == text,
             "encoded bytes did not decode to themselves");

  const auto fields = FormBody::Parse(text);
  if (!fields) return 0;
  std::string body;
  for (const auto& [name, value] : *fields) {
    if (!body.empty()) body.push_back('&');
    body += PercentCodec::EncodeForm(name) + "=" + PercentCodec::EncodeForm(value);
  }
  FUZZ_CHECK(FormBody::Parse(body) == fields, "the fields encoded again parse otherwise");
  return 0;
}
