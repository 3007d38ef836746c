/*
 * Turns a typed answer into a form-encoded POST request and a failed reply into warning text.
 * PostAnswer sends the request and waits for the response; a caller with its own client can use
 * AnswerPostRequest and PostFailedText separately. Either way AnswerPostBody cleans the answer, so
 * callers pass the raw text.
 */
#include "answers/AnswerForm.h"

#include "text/Literals.h"
#include "text/PercentCodec.h"

namespace {

// `from` must not be empty: find would match at every position, and with an empty `to` the loop
// would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

std::string CleanAnswer(std::string_view answer) {
  std::string text(answer);
  // Each pass scans the whole text, so a tag rebuilt by an earlier removal stays.
  for (std::string_view tag : {"<BR>", "<br>", "<BR />", "<br />", "<NewLine>"}) {
    ReplaceAll(text, tag, "");
  }
  // Comes after the removals, which would strip these markers too: "a<br>b\r\nc" becomes
  // "ab\r<NewLine>c".
  ReplaceAll(text, "\n", "<NewLine>");
  return text;
}

std::string AnswerPostBody(std::string_view question, std::string_view answer) {
  return PercentCodec::EncodeForm("mode") + "=" + PercentCodec::EncodeForm("write") + "&" +
         PercentCodec::EncodeForm("question") + "=" + PercentCodec::EncodeForm(question) + "&" +
         PercentCodec::EncodeForm("answer") + "=" + PercentCodec::EncodeForm(CleanAnswer(answer));
}

HttpRequest AnswerPostRequest(std::string_view url, std::string_view question,
                              std::string_view answer) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::string(url);
  request.headers = {"Content-type: application/x-www-form-urlencoded"};
  request.body = AnswerPostBody(question, answer);
  request.http10 = true;
  return request;
}

std::string PostFailedText(int errorCode, std::string_view reason) {
  // The message's placeholders are filled by hand: the reason may itself contain "%".
  std::string text(literals::kPostFailedFormat);
  const std::size_t number = text.find("%d");
  // The number goes in before the reason, so a "%d" inside the reason is not taken for the
  // placeholder.
  if (number != std::string::npos) text.replace(number, 2, std::to_string(errorCode));
  const std::size_t why = text.find("%s");
  if (why != std::string::npos) text.replace(why, 2, reason);
  return text;
}

std::optional<std::string> PostAnswer(HttpClient& http, std::string_view url,
                                      std::string_view question, std::string_view answer) {
  const HttpResponse response = http.Send(AnswerPostRequest(url, question, answer));
  if (response.ok) return std::nullopt;
  return PostFailedText(response.errorCode, response.error);
}
