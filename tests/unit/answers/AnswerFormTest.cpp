/*
 * Checks how an answer is cleaned, turned into a form POST and sent. The first three tests call
 * functions on plain text: the cleaning, the request with its encoded body, and the warning text
 * for a failed post. The last runs PostAnswer against FakeHttp, which keeps each request and
 * returns whatever reply the test has set, so no network is involved.
 */
#include "answers/AnswerForm.h"

#include <gtest/gtest.h>

#include "text/Literals.h"

namespace {

TEST(CleanAnswer, RemovesTagsThenMarksLineFeeds) {
  struct Case {
    const char* answer;
    const char* cleaned;
  } cases[] = {
      {"ab\r\ncd", "ab\r<NewLine>cd"},
      {"a<BR>b<br>c<BR />d<br />e<NewLine>f", "abcdef"},
      {"<Br><bR>", "<Br><bR>"},      // only the exact spellings go
      {"<NewLine>\n", "<NewLine>"},  // typed tag removed, then the line feed marked
      {"<B<BR>R>", "<BR>"},          // one pass per tag: what a removal rebuilds stays
      {"\n\n", "<NewLine><NewLine>"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanAnswer(c.answer), c.cleaned) << c.answer;
}

TEST(AnswerPostRequest, IsAnHttp10FormPostInCodePage932) {
  HttpRequest request =
      AnswerPostRequest("http://127.0.0.1:1/02/widjet/rss.php", "Q \x82\xa0?", "ab\r\ncd");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "http://127.0.0.1:1/02/widjet/rss.php");
  EXPECT_TRUE(request.http10);
  EXPECT_EQ(request.headers,
            std::vector<std::string>{"Content-type: application/x-www-form-urlencoded"});
  // The answer is cleaned before it is encoded: the line feed becomes the NewLine tag and is then
  // escaped, while the carriage return stays as %0D. Double-byte characters are escaped byte by
  // byte, and a space becomes a plus sign.
  EXPECT_EQ(request.body, "mode=write&question=Q+%82%A0%3F&answer=ab%0D%3CNewLine%3Ecd");
  EXPECT_EQ(AnswerPostBody("", ""), "mode=write&question=&answer=");
}

TEST(PostFailedText, FillsTheNumberAndTheReason) {
  // The reason carries its own %s, which must come out as it stands and not be taken for another
  // placeholder.
  const std::string text = PostFailedText(7, "Couldn't connect 100%s");
  std::string expected(literals::kPostFailedFormat);
  expected.replace(expected.find("%d"), 2, "7");
  expected.replace(expected.find("%s"), 2, "Couldn't connect 100%s");
  EXPECT_EQ(text, expected);
  EXPECT_NE(text.find(": 7\r\nCouldn't connect 100%s"), std::string::npos);
}

class FakeHttp final : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest& request) override {
    sent.push_back(request);
    return reply;
  }
  std::vector<HttpRequest> sent;
  HttpResponse reply;
};

TEST(PostAnswer, ReportsAWarningOnlyForAFailedPost) {
  FakeHttp http;
  http.reply.ok = true;
  EXPECT_EQ(PostAnswer(http, "http://h/rss.php", "q", "a"), std::nullopt);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].body, "mode=write&question=q&answer=a");

  http.reply =
      HttpResponse{false, 500, "", 500, "the server answered with HTTP status 500", {}, {}, {}};
  auto warning = PostAnswer(http, "http://h/rss.php", "q", "a");
  ASSERT_TRUE(warning);
  EXPECT_EQ(*warning, PostFailedText(500, "the server answered with HTTP status 500"));
}

}  // namespace
