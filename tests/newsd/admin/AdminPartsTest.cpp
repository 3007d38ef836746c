// The console's pure parts: the CSV export, dates in Japan time, the password hash, reading the
// password, and how the status page names the store.
#include <gtest/gtest.h>

#include <sstream>

#include "newsd/admin/AdminDate.h"
#include "newsd/admin/AnswersCsv.h"
#include "newsd/admin/PasswordHash.h"
#include "newsd/admin/SetPassword.h"
#include "newsd/admin/StatusPage.h"

namespace {

TEST(AnswersCsv, StartsWithTheByteOrderMarkAndQuotesEveryField) {
  StoredAnswer answer;
  answer.id = 7;
  answer.question = "好きな季節は？";
  answer.answer = "春です、\"桜\",\r\n大好き";
  answer.received = 1349571600;  // 2012-10-07 10:00:00 in Japan
  answer.from = "192.0.2.1";
  const std::string csv = AnswersCsv::Write({answer});
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF\"番号\",", 0), 0u) << csv;
  EXPECT_NE(csv.find("\r\n\"7\",\"2012-10-07 10:00:00\",\"好きな季節は？\","
                     "\"春です、\"\"桜\"\",\r\n大好き\",\"192.0.2.1\"\r\n"),
            std::string::npos)
      << csv;
}

TEST(AnswersCsv, KeepsTextThatASpreadsheetWouldRunAsAFormulaText) {
  const std::pair<const char*, const char*> cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+1", "\"'+1\""},
      {"-1", "\"'-1\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tx", "\"'\tx\""},
      {"\uFF1D1+1", "\"'\uFF1D1+1\""},
      {"\uFF0B1", "\"'\uFF0B1\""},
      {"\uFF0D1", "\"'\uFF0D1\""},
      {"\uFF20SUM(A1)", "\"'\uFF20SUM(A1)\""},
      {" =1+1", "\"' =1+1\""},
      {"\u3000=1+1", "\"'\u3000=1+1\""},
      {"\r=1", "\"'\r=1\""},
      {"\uFF11", "\"\uFF11\""},
      {"1+1=2", "\"1+1=2\""},
      {"", "\"\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(AnswersCsv::Field(text), field) << text;
}

TEST(AdminDate, ShowsAndReadsJapanTime) {
  EXPECT_EQ(AdminDate::ToInput(0), "1970-01-01T09:00");
  EXPECT_EQ(AdminDate::ToText(1349571600), "2012-10-07 10:00:00");
  EXPECT_EQ(AdminDate::ToText(-1), "1970-01-01 08:59:59");
  EXPECT_EQ(AdminDate::FromInput("2012-10-07T10:00"), 1349571600);
  EXPECT_EQ(AdminDate::FromInput("2012-10-07T10:00:05"), 1349571605);
  EXPECT_EQ(AdminDate::FromInput("2024-02-29T00:00"), 1709132400);
  for (std::int64_t t : {0LL, 951782400LL, 1709132340LL, 4102444800LL}) {
    EXPECT_EQ(AdminDate::FromInput(AdminDate::ToInput(t)), t);
  }
  for (const char* bad : {"", "2012-10-07", "2012-10-07 10:00", "2023-02-29T10:00",
                          "2012-10-07T24:00", "2012-13-01T10:00", "2012-10-07T10:60",
                          "2012-1O-07T10:00", "2012-10-07T10:00Z", "-012-10-07T10:00"}) {
    EXPECT_FALSE(AdminDate::FromInput(bad)) << bad;
  }
}

TEST(PasswordHash, StoresASaltedArgon2idHashThatOnlyTheRightPasswordMatches) {
  const std::string hash = PasswordHash::Hash("春の合言葉です");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("春"), std::string::npos);
  EXPECT_NE(PasswordHash::Hash("春の合言葉です"), hash);  // a new salt each time
  EXPECT_TRUE(PasswordHash::Verify(hash, "春の合言葉です"));
  EXPECT_FALSE(PasswordHash::Verify(hash, "春の合言葉で"));
  EXPECT_FALSE(PasswordHash::Verify(hash, ""));
  EXPECT_FALSE(PasswordHash::Verify("", "春の合言葉です"));
  EXPECT_FALSE(PasswordHash::Verify("plain text", "plain text"));
}

TEST(SetPassword, ReadsOneLineWhenPipedAndTwoEqualOnesOnATerminal) {
  struct Case {
    const char* input;
    bool confirm;
    const char* password;  // nullptr: refused
  };
  const Case cases[] = {
      {"correct horse\n", false, "correct horse"},
      {"correct horse\r\nignored\n", false, "correct horse"},
      {"correct horse", false, "correct horse"},
      {"日本語の長い合言葉\n", false, "日本語の長い合言葉"},
      {"short\n", false, nullptr},
      {"", false, nullptr},
      {"correct horse\ncorrect horse\n", true, "correct horse"},
      {"correct horse\ncorrect house\n", true, nullptr},
      {"correct horse\n", true, nullptr},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream prompt;
    std::string problem;
    const auto password = SetPassword::Read(in, prompt, c.confirm, problem);
    if (c.password) {
      EXPECT_EQ(password, c.password) << c.input;
    } else {
      EXPECT_FALSE(password) << c.input;
      EXPECT_FALSE(problem.empty());
    }
    EXPECT_EQ(prompt.str().empty(), !c.confirm) << c.input;
  }
}

TEST(StatusPage, HidesPasswordsInTheStoreName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/var/lib/newsd.sqlite", "/var/lib/newsd.sqlite"},
      {"postgresql://mobbit:s3cret@db.local:5432/news",
       "postgresql://mobbit:***@db.local:5432/news"},
      {"postgresql://mobbit@db.local/news", "postgresql://mobbit@db.local/news"},
      {"postgresql://db.local/news?user=m&password=s3cret&ssl=1",
       "postgresql://db.local/news?user=m&password=***&ssl=1"},
      {"postgresql://db.local/a@b", "postgresql://db.local/a@b"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(StatusPage::Redacted(name), shown);
}

}  // namespace
