/*
 * Feeds script text to the parser from memory and checks the actions it returns or the error it
 * throws. Good lines become actions in the order written; a bad line throws a std::runtime_error
 * whose message starts with its line number. Nothing is carried out here, only parsed.
 */
#include "main/headless/HeadlessScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

HeadlessScript Parse(const std::string& text) {
  std::istringstream in(text);
  return HeadlessScript::Parse(in);
}

TEST(HeadlessScript, ReadsAbsoluteAndRelativeTimes) {
  const HeadlessScript script =
      Parse("# a comment\n\nat 0 wait balloon 8\nafter 1500 click title\n");
  ASSERT_EQ(script.Actions().size(), 2u);
  EXPECT_EQ(script.Actions()[0].at, 0);
  EXPECT_FALSE(script.Actions()[0].relative);
  EXPECT_EQ(script.Actions()[0].argument, "balloon 8");
  EXPECT_EQ(script.Actions()[1].at, 1500);
  EXPECT_TRUE(script.Actions()[1].relative);
  EXPECT_EQ(script.Actions()[1].line, 4);
}

TEST(HeadlessScript, RefusesTimesThatCannotBeATimeOfTheRunNamingTheLine) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      // Added to the time of the previous action, this once overflowed and ran at once.
      {"after 9223372036854775000 click title", "script line 2: time 9223372036854775000 ms is"},
      {"at 99999999999999999999999 click title", "script line 2: time 99999999999999999999999 ms"},
      {"at 1000000000001 click title", "script line 2: time 1000000000001 ms is more than"},
      {"at -5 click title", "script line 2: `-5` is not a time"},
      {"at 5s click title", "script line 2: `5s` is not a time"},
      {"at soon click title", "script line 2: `soon` is not a time"},
      {"at 5 fly", "script line 2: expected `at MS ACTION`"},
  };
  for (const auto& c : cases) {
    try {
      Parse(std::string("at 0 click title\n") + c.line + "\n");
      ADD_FAILURE() << c.line << " was taken";
    } catch (const std::runtime_error& e) {
      // rfind from position 0 tests for a prefix, so the message may go on after the expected
      // part.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
  // The limit itself is allowed; the table above refuses one millisecond more.
  EXPECT_EQ(Parse("at 1000000000000 click title\n").Actions().at(0).at, 1'000'000'000'000);
}

}  // namespace
