#pragma once
// The answer form as the news server's script reads it: the fields form-encoded
// (`PercentCodec::EncodeForm`), the cleaning of the typed answer, and the POST request that carries
// them (code page 932 bytes).
#include <optional>
#include <string>
#include <string_view>

#include "services/HttpClient.h"

// Removes the line-break tags the server would otherwise see twice ("<BR>", "<br>", "<BR />",
// "<br />", "<NewLine>"), then marks every line feed as "<NewLine>"; carriage returns stay.
std::string CleanAnswer(std::string_view answer);

// mode=write&question=...&answer=..., the answer cleaned first.
std::string AnswerPostBody(std::string_view question, std::string_view answer);

// The HTTP/1.0 form POST of an answer to the feed script at `url`.
HttpRequest AnswerPostRequest(std::string_view url, std::string_view question,
                              std::string_view answer);

// The warning shown when a post failed: the error number and its reason in the program's
// message.
std::string PostFailedText(int errorCode, std::string_view reason);

// Posts the answer and reads the reply to its end. Nothing on success; on a failure (no
// connection, a timeout, a status outside 200-299) the warning text to show.
std::optional<std::string> PostAnswer(HttpClient& http, std::string_view url,
                                      std::string_view question, std::string_view answer);
