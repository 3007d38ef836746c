// The said notice's bytes on the mascot's socket, and the answer line.
#include "text/SayWire.h"

#include <gtest/gtest.h>

namespace {

TEST(SayWire, ARequestIsReadOnlyOnceWhole) {
  const SayFields fields{"ビルドが\n終わりました", "https://example.org/log", "イベント"};
  const std::string bytes = SayWire::Encode(fields);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(SayWire::Decode(std::string_view(bytes).substr(0, cut))) << cut;
  }
  const auto decoded = SayWire::Decode(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->text, fields.text);
  EXPECT_EQ(decoded->link, fields.link);
  EXPECT_EQ(decoded->category, fields.category);
  EXPECT_FALSE(SayWire::Decode(std::string("show\n") + bytes));
}

TEST(SayWire, AnswersAreOneLine) {
  struct {
    std::string refusal;
    std::string line;
  } cases[] = {
      {"", "ok\n"},
      {"too many", "refused: too many\n"},
      {"two\nlines\r", "refused: two lines \n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SayWire::Answer(c.refusal), c.line);
    EXPECT_EQ(SayWire::Refusal(c.line),
              c.refusal.empty() ? "" : std::string(c.line, 9, c.line.size() - 10));
  }
  EXPECT_FALSE(SayWire::Refusal("refused: \n"));
  EXPECT_FALSE(SayWire::Refusal("okay\n"));
}

}  // namespace
