/*
 * Turns a said notice into request bytes and back, and a refusal into an answer line and back.
 * Encode and Decode must walk the three fields in the same order, since only their position tells
 * them apart.
 */
#include "text/SayWire.h"

namespace {

constexpr std::string_view kOk = "ok";
constexpr std::string_view kRefused = "refused: ";

}  // namespace

std::string SayWire::Encode(const SayFields& fields) {
  std::string bytes(kVerb);
  for (const std::string* field : {&fields.text, &fields.link, &fields.category}) {
    // A NUL cannot come from a command line; one in the text would only cut it short.
    bytes.append(field->substr(0, field->find('\0')));
    bytes.push_back('\0');
  }
  return bytes;
}

std::optional<SayFields> SayWire::Decode(std::string_view bytes) {
  if (!bytes.starts_with(kVerb)) return std::nullopt;
  bytes.remove_prefix(kVerb.size());
  SayFields fields;
  for (std::string* field : {&fields.text, &fields.link, &fields.category}) {
    const auto end = bytes.find('\0');
    // A field without its NUL makes the whole request incomplete, so no partly filled fields are
    // returned.
    if (end == std::string_view::npos) return std::nullopt;
    field->assign(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return fields;
}

std::string SayWire::Answer(const std::string& refusal) {
  if (refusal.empty()) return std::string(kOk) + "\n";
  std::string line(kRefused);
  // A line break inside the reason would end the one-line answer early.
  for (char c : refusal) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  return line + "\n";
}

std::optional<std::string> SayWire::Refusal(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line == kOk) return std::string();
  // A bare prefix is rejected, since an empty string returned here would read as "ok".
  if (line.starts_with(kRefused) && line.size() > kRefused.size()) {
    return std::string(line.substr(kRefused.size()));
  }
  return std::nullopt;
}
