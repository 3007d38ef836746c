#include "answers/AnswerLimit.h"

#include <gtest/gtest.h>

#include "text/Literals.h"

namespace {

const std::string kA = "\x82\xa0";  // あ, one double-byte character

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(AnswerLimit, CountsUnderTheLimitWithoutTouchingTheText) {
  AnswerLimit limit;
  struct Case {
    std::string text;
    std::size_t characters;
  } cases[] = {
      {"", 0},
      {"ab\r\ncd", 6},  // a line break is two characters
      {Repeat(kA, 299), 299},
      {Repeat("x", 299) + "\x82", 299},  // a lone lead byte is no character
  };
  for (const auto& c : cases) {
    auto outcome = limit.OnChange(c.text);
    EXPECT_FALSE(outcome.replacement);
    EXPECT_EQ(outcome.characters, c.characters);
  }
}

TEST(AnswerLimit, AcceptsExactly300AndCutsThe301st) {
  AnswerLimit limit;
  auto exact = limit.OnChange(Repeat("x", 300));
  EXPECT_FALSE(exact.replacement);
  EXPECT_EQ(exact.characters, 300u);
  EXPECT_FALSE(limit.Trimmed());

  // Inserted in the middle: the end of the text is what is lost.
  auto over = limit.OnChange(Repeat("x", 150) + "Y" + Repeat("x", 150));
  ASSERT_TRUE(over.replacement);
  EXPECT_EQ(*over.replacement, Repeat("x", 150) + "Y" + Repeat("x", 149));
  EXPECT_EQ(over.characters, 300u);
  EXPECT_TRUE(limit.Trimmed());
}

TEST(AnswerLimit, AfterACutUndoesEveryChangeThatStaysAt300) {
  AnswerLimit limit;
  const std::string kept = *limit.OnChange(Repeat("x", 301)).replacement;
  // One character replaced by another: still 300, still undone.
  auto swapped = limit.OnChange("y" + Repeat("x", 299));
  ASSERT_TRUE(swapped.replacement);
  EXPECT_EQ(*swapped.replacement, kept);
  // A paste while blocked goes back too, even far over the limit.
  EXPECT_EQ(*limit.OnChange(Repeat(kA, 500)).replacement, kept);
  // Deleting one lifts the block.
  auto below = limit.OnChange(Repeat("x", 299));
  EXPECT_FALSE(below.replacement);
  EXPECT_EQ(below.characters, 299u);
  EXPECT_FALSE(limit.Trimmed());
  EXPECT_FALSE(limit.OnChange(Repeat("x", 300)).replacement);
}

TEST(AnswerLimit, EnterAt299DropsTheLineBreakWithoutBlocking) {
  AnswerLimit limit;
  auto enter = limit.OnChange(Repeat(kA, 299) + "\r\n");
  ASSERT_TRUE(enter.replacement);
  EXPECT_EQ(*enter.replacement, Repeat(kA, 299));
  EXPECT_EQ(enter.characters, 299u);
  EXPECT_FALSE(limit.Trimmed());
  // A line break typed in the middle at 299 is an ordinary 301-character text: cut to 300.
  auto middle = limit.OnChange("a\r\n" + Repeat("x", 298));
  ASSERT_TRUE(middle.replacement);
  EXPECT_EQ(*middle.replacement, "a\r\n" + Repeat("x", 297));
  EXPECT_TRUE(limit.Trimmed());
}

TEST(AnswerLimit, APasteOf500DoubleByteCharactersKeepsTheFirst300) {
  AnswerLimit limit;
  auto outcome = limit.OnChange(Repeat(kA, 500));
  ASSERT_TRUE(outcome.replacement);
  EXPECT_EQ(outcome.replacement->size(), 600u);
  EXPECT_EQ(outcome.characters, 300u);
  // Mixed widths: the cut falls after the 300th character, never inside one.
  auto mixed = AnswerLimit().OnChange("x" + Repeat(kA, 300));
  EXPECT_EQ(*mixed.replacement, "x" + Repeat(kA, 299));
}

TEST(AnswerCounterText, IsTheCountOverThreeHundred) {
  EXPECT_EQ(AnswerCounterText(16), "16" + std::string(literals::kAnswerCounterSuffix));
  EXPECT_EQ(AnswerCounterText(0).substr(0, 6), "0/300\n");
}

}  // namespace
