#pragma once
// Substitutes for everything MascotBehaviour reaches, recording what it asks for, and a fixture
// that wires them up. A test plays the skin's side by marking the current animation finished and
// the balloons' side by calling OnBalloonEvent.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "behaviour/BalloonEvent.h"
#include "behaviour/MascotBehaviour.h"
#include "skin/AnimationType.h"

struct SetAnimationCall {
  int type;
  std::string printType;
  int index;
  bool operator==(const SetAnimationCall&) const = default;
};

inline void PrintTo(const SetAnimationCall& call, std::ostream* out) {
  *out << AnimationTypeName(call.type) << "(\"" << call.printType << "\", " << call.index << ")";
}

class FakeSkin : public MascotSkin {
 public:
  int CurrentType() const override { return type; }
  bool IsSwitching() const override { return switching; }
  bool IsLooping() const override { return type == WAIT || type == MOVE || type == SLEEPING; }
  bool IsFinished() const override { return finished; }
  bool IsFrameDue() const override { return frameDue; }
  void SetAnimation(int newType, std::string_view printType, int index) override {
    calls.push_back({newType, std::string(printType), index});
    type = newType;
    finished = false;
  }
  int CountAnimations(int countType, std::string_view printType) const override {
    auto found = counts.find({countType, std::string(printType)});
    return found == counts.end() ? 0 : found->second;
  }

  // Puts the skin into a state without recording it as the behaviour's doing.
  void Enter(int newType, bool isFinished = false) {
    type = newType;
    finished = isFinished;
  }

  int type = WAIT;
  bool switching = false;
  bool finished = false;
  bool frameDue = false;
  std::map<std::pair<int, std::string>, int> counts;
  std::vector<SetAnimationCall> calls;
};

class FakeWindow : public MascotWindow {
 public:
  void Redraw() override { ++redraws; }
  bool IsVisible() const override { return visible; }
  bool IsQuiet() const override { return quiet; }
  void RunIdlePass() override { ++idlePasses; }

  bool visible = true;
  bool quiet = false;
  int redraws = 0;
  int idlePasses = 0;
};

struct OpenedBalloon {
  int page;
  int kind;
  std::vector<const FeedItem*> items;
};

class FakeBalloons : public BalloonHost {
 public:
  void OpenBalloon(int page, int kind, const std::vector<const FeedItem*>& items) override {
    EXPECT_FALSE(balloon.has_value()) << "a second balloon was opened";
    balloon = OpenedBalloon{page, kind, items};
    opened.push_back(*balloon);
  }
  bool HasBalloon() const override { return balloon.has_value(); }
  void CloseBalloon(bool hiding) override { closeRequests.push_back(hiding); }
  void DestroyBalloon() override {
    EXPECT_TRUE(balloon.has_value());
    balloon.reset();
    ++destroyed;
  }
  void OpenThankYouBalloon(std::string_view text) override {
    thankYou = true;
    thankYouTexts.emplace_back(text);
  }
  bool HasThankYouBalloon() const override { return thankYou; }
  void CloseThankYouBalloon() override { ++thankYouCloseRequests; }
  void DestroyThankYouBalloon() override {
    thankYou = false;
    ++thankYouDestroyed;
  }

  std::optional<OpenedBalloon> balloon;
  std::vector<OpenedBalloon> opened;
  std::vector<bool> closeRequests;
  int destroyed = 0;
  bool thankYou = false;
  std::vector<std::string> thankYouTexts;
  int thankYouCloseRequests = 0;
  int thankYouDestroyed = 0;
};

// A read ends at once, as it did when the program waited for it, unless `hold` keeps it in flight
// until End(). Each Apply replaces the items with fresh copies, as a real reader does, so a
// reference kept across it points at freed memory (and the sanitizer build says so).
class FakeReader : public FeedReader {
 public:
  bool StartRead(std::function<void()> ended) override {
    ++fetches;
    EXPECT_FALSE(pending) << "a second read started while one was in flight";
    if (!hold) {
      ended();
      return true;
    }
    pending = std::move(ended);
    return true;
  }
  bool Apply() override {
    ++applied;
    current.reset();
    if (!succeeds) return false;
    current = std::make_unique<std::vector<FeedItem>>(feed);
    return true;
  }
  void Abandon() override {
    ++abandoned;
    pending = nullptr;
  }
  std::vector<const FeedItem*> Items() const override {
    std::vector<const FeedItem*> items;
    if (current) {
      for (const FeedItem& item : *current) items.push_back(&item);
    }
    return items;
  }
  // Ends the read in flight, as the response's arrival on the user-interface thread does.
  void End() {
    ASSERT_TRUE(pending) << "no read in flight";
    auto ended = std::move(pending);
    pending = nullptr;
    ended();
  }

  std::vector<FeedItem> feed;
  bool succeeds = true;
  bool hold = false;
  int fetches = 0;
  int applied = 0;
  int abandoned = 0;
  std::function<void()> pending;
  std::unique_ptr<std::vector<FeedItem>> current;
};

class FakeClock : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override { return ms; }
  std::int64_t SecondsSince1970() const override { return seconds; }
  // Beyond 32 bits, so a 32-bit schedule would go wrong.
  std::int64_t seconds = (std::int64_t{1} << 33) + 1000;
  std::int32_t ms = 0;
};

// Hands out scripted rolls, then `fallback`, which makes an idle tick do nothing.
class ScriptedRandom : public Random {
 public:
  int Rand() override {
    ++rolls;
    if (script.empty()) return fallback;
    const int value = script.front();
    script.pop_front();
    return value;
  }
  void Srand(std::uint32_t seed) override { seeds.push_back(seed); }

  std::deque<int> script;
  int fallback = 19999;
  int rolls = 0;
  std::vector<std::uint32_t> seeds;
};

inline FeedItem Item(std::string title, std::string pubDate, std::string category = "") {
  return FeedItem{std::move(title), "http://news.mobbit.example/item", std::move(pubDate),
                  std::move(category)};
}

class BehaviourTest : public ::testing::Test {
 protected:
  // Rolls for CheckFeeds' choice of feed.
  static constexpr int kNews = 0;
  static constexpr int kBlog = 1;
  static constexpr int kTimeline = 2;

  BehaviourTest() {
    skin.counts[{PRINT, "news"}] = 1;
    skin.counts[{QUESTION, "q"}] = 1;
  }

  MascotParts Parts() {
    return MascotParts{skin, window, balloons, news, questions, blog, timeline, clock, random};
  }
  MascotBehaviour& Behaviour() {
    if (!behaviour) behaviour = std::make_unique<MascotBehaviour>(Parts());
    return *behaviour;
  }
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) Behaviour().OnTick();
  }
  std::optional<SetAnimationCall> LastAnimation() const {
    if (skin.calls.empty()) return std::nullopt;
    return skin.calls.back();
  }
  // A PRINT of the one news item with category "news", started by a feed check.
  void PresentNotice() {
    news.feed = {Item("notice", "Mon, 8 Oct 2012 10:00:00 +0900", "news")};
    random.script = {kNews, 0};
    Behaviour().CheckFeeds();
    ASSERT_EQ(skin.type, PRINT);
  }
  // A QUESTION of the one question "what?", drawn by an idle roll.
  void PoseQuestion(std::string title = "what?") {
    questions.feed = {Item(std::move(title), "", "q")};
    random.script = {0, 0};
    Behaviour().AskQuestion();
    ASSERT_EQ(skin.type, QUESTION);
  }

  FakeSkin skin;
  FakeWindow window;
  FakeBalloons balloons;
  FakeReader news;
  FakeReader questions;
  FakeReader blog;
  FakeReader timeline;
  FakeClock clock;
  ScriptedRandom random;
  std::unique_ptr<MascotBehaviour> behaviour;
};
