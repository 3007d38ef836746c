// Form bodies as any client may post them. Decode refuses exactly the texts with a '%' not
// followed by two hexadecimal digits and reverses percent-encoding of any bytes; a body Parse
// accepts, encoded again, parses to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "newsd/http/FormBody.h"

namespace {

std::string Encode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      out.push_back('+');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out += {'%', kHex[u >> 4], kHex[u & 15]};
    }
  }
  return out;
}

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

  const auto decoded = FormBody::Decode(text);
  FUZZ_CHECK(decoded.has_value() == EscapesAreWhole(text),
             "refused a whole escape or took a broken one");
  FUZZ_CHECK(FormBody::Decode(Encode(text)) == text, "encoded bytes did not decode to themselves");

  const auto fields = FormBody::Parse(text);
  if (!fields) return 0;
  std::string body;
  for (const auto& [name, value] : *fields) {
    if (!body.empty()) body.push_back('&');
    body += Encode(name) + "=" + Encode(value);
  }
  FUZZ_CHECK(FormBody::Parse(body) == fields, "the fields encoded again parse otherwise");
  return 0;
}
