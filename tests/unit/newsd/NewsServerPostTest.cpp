// The answer post: what the mascot sends arrives stored byte for byte, and anything else is
// refused whole.
#include <gtest/gtest.h>

#include <chrono>

#include "unit/newsd/ServerFixture.h"

namespace {

constexpr const char* kScript = "/mobbit/02/widjet/rss.php";
constexpr const char* kForm = "application/x-www-form-urlencoded";

class AnswerPost : public ServerFixture, public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so the server is started anew before every
  // test body.
  AnswerPost() { Start(); }

  // A request that gets no response gives -1, which equals no HTTP status, so a lost connection
  // fails the comparison instead of reading an empty result.
  int Post(const std::string& body) {
    auto response = client->Post(kScript, body, kForm);
    return response ? response->status : -1;
  }
};

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST_F(AnswerPost, StoresTheDecodedQuestionAndAnswerWithTimeAndSender) {
  const std::int64_t before = Now();
  // An answer typed "a b", Enter: the mascot keeps the carriage return and sends the line feed
  // as "<NewLine>"; both are kept as sent.
  ASSERT_EQ(Post("mode=write&question=%82%A0&answer=a+b%0D%3CNewLine%3E"), 200);
  // Keys in another order, lower-case escapes, an escaped plus and an empty answer.
  ASSERT_EQ(Post("answer=&question=%8e%bf%96%e2%2B%3F&mode=write"), 200);

  const auto answers = server->Answers();
  ASSERT_EQ(answers.size(), 2u);
  // The bytes 82 A0 are あ in code page 932, so the text has been converted as well as unescaped.
  EXPECT_EQ(answers[0].question, "あ");
  EXPECT_EQ(answers[0].answer, "a b\r<NewLine>");
  EXPECT_EQ(answers[0].from, "127.0.0.1");
  // Two clock readings around the posts bound the time, which holds even when a second ticks over
  // in between.
  EXPECT_GE(answers[0].received, before);
  EXPECT_LE(answers[0].received, Now());
  // 8E BF 96 E2 is 質問, and %2B gives a real plus where a bare one would have become a blank.
  EXPECT_EQ(answers[1].question, "質問+?");
  EXPECT_EQ(answers[1].answer, "");
  EXPECT_TRUE(log.empty());
}

TEST_F(AnswerPost, RefusesMalformedPostsAndStoresNothing) {
  // Second bytes in code page 932 start at 0x40, so a blank (0x20) or '?' (0x3F) cannot follow a
  // lead byte. The UTF-8 row fails at its end: E3 81 passes as a pair, then 82 is a lead byte with
  // nothing after it.
  const struct {
    const char* why;
    std::string body;
  } cases[] = {
      {"escape cut short", "mode=write&question=%82%A&answer=x"},
      {"escape at the end", "mode=write&question=q&answer=x%"},
      {"escape not hexadecimal", "mode=write&question=%G1&answer=x"},
      {"no question", "mode=write&answer=x"},
      {"no answer", "mode=write&question=q"},
      {"no mode", "question=q&answer=x"},
      {"another mode", "mode=rss&question=q&answer=x"},
      {"question twice", "mode=write&question=q&question=r&answer=x"},
      {"lone lead byte", "mode=write&question=q&answer=%82"},
      {"lead byte before a blank", "mode=write&question=%82+&answer=x"},
      {"lead byte before '?'", "mode=write&question=q&answer=%81%3F"},
      {"unassigned pair", "mode=write&question=q&answer=%85%40"},
      {"byte outside the code page", "mode=write&question=q&answer=%FF"},
      {"UTF-8 text", "mode=write&question=q&answer=%E3%81%82"},
      {"empty body", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post(c.body), 400) << c.why;
  }
  EXPECT_TRUE(server->Answers().empty());
  // The log is shared by all the posts of the test, so its size must come to one entry per case.
  EXPECT_EQ(log.size(), std::size(cases)) << "each refusal is reported";
}

TEST_F(AnswerPost, RefusesAnOversizedBody) {
  // The form itself is well formed and its answer is 20480 bytes long, so only the size can be the
  // cause, and the status is 413 rather than 400.
  std::string body = "mode=write&question=q&answer=" + std::string(20 * 1024, 'a');
  EXPECT_EQ(Post(body), 413);
  EXPECT_TRUE(server->Answers().empty());
}

TEST_F(AnswerPost, GoesOnlyToTheScript) {
  EXPECT_EQ(client->Post("/mobbit/blog.rss", "mode=write&question=q&answer=a", kForm)->status, 404);
  EXPECT_TRUE(server->Answers().empty());
}

}  // namespace
