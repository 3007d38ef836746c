// LayeredDialog::Present: one fresh transparent picture per call, content, position and size in
// one step.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"

namespace {

class Nothing : public IDrawAble {
 public:
  void Draw(Bitmap&, const Rect&) override {}
};

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = new LoggingLayered(port, log, "w");
    ASSERT_TRUE(window->Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
  }
  void TearDown() override {
    // A layered window deletes itself with its peer; one without a peer is still ours.
    if (window->Handle()) {
      window->DestroyWindow();
    } else {
      delete window;
    }
  }
  const HeadlessWindow& Record() { return *port.Find(window->Handle()); }

  HeadlessPort port;
  Log log;
  LoggingLayered* window = nullptr;
};

TEST_F(PresentTest, DrawsIntoAFreshTransparentPictureOfTheGivenSizeAndPlacesIt) {
  SolidDrawable solid(0x80402010);
  LayeredDialog::Present(solid, *window, 300, 210, 1620, 870);
  EXPECT_EQ(solid.lastRect, (Rect{0, 0, 300, 210}));
  EXPECT_EQ(solid.targetSize, (Point{300, 210}));
  EXPECT_TRUE(solid.targetWasClear);
  EXPECT_EQ(Record().rect, (Rect{1620, 870, 1920, 1080}));
  ASSERT_EQ(Record().picture.Width(), 300);
  ASSERT_EQ(Record().picture.Height(), 210);
  const std::uint8_t* p = Record().picture.Row(209) + 299 * 4;
  EXPECT_EQ(p[0], 0x10);
  EXPECT_EQ(p[3], 0x80);

  // Again, smaller and elsewhere: the picture is drawn from scratch, and no separate move or
  // resize is needed.
  LayeredDialog::Present(solid, *window, 150, 105, -20, 5);
  EXPECT_TRUE(solid.targetWasClear);
  EXPECT_EQ(solid.draws, 2);
  EXPECT_EQ(Record().rect, (Rect{-20, 5, 130, 110}));
  EXPECT_EQ(Record().picture.Width(), 150);
  EXPECT_EQ(Record().presentCount, 2);
}

TEST_F(PresentTest, OnAScaledScreenThePictureHasTheDevicePixelsAndTheWindowItsLogicalSize) {
  struct Case {
    double scale;
    int width, height;
    Point device;
  } cases[] = {
      {1.0, 609, 421, {609, 421}},
      {2.0, 300, 210, {600, 420}},
      {1.5, 150, 105, {225, 158}},
  };
  for (const Case& c : cases) {
    port.SetScale(c.scale);
    SolidDrawable solid(0xFF000000);
    LayeredDialog::Present(solid, *window, c.width, c.height, 100, 50);
    // Drawn straight at the device's size, not enlarged from a logical-size picture.
    EXPECT_EQ(solid.lastRect, (Rect{0, 0, c.device.x, c.device.y})) << c.scale;
    EXPECT_EQ(Record().picture.Width(), c.device.x) << c.scale;
    EXPECT_EQ(Record().picture.Height(), c.device.y) << c.scale;
    EXPECT_EQ(Record().rect, (Rect{100, 50, 100 + c.width, 50 + c.height})) << c.scale;
  }
}

TEST_F(PresentTest, ADrawableThatDrawsNothingLeavesTheWindowFullyTransparentAtItsSize) {
  SolidDrawable solid;
  LayeredDialog::Present(solid, *window, 40, 40, 0, 0);
  Nothing nothing;
  LayeredDialog::Present(nothing, *window, 50, 30, 10, 10);
  EXPECT_EQ(Record().rect, (Rect{10, 10, 60, 40}));
  for (std::uint8_t b : Record().picture.Pixels()) ASSERT_EQ(b, 0);
  EXPECT_FALSE(port.WindowAt({20, 20}));
}

TEST_F(PresentTest, ANegativeSizeIsAnEmptyPicture) {
  SolidDrawable solid;
  LayeredDialog::Present(solid, *window, -5, 20, 7, 8);
  EXPECT_EQ(solid.lastRect, (Rect{0, 0, 0, 20}));
  EXPECT_EQ(Record().rect, (Rect{7, 8, 7, 28}));
}

TEST_F(PresentTest, PresentingAWindowWithoutAPeerDrawsButShowsNothing) {
  window->DestroyWindow();
  window = new LoggingLayered(port, log, "loose");
  SolidDrawable solid;
  LayeredDialog::Present(solid, *window, 10, 10, 0, 0);
  EXPECT_EQ(solid.draws, 1);
  EXPECT_TRUE(port.Windows().empty());
}

}  // namespace
