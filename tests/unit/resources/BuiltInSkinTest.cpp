// The built-in document loaded into a real Skin with the real services: its animations, their
// counts and selections, and every frame name resolving to an image of its stored size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "StoredImages.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "resources/BuiltInResources.h"
#include "skin/Skin.h"
#include "support/FakeClock.h"
#include "text/Literals.h"

namespace {

// Each test builds its Skin after the constructor has filled the registry, because Skin reads its
// document while it is being constructed. The services refer to these members, so advancing clock
// here also moves time for a skin that already exists.
class BuiltInSkinTest : public ::testing::Test {
 protected:
  BuiltInSkinTest() { RegisterBuiltInResources(registry); }

  MapResourceRegistry registry;
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
  SkinServices services{registry, png, xml, codepage, clock};
};

// Counts straight from the animation list, as a check independent of Skin::CountAnimations. Type
// and print type must both match; each match adds 1.
int CountOf(const Skin& skin, int type, std::string_view printType) {
  int n = 0;
  for (const auto& a : skin.Animations()) n += a->Type() == type && a->PrintType() == printType;
  return n;
}

TEST_F(BuiltInSkinTest, HoldsTheThirtyEightAnimationsInTableOrder) {
  Skin skin(services);
  // A row's position is the animation number used by the other tests: WAIT is No. 8 and the two
  // BACK entries are Nos. 2 and 3. items counts frame slots, repeated images included, and totalMs
  // is the sum of their durations.
  struct Row {
    int type;
    std::string_view printType;
    bool loop;
    int items;
    int totalMs;
  };
  using namespace literals;
  const Row rows[] = {
      {BALLOON, "", false, 1, 7000},
      {FORWARD, "", false, 1, 7000},
      {BACK, "", false, 1, 7000},
      {BACK, "", false, 1, 7000},
      {SLEEPBALLOON, "", false, 2, 101},
      {PRINTEND, "", false, 19, 1900},
      {SLEEPBALLOON2, "", false, 4, 400},
      {ERASEBALLOON, "", false, 5, 500},
      {WAIT, "", true, 8, 8900},
      {MOVE, "", true, 2, 200},
      {PRINT, kPrintTypeEvent, false, 29, 4200},
      {SLEEP, "", false, 16, 2701},
      {SLEEPING, "", true, 8, 4800},
      {WAKE, "", false, 16, 4300},
      {RANDAM, "", false, 39, 9700},
      {RANDAM, "", false, 10, 5250},
      {RANDAM, "", false, 39, 4800},
      {PRINT, kPrintTypeNotice, false, 29, 4200},
      {PRINT, kPrintTypeEvent, false, 29, 4200},
      {PRINT, kPrintTypeNotice, false, 29, 4200},
      {PRINT, kPrintTypeRelease, false, 29, 4200},
      {PRINT, kPrintTypeRelease, false, 29, 4200},
      {PRINT, kPrintTypeRelease, false, 29, 4200},
      {PRINT, kPrintTypeNotice, false, 41, 8100},
      {PRINT, kPrintTypeEvent, false, 41, 8100},
      {PRINT, kPrintTypeNotice, false, 41, 8100},
      {PRINT, kPrintTypeNotice, false, 43, 9300},
      {PRINT, kPrintTypeRelease, false, 29, 4200},
      {PRINT, kPrintTypeNotice, false, 29, 4200},
      {PRINT, kPrintTypeEvent, false, 29, 4200},
      {RELEAS, "", false, 8, 800},
      {QUESTION, kPrintTypeQuestion, false, 10, 1950},
      {ANSWERBALLOON, "", false, 1, 7000},
      {REVERENCE, "", false, 7, 1300},
      {SWAGGERING, "", false, 13, 2200},
      {PRINT, kPrintTypeTimeline, false, 29, 4200},
      {PRINT, kPrintTypeTimeline, false, 29, 4200},
      {REVERENCEEND, "", false, 5, 500},
  };
  // Has to stop the test on a mismatch, since the loop below indexes the list by row number.
  ASSERT_EQ(skin.Animations().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("animation No. " + std::to_string(i));
    const Animation& a = *skin.Animations()[i];
    EXPECT_EQ(a.Type(), rows[i].type);
    EXPECT_EQ(a.PrintType(), rows[i].printType);
    EXPECT_EQ(a.Loop(), rows[i].loop);
    EXPECT_EQ(static_cast<int>(a.FileNames().size()), rows[i].items);
    int total = 0;
    for (int d : a.Durations()) total += d;
    EXPECT_EQ(total, rows[i].totalMs);
  }
}

TEST_F(BuiltInSkinTest, CountsByTypeAndPrintType) {
  Skin skin(services);
  using namespace literals;
  EXPECT_EQ(CountOf(skin, PRINT, kPrintTypeNotice), 6);
  EXPECT_EQ(CountOf(skin, PRINT, kPrintTypeEvent), 4);
  EXPECT_EQ(CountOf(skin, PRINT, kPrintTypeRelease), 4);
  EXPECT_EQ(CountOf(skin, PRINT, kPrintTypeTimeline), 2);
  // 6 + 4 + 4 + 2: these four print types cover every PRINT row of the table.
  EXPECT_EQ(skin.CountAnimations(PRINT, kPrintTypeNotice) +
                skin.CountAnimations(PRINT, kPrintTypeEvent) +
                skin.CountAnimations(PRINT, kPrintTypeRelease) +
                skin.CountAnimations(PRINT, kPrintTypeTimeline),
            16);
  EXPECT_EQ(skin.CountAnimations(RANDAM, ""), 3);
  EXPECT_EQ(skin.CountAnimations(BACK, ""), 2);
  for (int type :
       {WAIT, MOVE, RELEAS, SLEEP, SLEEPING, WAKE, BALLOON, SLEEPBALLOON, SLEEPBALLOON2, FORWARD,
        PRINTEND, ANSWERBALLOON, REVERENCE, SWAGGERING, ERASEBALLOON, REVERENCEEND}) {
    EXPECT_EQ(skin.CountAnimations(type, ""), 1) << AnimationTypeName(type);
  }
  EXPECT_EQ(skin.CountAnimations(QUESTION, kPrintTypeQuestion), 1);

  // The one-argument form ignores the type. Its six counts cover the whole document, 6 + 4 + 4 + 2
  // + 1 + 21 = 38.
  EXPECT_EQ(skin.CountAnimations(kPrintTypeNotice), 6);
  EXPECT_EQ(skin.CountAnimations(kPrintTypeRelease), 4);
  EXPECT_EQ(skin.CountAnimations(kPrintTypeEvent), 4);
  EXPECT_EQ(skin.CountAnimations(kPrintTypeTimeline), 2);
  EXPECT_EQ(skin.CountAnimations(kPrintTypeQuestion), 1);
  EXPECT_EQ(skin.CountAnimations(""), 21);
}

TEST_F(BuiltInSkinTest, SelectsByPositionAmongEqualTypeAndPrintType) {
  Skin skin(services);
  const auto& all = skin.Animations();
  EXPECT_EQ(skin.CurrentAnimation(), all[8].get());  // a new skin plays WAIT

  // The index counts from 0 among animations of equal type and print type, in document order, so
  // BACK with index 1 is No. 3.
  skin.SetAnimation(BACK, "", 1);
  EXPECT_EQ(skin.CurrentAnimation(), all[3].get());
  skin.SetAnimation(BACK, "", 0);
  EXPECT_EQ(skin.CurrentAnimation(), all[2].get());

  // The notices, in document order, are Nos. 17, 19, 23, 25, 26 and 28.
  const int notices[] = {17, 19, 23, 25, 26, 28};
  for (int index = 0; index < 6; ++index) {
    skin.SetAnimation(PRINT, literals::kPrintTypeNotice, index);
    EXPECT_EQ(skin.CurrentAnimation(), all[notices[index]].get()) << "index " << index;
  }

  // QUESTION's printType is 質問, so an empty one matches nothing and the previous one restarts.
  skin.SetAnimation(QUESTION, "", 0);
  // The type changes even though nothing matched; the animation is still No. 28, left by index 5
  // of the loop above.
  EXPECT_EQ(skin.CurrentType(), QUESTION);
  EXPECT_EQ(skin.CurrentAnimation(), all[28].get());
}

TEST_F(BuiltInSkinTest, EveryFrameNameResolvesToAnImageOfItsStoredSize) {
  // Keyed by the code page form, which is how Skin gives frame names. The map compares bytes
  // exactly while the registry ignores ASCII case, so a frame name must also be spelled as in the
  // stored list.
  std::map<std::string, stored::Image> bySjisName;
  for (const auto& image : stored::AllImages())
    bySjisName.emplace(codepage.FromUtf8(image.utf8Name), image);
  Skin skin(services);
  int checked = 0;
  for (std::size_t i = 0; i < skin.Animations().size(); ++i) {
    const Animation& a = *skin.Animations()[i];
    // Starting an animation decodes each of its frames.
    skin.SetAnimation(a.Type(), a.PrintType(), CountOf(skin, a.Type(), a.PrintType()) - 1);
    for (std::size_t f = 0; f < a.FileNames().size(); ++f) {
      const std::string& name = a.FileNames()[f];
      SCOPED_TRACE("animation No. " + std::to_string(i) + " frame " + codepage.ToUtf8(name));
      auto expected = bySjisName.find(name);
      ASSERT_NE(expected, bySjisName.end());
      auto bytes = registry.Find("PNG", name);
      ASSERT_TRUE(bytes.has_value());
      // Decoded here from the registry's bytes, so the result does not depend on which frames the
      // skin has made.
      DecodedImage image;
      ASSERT_TRUE(png.Decode(*bytes, image));
      EXPECT_EQ(image.width, expected->second.width);
      EXPECT_EQ(image.height, expected->second.height);
      ++checked;
    }
  }
  // Counts frame slots, not distinct images: the items of the table test add up to 730. The bound
  // keeps the test from passing when hardly any frame was examined.
  EXPECT_GT(checked, 600);
}

TEST_F(BuiltInSkinTest, FramesAreDecodedAtTheTableSizeAsTheyAreShown) {
  Skin skin(services);
  skin.SetAnimation(PRINT, literals::kPrintTypeNotice, 4);  // the longest animation
  const Animation* a = skin.CurrentAnimation();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Frames().size(), 43u);
  // The frames are shown at 1 x 1, yet SourceWidth and SourceHeight still report the decoded
  // image's size.
  Bitmap target(1, 1);
  // The first draw shows slot 0 and each later one, made just as the slot falls due, moves on by
  // one, so 43 draws end on slot 42.
  for (int shown = 0; shown < 43; ++shown) {
    skin.Draw(target, Rect{0, 0, 1, 1});
    const auto& frame = a->Frames()[static_cast<std::size_t>(a->FrameIndex())];
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SourceWidth(), 609);
    EXPECT_EQ(frame->SourceHeight(), 421);
    // MillisecondsToFrameDue gives -1 when no frame will fall due; the lower bound of 0 keeps the
    // clock from running backwards.
    clock.Advance(
        static_cast<std::int32_t>(std::max<std::int64_t>(skin.MillisecondsToFrameDue(), 0)));
  }
  EXPECT_EQ(a->FrameIndex(), 42);
  skin.SetAnimation(BALLOON, "", 0);
  ASSERT_EQ(skin.CurrentAnimation()->Frames().size(), 1u);
  skin.Draw(target, Rect{0, 0, 1, 1});
  EXPECT_EQ(skin.CurrentAnimation()->Frames()[0]->SourceWidth(), 485);
  EXPECT_EQ(skin.CurrentAnimation()->Frames()[0]->SourceHeight(), 305);
}

// Plays the current animation through once, drawing each frame as the window would, and gives
// the images it showed.
std::set<const ScaledFrame*> PlayThrough(Skin& skin, FakeClock& clock) {
  std::set<const ScaledFrame*> shown;
  const Animation* a = skin.CurrentAnimation();
  // Keep one size for all calls: the frame cache empties when it is asked for another size, and
  // the images would be decoded again.
  Bitmap target(1, 1);
  for (std::size_t slot = 0; slot < a->FileNames().size(); ++slot) {
    skin.Draw(target, Rect{0, 0, 1, 1});
    // Taken before the next Draw, which may release an image that is not shown again. Slots
    // sharing an image add one entry, and the pointers serve only for comparison.
    shown.insert(a->Frames()[static_cast<std::size_t>(a->FrameIndex())].get());
    clock.Advance(
        static_cast<std::int32_t>(std::max<std::int64_t>(skin.MillisecondsToFrameDue(), 0)));
  }
  return shown;
}

TEST_F(BuiltInSkinTest, StandingComesBackAfterAnActWithoutDecodingAgain) {
  Skin skin(services);
  const auto standing = PlayThrough(skin, clock);
  for (int act = 0; act < skin.CountAnimations(RANDAM, ""); ++act) {
    // Leaving WAIT makes it let go of its frames, so its images can come back unchanged only
    // through the cache.
    skin.SetAnimation(RANDAM, "", act);
    PlayThrough(skin, clock);
    skin.SetAnimation(WAIT, "", 0);
    // The same images, not decoded again: every distinct frame of the blink fits the cache.
    EXPECT_EQ(PlayThrough(skin, clock), standing) << "after act " << act;
  }
}

}  // namespace
