// Sessions, their form tokens, and the lockout after wrong passwords.
#include <gtest/gtest.h>

#include <set>

#include "newsd/admin/LoginThrottle.h"
#include "newsd/admin/SessionTable.h"
#include "newsd/admin/Sodium.h"

namespace {

constexpr std::int64_t kIdle = 600;

TEST(SessionTable, OpensUnguessableSessionsThatAnswerWithTheirOwnToken) {
  SessionTable table;
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const auto opened = table.Open(1000);
    ASSERT_EQ(opened.id.size(), 64u);  // 256 bits in hexadecimal
    ASSERT_EQ(opened.id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(opened.id, opened.csrf);
    EXPECT_TRUE(seen.insert(opened.id).second && seen.insert(opened.csrf).second);
    EXPECT_EQ(table.Touch(opened.id, 1000, kIdle), opened.csrf);
  }
  const auto opened = table.Open(1000);
  std::string altered = opened.id;
  altered[10] = altered[10] == 'a' ? 'b' : 'a';
  for (const std::string& id : {altered, opened.id.substr(1), std::string(), opened.csrf}) {
    EXPECT_FALSE(table.Touch(id, 1000, kIdle)) << id;
  }
}

TEST(SessionTable, ExpiresAfterTheIdleTimeCountedFromTheLastUse) {
  SessionTable table;
  const auto opened = table.Open(1000);
  EXPECT_TRUE(table.Touch(opened.id, 1000 + kIdle, kIdle));  // still in time, and renewed
  EXPECT_TRUE(table.Touch(opened.id, 1000 + 2 * kIdle, kIdle));
  EXPECT_FALSE(table.Touch(opened.id, 1000 + 3 * kIdle + 1, kIdle));
  // Gone for good: a clock set back does not bring it back.
  EXPECT_FALSE(table.Touch(opened.id, 1000, kIdle));
}

TEST(SessionTable, SignOutEndsOnlyThatSession) {
  SessionTable table;
  const auto a = table.Open(1000);
  const auto b = table.Open(1000);
  table.Close(a.id);
  EXPECT_FALSE(table.Touch(a.id, 1001, kIdle));
  EXPECT_TRUE(table.Touch(b.id, 1001, kIdle));
}

TEST(SessionTable, ASessionEndsOnceThePasswordItWasOpenedUnderIsReplaced) {
  SessionTable table;
  const auto opened = table.Open(1000, "hash of the first password");
  EXPECT_TRUE(table.Touch(opened.id, 1001, kIdle, "hash of the first password"));
  EXPECT_FALSE(table.Touch(opened.id, 1002, kIdle, "hash of the second password"));
  // Forgotten, not only refused while the other hash stands.
  EXPECT_FALSE(table.Touch(opened.id, 1003, kIdle, "hash of the first password"));
}

TEST(SessionTable, WhenFullTheSessionIdleLongestMakesRoom) {
  SessionTable table(2);
  const auto first = table.Open(1000);
  const auto second = table.Open(1001);
  ASSERT_TRUE(table.Touch(first.id, 1002, kIdle));  // now the second is the one idle longest
  const auto third = table.Open(1003);
  EXPECT_TRUE(table.Touch(first.id, 1004, kIdle));
  EXPECT_FALSE(table.Touch(second.id, 1004, kIdle));
  EXPECT_TRUE(table.Touch(third.id, 1004, kIdle));
}

TEST(Sodium, SameSecretNeedsTheSameNonEmptyBytes) {
  EXPECT_TRUE(Sodium::SameSecret("abc123", "abc123"));
  EXPECT_FALSE(Sodium::SameSecret("abc123", "abc124"));
  EXPECT_FALSE(Sodium::SameSecret("abc123", "abc12"));
  // A form without a token must not match a missing cookie.
  EXPECT_FALSE(Sodium::SameSecret("", ""));
}

TEST(LoginThrottle, LocksAnAddressOutAfterRepeatedWrongPasswordsForAWhile) {
  LoginThrottle throttle(3, 60);
  throttle.Failed("192.0.2.1", 100);
  throttle.Failed("192.0.2.1", 101);
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 101), 0);
  throttle.Failed("192.0.2.1", 102);
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 102), 60);
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 150), 12);
  EXPECT_EQ(throttle.LockedFor("192.0.2.2", 150), 0);  // others may still sign in
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 162), 0);
  // After the lockout a new series starts: one more mistake does not lock again at once.
  throttle.Failed("192.0.2.1", 163);
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 163), 0);
}

TEST(LoginThrottle, ARightPasswordClearsTheCount) {
  LoginThrottle throttle(3, 60);
  throttle.Failed("192.0.2.1", 100);
  throttle.Failed("192.0.2.1", 101);
  throttle.Succeeded("192.0.2.1");
  throttle.Failed("192.0.2.1", 102);
  throttle.Failed("192.0.2.1", 103);
  EXPECT_EQ(throttle.LockedFor("192.0.2.1", 103), 0);
}

}  // namespace
