#include "skin/Skin.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "services/PngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/FakeClock.h"
#include "support/PngFixture.h"
#include "text/Literals.h"

namespace {

// A small animation document in the shape of the built-in one: one-frame, looping, shared and
// repeated frames, a missing image, an animation without items, two of a kind.
const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Animation type="BALLOON" loop="FALSE"><Item><FileName>one</FileName><Duration>7000</Duration></Item></Animation>
  <Animation type="WAIT" loop="TRUE">
    <Item><FileName>a</FileName><Duration>700</Duration></Item>
    <Item><FileName>b</FileName><Duration>100</Duration></Item>
    <Item><FileName>c</FileName><Duration>100</Duration></Item>
  </Animation>
  <Animation type="PRINT" printType="告知" loop="FALSE">
    <Item><FileName>a</FileName><Duration>100</Duration></Item>
    <Item><FileName>b</FileName><Duration>100</Duration></Item>
    <Item><FileName>a</FileName><Duration>100</Duration></Item>
    <Item><FileName>a</FileName><Duration>500</Duration></Item>
    <Item><FileName>c</FileName><Duration> +20ms</Duration></Item>
  </Animation>
  <Animation type="PRINT" printType="告知" loop="true">
    <Item><FileName>missing</FileName><Duration>50</Duration></Item>
    <Item><FileName>c</FileName><Duration>100</Duration></Item>
    <Item><FileName>c</FileName><Duration>x</Duration></Item>
  </Animation>
  <Animation type="RANDAM"/>
  <Animation type="QUESTION" printType="質問" loop="FALSE"><Item><FileName>b</FileName><Duration>1</Duration></Item></Animation>
</Skin>)";

class SkinTest : public ::testing::Test {
 public:
  SkinTest() {
    SetDocument(kDocument);
    AddPng("one", {9, 9, 9, 255});
    AddPng("a", {255, 0, 0, 255});
    AddPng("b", {0, 255, 0, 255});
    AddPng("c", {0, 0, 255, 255});
  }
  void SetDocument(std::string text) {
    document = std::move(text);
    registry = MapResourceRegistry();
    registry.Add("XML", "ANIMAXML",
                 {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
    for (const auto& [name, bytes] : images) registry.Add("PNG", name, bytes);
  }
  void AddPng(std::string name, fixture::Rgba colour) {
    images.emplace_back(name, fixture::SolidPng(2, 2, colour));
    registry.Add("PNG", name, images.back().second);
  }
  // The red channel of the drawn frame tells which image it was (a red, b 0, c 0 and blue).
  std::array<std::uint8_t, 4> DrawPixel(Skin& skin) {
    Bitmap target(2, 2);
    skin.Draw(target, Rect{0, 0, 2, 2});
    return {target.Row(0)[0], target.Row(0)[1], target.Row(0)[2], target.Row(0)[3]};
  }
  std::string Shown(Skin& skin) {
    auto p = DrawPixel(skin);
    if (p[3] == 0) return "-";
    if (p[2] == 255) return "a";
    if (p[1] == 255) return "b";
    if (p[0] == 255) return "c";
    return "?";
  }
  SkinServices Services() { return SkinServices{registry, png, xml, codepage, clock}; }

  std::string document;
  std::deque<std::pair<std::string, std::vector<std::uint8_t>>> images;
  MapResourceRegistry registry;
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
};

TEST_F(SkinTest, StartsWaitAndReadsEveryAnimation) {
  Skin skin(Services());
  EXPECT_EQ(skin.CurrentType(), WAIT);
  EXPECT_FALSE(skin.IsSwitching());
  EXPECT_TRUE(skin.IsLooping());
  ASSERT_EQ(skin.Animations().size(), 6u);
  const Animation& print = *skin.Animations()[2];
  EXPECT_EQ(print.PrintType(), literals::kPrintTypeNotice);
  EXPECT_EQ(print.Durations(), (std::vector<int>{100, 100, 100, 500, 20}));
  EXPECT_EQ(skin.Animations()[3]->Durations(), (std::vector<int>{50, 100, 0}));
  EXPECT_FALSE(skin.Animations()[3]->Loop());  // "true" is not "TRUE"
  EXPECT_EQ(skin.CountAnimations(literals::kPrintTypeNotice), 2);
  EXPECT_EQ(skin.CountAnimations(""), 3);
  EXPECT_EQ(skin.CountAnimations(literals::kPrintTypeQuestion), 1);
  EXPECT_EQ(skin.CountAnimations("x"), 0);
  EXPECT_EQ(skin.CountAnimations(PRINT, literals::kPrintTypeNotice), 2);
  EXPECT_EQ(skin.CountAnimations(PRINT, ""), 0);
}

TEST_F(SkinTest, OneFrameAnimationIsFinishedAtOnceAndNeverDue) {
  Skin skin(Services());
  skin.SetAnimation(BALLOON, "", 0);
  EXPECT_TRUE(skin.IsFinished());
  clock.Advance(100000);
  EXPECT_FALSE(skin.IsFrameDue());
  EXPECT_EQ(DrawPixel(skin)[0], 9);
  EXPECT_TRUE(skin.IsFinished());
}

TEST_F(SkinTest, LoopingAnimationAdvancesOnlyAfterItsTimeAndWraps) {
  Skin skin(Services());
  EXPECT_EQ(Shown(skin), "a");
  clock.Advance(699);
  EXPECT_FALSE(skin.IsFrameDue());  // due only once the whole duration has passed
  EXPECT_EQ(Shown(skin), "a");      // and this draw restarts the frame's time
  clock.Advance(699);
  EXPECT_FALSE(skin.IsFrameDue());
  clock.Advance(1);
  EXPECT_TRUE(skin.IsFrameDue());  // a timer with the frame's own period moves it on
  EXPECT_EQ(Shown(skin), "b");
  clock.Advance(101);
  EXPECT_EQ(Shown(skin), "c");
  clock.Advance(101);
  EXPECT_EQ(Shown(skin), "a");
  EXPECT_FALSE(skin.IsFinished());
}

// Plays like the main window does: a 33 ms timer that redraws only when a frame is due.
std::string PlayAsOwner(SkinTest& test, Skin& skin, int ticks,
                        std::vector<std::size_t>* heldAtEachDraw = nullptr) {
  std::string shown;
  for (int tick = 0; tick < ticks; ++tick) {
    test.clock.Advance(33);
    if (!skin.IsFrameDue()) continue;
    shown += test.Shown(skin);
    if (heldAtEachDraw != nullptr) {
      std::size_t held = 0;
      for (const auto& frame : skin.CurrentAnimation()->Frames()) held += frame != nullptr;
      heldAtEachDraw->push_back(held);
    }
  }
  return shown;
}

TEST_F(SkinTest, NonLoopingAnimationSharesAndReleasesFramesAndFinishesOnTheDueDraw) {
  Skin skin(Services());
  skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 0);
  const auto& frames = skin.CurrentAnimation()->Frames();
  ASSERT_EQ(frames.size(), 5u);
  for (const auto& frame : frames) EXPECT_EQ(frame, nullptr);  // nothing decoded by the switch
  EXPECT_FALSE(skin.IsFinished());
  EXPECT_EQ(Shown(skin), "a");

  std::vector<std::size_t> held;
  EXPECT_EQ(PlayAsOwner(*this, skin, 28, &held), "baac");
  // Each frame is made when first shown. Leaving b (never shown again) frees it. Every a is one
  // frame whatever its time, as the picture is the same, so leaving the last a empties every
  // slot of it, the ones behind included.
  EXPECT_EQ(held, (std::vector<std::size_t>{2, 2, 3, 1}));
  EXPECT_EQ(frames[0], nullptr);
  EXPECT_EQ(frames[3], nullptr);
  EXPECT_FALSE(skin.IsFinished());
  EXPECT_EQ(PlayAsOwner(*this, skin, 1), "c");  // the draw that finds the last frame due
  EXPECT_TRUE(skin.IsFinished());               // finishes it, and the frame stays
  EXPECT_FALSE(skin.IsFrameDue());
  EXPECT_EQ(skin.MillisecondsToFrameDue(), -1);
  clock.Advance(1000);
  EXPECT_EQ(Shown(skin), "c");
}

TEST_F(SkinTest, TellsWhenTheFrameIsDue) {
  Skin skin(Services());
  EXPECT_EQ(skin.MillisecondsToFrameDue(), 700);
  clock.Advance(650);
  EXPECT_EQ(skin.MillisecondsToFrameDue(), 50);
  clock.Advance(80);
  EXPECT_EQ(skin.MillisecondsToFrameDue(), 0);  // overdue is due now
  Shown(skin);
  EXPECT_EQ(skin.MillisecondsToFrameDue(), 100);
  skin.SetAnimation(BALLOON, "", 0);
  EXPECT_EQ(skin.MillisecondsToFrameDue(), -1);  // one frame: never
}

TEST_F(SkinTest, StandingFramesAreKeptForTheNextReturn) {
  Skin skin(Services());
  EXPECT_EQ(PlayAsOwner(*this, skin, 1 + 700 / 33 + 2 * (100 / 33 + 1)), "bca");
  const auto standing = skin.CurrentAnimation()->Frames();
  EXPECT_EQ(skin.Cache().Count(), 3u);

  skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 0);
  EXPECT_EQ(Shown(skin), "a");
  EXPECT_EQ(skin.Cache().Count(), 3u);  // a of PRINT is a of WAIT: the same picture
  skin.SetAnimation(WAIT, "", 0);
  EXPECT_EQ(Shown(skin), "a");
  EXPECT_EQ(skin.CurrentAnimation()->Frames()[0],
            standing[0]);  // the same image, not decoded again
}
// Counts the decodings, to tell which draws made their frame anew.
class CountingPng : public PngDecoder {
 public:
  explicit CountingPng(const PngDecoder& real) : real_(real) {}
  bool Decode(std::span<const std::uint8_t> bytes, DecodedImage& out) const override {
    ++count;
    return real_.Decode(bytes, out);
  }
  mutable int count = 0;

 private:
  const PngDecoder& real_;
};

TEST_F(SkinTest, AnActShownAgainDecodesNothingUntilTheSizeChanges) {
  CountingPng counting(png);
  Skin skin(SkinServices{registry, counting, xml, codepage, clock});
  // Plays the notice act through at `side` x `side`, as a window of that size shows it.
  auto play = [&](int side) {
    const int before = counting.count;
    skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 0);
    for (int draws = 0; draws < 10 && !skin.IsFinished(); ++draws) {
      Bitmap target(side, side);
      skin.Draw(target, Rect{0, 0, side, side});
      clock.Advance(static_cast<std::int32_t>(skin.MillisecondsToFrameDue()) + 1);
    }
    EXPECT_TRUE(skin.IsFinished());
    return counting.count - before;
  };
  struct Step {
    int side;
    int decodes;
  } steps[] = {
      {2, 3},          // first show: a, b and c
      {2, 0},          // again: every frame is kept at its size
      {3, 3},          // another size (a size preset, a screen scale): made anew
      {3, 0}, {2, 3},  // the frames of the first size went with the change
  };
  for (const Step& step : steps) EXPECT_EQ(play(step.side), step.decodes) << step.side;
}

TEST_F(SkinTest, RedrawingMoreOftenThanTheDurationHoldsTheFrame) {
  Skin skin(Services());
  for (int i = 0; i < 50; ++i) {
    clock.Advance(33);
    EXPECT_EQ(Shown(skin), "a");  // a drag redraws every move; each draw restarts the time
  }
}

TEST_F(SkinTest, SelectsByTypePrintTypeAndIndex) {
  Skin skin(Services());
  skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 1);
  EXPECT_EQ(skin.CurrentAnimation(), skin.Animations()[3].get());
  EXPECT_EQ(skin.CurrentType(), PRINT);
  EXPECT_TRUE(skin.Animations()[1]->Frames().empty());  // the animation left lets go of its frames
  EXPECT_EQ(Shown(skin), "-");                          // its first image is missing

  // No match: the previous animation starts again from its first frame, the type is the new one.
  clock.Advance(101);
  EXPECT_EQ(Shown(skin), "c");
  skin.SetAnimation(QUESTION, "", 0);
  EXPECT_EQ(skin.CurrentType(), QUESTION);
  EXPECT_EQ(skin.CurrentAnimation(), skin.Animations()[3].get());
  EXPECT_EQ(Shown(skin), "-");
  skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 2);
  EXPECT_EQ(skin.CurrentAnimation(), skin.Animations()[3].get());
  skin.SetAnimation(QUESTION, literals::kPrintTypeQuestion, 0);
  EXPECT_EQ(skin.CurrentAnimation(), skin.Animations()[5].get());
  EXPECT_TRUE(skin.IsFinished());
}

TEST_F(SkinTest, AnimationWithoutItemsDrawsNothingAndNeverEnds) {
  Skin skin(Services());
  skin.SetAnimation(RANDAM, "", 0);
  EXPECT_EQ(skin.CurrentType(), RANDAM);
  clock.Advance(100000);
  EXPECT_FALSE(skin.IsFrameDue());
  EXPECT_FALSE(skin.IsFinished());
  EXPECT_EQ(Shown(skin), "-");
}

TEST_F(SkinTest, BadDocumentsFailOrLoadNothing) {
  const char* unknown[] = {
      R"(<Skin><Animation type="WAITING"/></Skin>)",
      R"(<Skin><Animation type="wait"/></Skin>)",
      R"(<Skin><Animation type=""/></Skin>)",
      R"(<Skin><Animation/></Skin>)",
  };
  for (const char* text : unknown) {
    SetDocument(text);
    try {
      Skin skin(Services());
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Exception : unknown type\n");
    }
  }
  SetDocument(
      R"(<Skin><Animation type="WAIT"><Item><FileName>a</FileName></Item></Animation></Skin>)");
  EXPECT_THROW(Skin skin(Services()), std::runtime_error);

  SetDocument("<Skin><Animation type=");  // does not parse: no animations, nothing to play
  Skin skin(Services());
  EXPECT_TRUE(skin.Animations().empty());
  EXPECT_EQ(skin.CurrentAnimation(), nullptr);
  EXPECT_FALSE(skin.IsFrameDue());
  EXPECT_EQ(Shown(skin), "-");
}

}  // namespace
