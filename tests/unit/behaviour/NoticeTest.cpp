/*
 * Checks which feed item or question the mascot presents, and what it remembers so as not to
 * present it again. Scripted rolls drive the choices: for a feed check the first roll picks the
 * feed and the next one the PRINT variant; for a question the first roll picks the question. A
 * recorded SetAnimation call means something was presented. Resetting `behaviour` stands for a
 * restart, after which a test sets again whatever remembered values it depends on.
 */
#include <algorithm>

#include "BehaviourFixture.h"
#include "text/Literals.h"

namespace {

class NoticeTest : public BehaviourTest {
 protected:
  NoticeTest() {
    // Earlier than the October 2012 items, so they all count as new. The date belongs to the
    // behaviour made here; a test that resets it gets another one without this date.
    Behaviour().Remembered().lastNewsDate = "Fri, 1 Apr 2000 00:00:00";
    skin.counts[{PRINT, std::string(literals::kPrintTypeNotice)}] = 1;
    skin.counts[{PRINT, std::string(literals::kPrintTypeTimeline)}] = 1;
  }

  // Ten news items on ten days of October 2012, titled by day, in shuffled feed order.
  static std::vector<FeedItem> TenNews() {
    std::vector<FeedItem> items;
    // Day 1 is at index 2, which a test below relies on. The weekday is "Mon" throughout and the
    // days have one or two digits, so comparing the dates as text would put day 10 before day 2;
    // the expected order needs the parsed date.
    for (int day : {4, 9, 1, 7, 10, 2, 6, 3, 8, 5}) {
      items.push_back(Item("day " + std::to_string(day),
                           "Mon, " + std::to_string(day) + " Oct 2012 09:00:00 +0900", "news"));
    }
    return items;
  }

  // Checks the news feed and returns the title presented, or "" when nothing was.
  std::string CheckNews() {
    // An empty list after the check has to mean that this check presented nothing, so calls from
    // earlier checks must go first.
    skin.calls.clear();
    random.script = {kNews, 0};
    Behaviour().CheckFeeds();
    if (skin.calls.empty()) return "";
    EXPECT_EQ(skin.calls.back().type, PRINT);
    // Leaves PRINT without adding a call, so the next check starts from the standing state.
    skin.Enter(WAIT);
    return Behaviour().CurrentItem()->title;
  }
};

TEST_F(NoticeTest, EachCheckChoosesOneFeedByRollModThree) {
  struct Case {
    int roll;
    int news, blog, timeline;
  };
  // 3 % 3 is 0 for news, 4 % 3 is 1 for the blog, and 32765 % 3 is 2 for the timeline.
  const Case cases[] = {{3, 1, 0, 0}, {4, 0, 1, 0}, {32765, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    news.fetches = blog.fetches = timeline.fetches = 0;
    random.script = {c.roll};
    Behaviour().CheckFeeds();
    EXPECT_EQ(news.fetches, c.news);
    EXPECT_EQ(blog.fetches, c.blog);
    EXPECT_EQ(timeline.fetches, c.timeline);
  }
}

TEST_F(NoticeTest, NewsArrivesOneItemPerCheckOldestFirst) {
  news.feed = TenNews();
  for (int day = 1; day <= 10; ++day) {
    EXPECT_EQ(CheckNews(), "day " + std::to_string(day));
    EXPECT_EQ(Behaviour().Remembered().lastNewsDate,
              "Mon, " + std::to_string(day) + " Oct 2012 09:00:00 +0900");
  }
  EXPECT_EQ(CheckNews(), "");
  EXPECT_EQ(CheckNews(), "");
}

TEST_F(NoticeTest, CheckUsedByTheScheduleOfTheTick) {
  news.feed = TenNews();
  for (int day = 1; day <= 2; ++day) {
    // Moves the wall clock far enough for the next feed check to fall due, so the tick itself runs
    // it.
    clock.seconds += 601;
    random.script = {kNews, 0};
    Tick();
    ASSERT_EQ(skin.type, PRINT);
    EXPECT_EQ(Behaviour().CurrentItem()->title, "day " + std::to_string(day));
    // Without this the skin would still be in PRINT, and the next round's assertion would pass
    // even if no item were presented.
    skin.Enter(WAIT);
  }
}

TEST_F(NoticeTest, RestartForgetsTitlesButNotTheLastDate) {
  news.feed = TenNews();
  Behaviour().Remembered().lastNewsDate = "Wed, 10 Oct 2012 09:00:00 +0900";
  EXPECT_EQ(CheckNews(), "");

  behaviour.reset();
  // With no titles carried over, the date alone decides: days 1 to 5 are old, and day 6 is the
  // oldest one left. The weekday differs from the feed's "Mon" and plays no part.
  Behaviour().Remembered().lastNewsDate = "Fri, 5 Oct 2012 09:00:00 +0900";
  EXPECT_EQ(CheckNews(), "day 6");
}

// Once one item is presented, the remembered date equals the other's, so the date cannot tell them
// apart and the title has to. Their order is left open, hence the sort.
TEST_F(NoticeTest, ItemsOfOneDateArePresentedOnceEachByTitle) {
  news.feed = {Item("first", "Mon, 8 Oct 2012 10:00:00 +0900", "news"),
               Item("second", "Mon, 8 Oct 2012 10:00:00 +0900", "news")};
  std::vector<std::string> presented = {CheckNews(), CheckNews()};
  std::sort(presented.begin(), presented.end());
  EXPECT_EQ(presented, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(CheckNews(), "");
}

TEST_F(NoticeTest, UntitledItemDoesNotBringBackOldNewsAfterRestart) {
  news.feed = TenNews();
  news.feed[2].title.clear();  // day 1, the oldest
  Behaviour().Remembered().lastNewsDate = "Wed, 10 Oct 2012 09:00:00 +0900";
  EXPECT_EQ(CheckNews(), "");
}

TEST_F(NoticeTest, EmptyOrMalformedLastDateIsEarlierThanAnyItem) {
  for (const char* stored : {"", "garbage", "Fri, 1 Apr", "Fri,  1 Apr 2000"}) {
    SCOPED_TRACE(stored);
    behaviour.reset();
    news.feed = TenNews();
    // Has to come after the reset, since the remembered values go with the old behaviour.
    Behaviour().Remembered().lastNewsDate = stored;
    EXPECT_EQ(CheckNews(), "day 1");
  }
}

TEST_F(NoticeTest, FailedOrEmptyNewsPresentsNothing) {
  news.succeeds = false;
  EXPECT_EQ(CheckNews(), "");
  news.succeeds = true;
  news.feed.clear();
  EXPECT_EQ(CheckNews(), "");
  // Neither a failed read nor an empty feed may leave a current item behind.
  EXPECT_EQ(Behaviour().CurrentItem(), nullptr);
}

TEST_F(NoticeTest, BlogPresentsItsFirstItemOncePerRun) {
  blog.feed = {Item("post", "Tue, 9 Oct 2012 10:00:00 +0900"),
               Item("older post", "Mon, 8 Oct 2012 10:00:00 +0900")};
  random.script = {kBlog, 0};
  Behaviour().CheckFeeds();
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{PRINT, std::string(literals::kPrintTypeNotice), 0}));
  EXPECT_EQ(Behaviour().CurrentItem()->title, "post");
  EXPECT_EQ(Behaviour().Remembered().lastBlogDate, "Tue, 9 Oct 2012 10:00:00 +0900");

  skin.calls.clear();
  // The same feed again: the first item is already known, and the check does not fall back to
  // "older post".
  random.script = {kBlog, 0};
  Behaviour().CheckFeeds();
  EXPECT_TRUE(skin.calls.empty());

  behaviour.reset();
  random.script = {kBlog, 0};
  Behaviour().CheckFeeds();
  EXPECT_EQ(skin.calls.size(), 1u) << "a restart presents it again";
}

// An "@" anywhere in the title rules the item out, but the search has to go by character, not by
// byte, because the second byte of a double-byte character can have the same value.
TEST_F(NoticeTest, TimelineSkipsAFirstItemWithAnAtSign) {
  struct Case {
    std::string title;
    bool presented;
  };
  const Case cases[] = {
      {"@friend thanks", false},
      {"see you @ the show", false},
      {"trailing@", false},
      // The ideographic space is 0x81 0x40; its trail byte is not an "@".
      {"\x82\xa0\x81\x40\x82\xa2", true},
      {"plain news", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    behaviour.reset();
    skin.calls.clear();
    timeline.feed = {Item(c.title, "Tue, 9 Oct 2012 10:00:00 +0900"),
                     Item("older, no at sign", "Mon, 8 Oct 2012 10:00:00 +0900")};
    // The second check shows that a presented item is not repeated, and that after a skipped one
    // the older item is not tried either.
    for (int check = 0; check < 2; ++check) {
      random.script = {kTimeline, 0};
      Behaviour().CheckFeeds();
    }
    if (c.presented) {
      EXPECT_EQ(
          skin.calls,
          (std::vector<SetAnimationCall>{{PRINT, std::string(literals::kPrintTypeTimeline), 0}}));
      EXPECT_EQ(Behaviour().Remembered().lastTimelineDate, "Tue, 9 Oct 2012 10:00:00 +0900");
    } else {
      EXPECT_TRUE(skin.calls.empty());
      EXPECT_EQ(Behaviour().CurrentItem(), nullptr);
    }
  }
}

TEST_F(NoticeTest, PresentationReseedsFromTheClockAndPicksAVariant) {
  skin.counts[{PRINT, "news"}] = 3;
  // The seed is the low 32 bits of the time: (5 << 32) + 7 gives 7.
  clock.seconds = (std::int64_t{5} << 32) + 7;
  news.feed = {Item("notice", "Mon, 8 Oct 2012 10:00:00 +0900", "news")};
  // Roll 5 with three variants picks index 5 % 3 = 2. The scripted Srand just records its seed, so
  // reseeding does not disturb the script.
  random.script = {kNews, 5};
  Behaviour().CheckFeeds();
  EXPECT_EQ(random.seeds, std::vector<std::uint32_t>{7});
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{PRINT, "news", 2}));
  EXPECT_TRUE(Behaviour().SwaggerPending());
  EXPECT_EQ(Behaviour().SwaggerCountdown(), 5);
}

TEST_F(NoticeTest, NoticeWithoutAPrintAnimationIsConsumedUnshown) {
  // Other types have animations of these print types; only PRINT ones may be chosen.
  skin.counts[{WAIT, ""}] = 1;
  skin.counts[{QUESTION, "news"}] = 2;
  for (const char* category : {"", "unknown", "news"}) {
    SCOPED_TRACE(category);
    behaviour.reset();
    skin.counts.erase({PRINT, "news"});
    news.feed = {Item("notice", "Mon, 8 Oct 2012 10:00:00 +0900", category)};
    EXPECT_EQ(CheckNews(), "");
    EXPECT_FALSE(Behaviour().SwaggerPending());
    EXPECT_TRUE(random.seeds.empty());
    // The date moves on although nothing was shown; otherwise the same notice would come up at
    // every check.
    EXPECT_EQ(Behaviour().Remembered().lastNewsDate, "Mon, 8 Oct 2012 10:00:00 +0900");
    EXPECT_EQ(CheckNews(), "") << "consumed, not offered again";
  }
}

TEST_F(NoticeTest, AnsweredQuestionsAreDrawnButNotAsked) {
  questions.feed = {Item("one", "", "q"), Item("two", "", "q"), Item("three\r\nlines", "", "q")};
  Behaviour().Remembered().answeredQuestions = {"two", "three lines"};
  struct Case {
    int roll;
    bool asked;
    std::string question;
  };
  // With three questions, roll 4 draws index 1 and roll 2 draws index 2. A draw that hits an
  // answered question still makes it the current one, but no other is drawn in its place.
  // "three\r\nlines" matches the remembered "three lines" because line breaks are compared as a
  // space.
  const Case cases[] = {{0, true, "one"}, {4, false, "two"}, {2, false, "three\r\nlines"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    skin.calls.clear();
    random.script = {c.roll, 0};
    Behaviour().AskQuestion();
    EXPECT_EQ(Behaviour().CurrentQuestion(), c.question);
    EXPECT_EQ(Behaviour().CurrentItem()->title, c.question);
    EXPECT_EQ(skin.calls.size(), c.asked ? 1u : 0u);
  }
  EXPECT_FALSE(Behaviour().SwaggerPending()) << "no pose is owed for a question";
}

TEST_F(NoticeTest, QuestionRollNeverAsksWhenEveryQuestionIsAnswered) {
  questions.feed = {Item("one", "", "q"), Item("two", "", "q")};
  Behaviour().Remembered().answeredQuestions = {"one", "two"};
  for (int k = 0; k < 6; ++k) {
    // The first roll makes the idle tick try a question, and the second draws "one" for even k and
    // "two" for odd k. The six fetches prove that each tick got as far as reading the questions.
    random.script = {30 + k % 2, k};
    Tick();
  }
  EXPECT_EQ(questions.fetches, 6);
  EXPECT_TRUE(skin.calls.empty());
}

TEST_F(NoticeTest, AnsweredQuestionWithLineBreaksIsRememberedOnOneLine) {
  PoseQuestion("first\r\nsecond\nthird");
  skin.finished = true;
  Tick();
  Behaviour().OnBalloonEvent(kQuestionDismissed);
  EXPECT_EQ(Behaviour().Remembered().answeredQuestions,
            (std::vector<std::string>{"first second third"}));
  skin.calls.clear();
  // Draws the same question, whose title in the feed still has its line breaks; it must match the
  // one-line form that was remembered.
  random.script = {0};
  Behaviour().AskQuestion();
  EXPECT_TRUE(skin.calls.empty());
}

}  // namespace
