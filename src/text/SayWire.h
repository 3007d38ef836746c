#pragma once
// A said notice on its way from `rssmobbit --say` to the mascot: over the local socket a second
// start uses on Linux, over the mascot's named pipe on Windows. The request is "say\n" and then the
// text, the link and the category, each ended by a NUL byte (UTF-8, as the command line gave them);
// the answer is one line, "ok\n" or "refused: REASON\n".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct SayFields {
  std::string text;
  std::string link;
  std::string category;
};

// How a request fared on its way, whatever carried it.
struct SayDelivery {
  enum class Status {
    kAnswered,    // `text` is the mascot's answer line
    kNoListener,  // no mascot runs for this user
    kFailed,      // `text` says why the request could not be handed over
  };
  Status status;
  std::string text;
};

class SayWire {
 public:
  static constexpr std::string_view kVerb = "say\n";
  // A text of 200 characters is at most 800 bytes; what folds away may add some. Beyond this a
  // request is not read on.
  static constexpr std::size_t kMaxRequestBytes = 16 * 1024;

  static std::string Encode(const SayFields& fields);
  // The fields of a whole request; nullopt while `bytes` is not complete yet (or is no request:
  // the caller bounds it by kMaxRequestBytes and checks the verb).
  static std::optional<SayFields> Decode(std::string_view bytes);
  static std::string Answer(const std::string& refusal);
  // The refusal an answer line carries; empty for "ok", nullopt for a line that is neither.
  static std::optional<std::string> Refusal(std::string_view line);
};
