// Notices said by other programs: the text rules, the queue and its flood rule, and when the
// mascot presents one.
#include <string>

#include "BehaviourFixture.h"
#include "behaviour/SaidNotice.h"
#include "behaviour/SaidNoticeQueue.h"
#include "platform/posix/IconvCodepage.h"
#include "text/Literals.h"

namespace {

struct CleanCase {
  const char* given;
  const char* cleaned;
};

TEST(SaidNoticeText, ControlsGoAndWhiteSpaceFolds) {
  const CleanCase cases[] = {
      {"  build\tdone \n", "build done"},
      {"a \x01\x7f b", "a b"},                       // a control between blanks leaves one
      {"a\x1b[31mred", "a[31mred"},                  // an escape sequence loses its ESC
      {"ビルド\u3000\u3000終了", "ビルド 終了"},     // ideographic spaces fold too
      {"line\u2028next\u0085end", "line next end"},  // Unicode line breaks
      {"bad \xff\xc0\xaf byte", "bad \uFFFD\uFFFD\uFFFD byte"},  // malformed and overlong bytes
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},                    // a surrogate is not a character
      {"cut \xe3\x83", "cut \uFFFD\uFFFD"},                      // a sequence cut short
      {"\x01\x02 \t", ""},
  };
  for (const CleanCase& c : cases) {
    EXPECT_EQ(SaidNotice::Clean(c.given), c.cleaned) << c.given;
  }
}

TEST(SaidNoticeText, ProblemsAreNamed) {
  const std::string limit(SaidNotice::kMaxCharacters, 'a');
  std::string japanese;
  for (std::size_t i = 0; i < SaidNotice::kMaxCharacters; ++i) japanese += "あ";
  struct {
    SaidRequest request;
    const char* problem;  // part of the reason, or "" when taken
  } cases[] = {
      {{"ビルドが終わりました", "https://example.org/log", "イベント"}, ""},
      {{limit, "", ""}, ""},
      {{japanese, "", "発売"}, ""},
      // Blanks that fold away do not count.
      {{"  " + limit + "\n\n", "", ""}, ""},
      {{limit + "a", "", ""}, "more than 200 characters"},
      {{japanese + "あ", "", ""}, "more than 200 characters"},
      {{" \t\x01", "", ""}, "empty"},
      {{"hello", std::string(SaidNotice::kMaxLinkBytes + 1, 'x'), ""}, "link"},
      {{"hello", "", "ニュース"}, "category"},
  };
  for (const auto& c : cases) {
    const std::string problem = SaidNotice::Problem(c.request);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.request.text;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(SaidNoticeText, BecomesAnItemOfToday) {
  IconvCodepage codepage;
  // 2026-12-18 12:00 UTC: the same date in every zone from UTC-11 to UTC+11.
  const std::int64_t noon = 1'797'595'200;
  const FeedItem item = SaidNotice::ToItem(
      {"ビルドが\n終わりました ♪☃", "https://example.org/log", ""}, codepage, noon);
  EXPECT_EQ(codepage.ToUtf8(item.title), "ビルドが 終わりました ♪?");
  EXPECT_EQ(item.link, "https://example.org/log");
  EXPECT_EQ(item.category, literals::kPrintTypeNotice);
  EXPECT_EQ(codepage.ToUtf8(FormatDate(item.pubDate)), "2026/12/18(金)");
  EXPECT_EQ(SaidNotice::ToItem({"x", "", "発売"}, codepage, noon).category,
            literals::kPrintTypeRelease);
}

TEST(SaidNoticeQueue, KeepsTheNewestTwentyInOrder) {
  SaidNoticeQueue queue;
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(queue.Offer(FeedItem{std::to_string(i), {}, {}, {}}, i * 1000));
  }
  EXPECT_EQ(queue.Waiting(), SaidNoticeQueue::kCapacity);
  EXPECT_EQ(queue.Take().title, "5");
  EXPECT_EQ(queue.Take().title, "6");
}

TEST(SaidNoticeQueue, RefusesMoreThanOneASecondOverAMinute) {
  SaidNoticeQueue queue;
  // Sixty in a burst just before the clock wraps are allowed, the sixty-first is not.
  const std::uint32_t start = 0x7fffffff - 10;
  auto at = [start](std::uint32_t ms) { return static_cast<std::int32_t>(start + ms); };
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(queue.Offer({}, at(0))) << i;
  EXPECT_FALSE(queue.Offer({}, at(59'999)));
  // A refused one does not count: a minute after the burst, the script is heard again.
  EXPECT_TRUE(queue.Offer({}, at(60'000)));

  // A steady one a second is never refused.
  SaidNoticeQueue steady;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(steady.Offer({}, i * 1000)) << i;
}

class SaidBehaviourTest : public BehaviourTest {
 public:
  // For the cases' functions, which reach the fixture from outside.
  using BehaviourTest::balloons;
  using BehaviourTest::Behaviour;
  using BehaviourTest::blog;
  using BehaviourTest::PoseQuestion;
  using BehaviourTest::random;
  using BehaviourTest::skin;
  using BehaviourTest::Tick;
  using BehaviourTest::window;

  SaidBehaviourTest() { skin.counts[{PRINT, std::string(literals::kPrintTypeNotice)}] = 2; }
  bool Say(std::string title) {
    return Behaviour().Say(FeedItem{std::move(title), "https://example.org/log",
                                    "Fri, 18 Dec 2026 12:00:00",
                                    std::string(literals::kPrintTypeNotice)});
  }
  // Plays the printing act to its end and opens the balloon.
  void FinishPrint() {
    ASSERT_EQ(skin.type, PRINT);
    skin.finished = true;
    Tick();
  }
};

TEST_F(SaidBehaviourTest, PresentedAtTheNextFreeTickAsANewsBalloonWithoutBookkeeping) {
  const RememberedState before = Behaviour().Remembered();
  std::vector<std::string> presented;
  Behaviour().SetOnSaidPresented([&](const FeedItem& item) { presented.push_back(item.title); });
  ASSERT_TRUE(Say("first"));
  ASSERT_TRUE(Say("second"));
  Tick();
  EXPECT_EQ(skin.calls.back().type, PRINT);
  EXPECT_EQ(skin.calls.back().printType, literals::kPrintTypeNotice);
  EXPECT_EQ(presented, std::vector<std::string>{"first"});
  FinishPrint();
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, BALLOON);
  EXPECT_EQ(balloons.balloon->items.at(0)->title, "first");
  EXPECT_EQ(balloons.balloon->items.at(0)->link, "https://example.org/log");

  // The second waits while the balloon is open, then comes after PRINTEND has returned to WAIT.
  Tick(10);
  EXPECT_EQ(presented.size(), 1u);
  Behaviour().OnBalloonEvent(kBalloonClosed);
  EXPECT_EQ(skin.type, PRINTEND);
  skin.finished = true;
  Tick();
  EXPECT_EQ(skin.type, WAIT);
  Tick();
  EXPECT_EQ(presented, (std::vector<std::string>{"first", "second"}));

  EXPECT_EQ(Behaviour().Remembered().lastNewsDate, before.lastNewsDate);
  EXPECT_EQ(Behaviour().Remembered().lastBlogDate, before.lastBlogDate);
  EXPECT_EQ(Behaviour().Remembered().lastTimelineDate, before.lastTimelineDate);
  EXPECT_EQ(news.fetches + blog.fetches + timeline.fetches, 0);
  EXPECT_TRUE(Behaviour().SwaggerPending());
}

struct HoldCase {
  const char* name;
  void (*hold)(SaidBehaviourTest&);
  void (*release)(SaidBehaviourTest&);
};

TEST_F(SaidBehaviourTest, WaitsWhileTheMascotIsNotFree) {
  const HoldCase cases[] = {
      {"quiet", [](SaidBehaviourTest& t) { t.window.quiet = true; },
       [](SaidBehaviourTest& t) { t.window.quiet = false; }},
      {"hidden", [](SaidBehaviourTest& t) { t.window.visible = false; },
       [](SaidBehaviourTest& t) { t.window.visible = true; }},
      {"falling asleep", [](SaidBehaviourTest& t) { t.skin.Enter(SLEEP); },
       [](SaidBehaviourTest& t) { t.skin.Enter(WAIT); }},
      {"question asked",
       [](SaidBehaviourTest& t) {
         t.PoseQuestion();
         t.skin.finished = true;
         t.Tick();
         ASSERT_TRUE(t.balloons.balloon.has_value());
       },
       [](SaidBehaviourTest& t) {
         t.Behaviour().OnBalloonEvent(kQuestionDismissed);
         EXPECT_EQ(t.skin.type, WAIT);
       }},
      {"read in flight",
       [](SaidBehaviourTest& t) {
         t.blog.hold = true;
         t.random.script = {kBlog};
         t.Behaviour().CheckFeeds();
       },
       [](SaidBehaviourTest& t) { t.blog.End(); }},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    behaviour.reset();
    skin = FakeSkin{};
    skin.counts[{PRINT, std::string(literals::kPrintTypeNotice)}] = 1;
    skin.counts[{QUESTION, "q"}] = 1;
    window = FakeWindow{};
    balloons = FakeBalloons{};
    c.hold(*this);
    ASSERT_TRUE(Say("held"));
    Tick(60);
    EXPECT_NE(skin.type, PRINT);
    if (skin.type == WAIT && !balloons.HasBalloon() && window.visible && !window.quiet &&
        !Behaviour().ReadInFlight()) {
      ADD_FAILURE() << "the case did not hold the mascot";
    }
    c.release(*this);
    Tick();
    EXPECT_EQ(skin.type, PRINT);
    EXPECT_EQ(Behaviour().CurrentItem()->title, "held");
  }
}

TEST_F(SaidBehaviourTest, GoesBeforeADueCheckWhichFollowsIt) {
  Behaviour();
  clock.seconds += 601;
  ASSERT_TRUE(Say("first"));
  Tick();
  EXPECT_EQ(skin.type, PRINT);
  EXPECT_EQ(news.fetches + blog.fetches + timeline.fetches, 0);
  FinishPrint();
  Behaviour().OnBalloonEvent(kBalloonClosed);
  skin.Enter(WAIT);
  random.script = {kBlog};
  Tick();
  EXPECT_EQ(blog.fetches, 1);
}

// That a waiting notice wakes a mascot sleeping through its ticks is in IdleTest's table.
TEST_F(SaidBehaviourTest, WhileQuietTheWaitingNoticeIsLookedAtAboutOnceASecond) {
  ASSERT_TRUE(Say("now"));
  EXPECT_EQ(Behaviour().TicksUntilDue(33), 1);
  window.quiet = true;
  EXPECT_GT(Behaviour().TicksUntilDue(33), 1);
}

TEST_F(SaidBehaviourTest, FloodIsRefusedWithoutQueueing) {
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(Say(std::to_string(i)));
  EXPECT_FALSE(Say("one too many"));
  EXPECT_EQ(Behaviour().SaidWaiting(), SaidNoticeQueue::kCapacity);
  clock.ms += 60'000;
  EXPECT_TRUE(Say("later"));
}

}  // namespace
