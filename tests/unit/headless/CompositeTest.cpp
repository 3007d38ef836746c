// The headless port's composite screen image and its PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/HeadlessPort.h"
#include "platform/posix/SpngDecoder.h"
#include "unit/window/TestWindows.h"

namespace {

// Packs the bytes, stored blue first, into 0xAARRGGBB. Alpha is cast before its shift because 255
// << 24 does not fit a signed int.
std::uint32_t PixelAt(const Bitmap& b, int x, int y) {
  const std::uint8_t* p = b.Row(y) + x * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class CompositeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Monitors left of and at the origin: the image's (0, 0) is the screen's (-100, 0).
    port.SetMonitors({{-100, 0, 0, 50}, {0, 0, 200, 100}});
    // `hidden` is created invisible but still gets pixels below, so only its visibility can keep
    // it out of the image.
    for (LoggingWindow* w : {&under, &over, &hidden}) {
      ASSERT_TRUE(w->Create(WindowKind::kLayeredPopup, WindowHandle{}, w != &hidden));
    }
    PresentSolid(under, {-120, 10, 40, 30}, 0xFFFF0000);    // opaque red, off the left edge
    // Colours are premultiplied: alpha 0x80 with green 0x80 means full green at half opacity.
    PresentSolid(over, {20, 20, 60, 60}, 0x80008000);       // half-transparent green
    PresentSolid(hidden, {150, 50, 200, 100}, 0xFFFFFFFF);  // never shown
  }

  // The port and the log come before the windows that are built from them, and so are destroyed
  // after them.
  HeadlessPort port;
  Log log;
  LoggingWindow under{port, log, "under"};
  LoggingWindow over{port, log, "over"};
  LoggingWindow hidden{port, log, "hidden"};
};

TEST_F(CompositeTest, VisibleLayeredWindowsAreBlendedBottomToTopOverATransparentScreen) {
  Bitmap image = port.Composite();
  ASSERT_EQ(image.Width(), 300);
  ASSERT_EQ(image.Height(), 100);
  EXPECT_EQ(PixelAt(image, 0, 10), 0xFFFF0000u) << "clipped at the virtual screen's left edge";
  // `under` ends at screen x 40, exclusive, which is image x 140; column 139 is its last.
  EXPECT_EQ(PixelAt(image, 139, 15), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(image, 140, 15), 0x00000000u);
  // Half green over red: source plus half the destination.
  EXPECT_EQ(PixelAt(image, 125, 25), 0xFF7F8000u);
  // Screen (25,45) lies below `under`, whose bottom is 30, so the green blends with nothing and
  // keeps its alpha.
  EXPECT_EQ(PixelAt(image, 125, 45), 0x80008000u);
  EXPECT_EQ(PixelAt(image, 270, 70), 0x00000000u) << "hidden windows are not drawn";

  // The window raised last ends up on top, so the order of these two calls matters; opaque `under`
  // then hides the green completely.
  over.SetForegroundWindow();
  under.SetForegroundWindow();
  EXPECT_EQ(PixelAt(port.Composite(), 125, 25), 0xFFFF0000u) << "now under is on top";
}

TEST_F(CompositeTest, EditHostsAreOpaqueBoxesAndTextWindowsAreNotRasterised) {
  LoggingWindow edit(port, log, "edit"), text(port, log, "text");
  ASSERT_TRUE(edit.Create(WindowKind::kEditHost, WindowHandle{}, true));
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, WindowHandle{}, true));
  // Screen x 100 to 119 is image x 200 to 219, so the white box covers (210,70). The text window
  // lies across the same place and adds no pixels there or at (250,5).
  edit.MoveWindow(100, 60, 20, 20);
  text.MoveWindow(0, 0, 200, 100);
  TextLayout layout;
  layout.text = "abc";
  port.SetTextLayout(text.Handle(), layout);
  Bitmap image = port.Composite();
  EXPECT_EQ(PixelAt(image, 210, 70), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(image, 250, 5), 0x00000000u);
  EXPECT_EQ(port.Find(text.Handle())->text->text, "abc");
  EXPECT_EQ(port.Find(text.Handle())->textPaints, 1);
}

TEST_F(CompositeTest, ThePngHoldsTheImageWithStraightAlpha) {
  const auto path =
      std::filesystem::temp_directory_path() /
      ("composite-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
  ASSERT_TRUE(port.WriteCompositePng(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);

  DecodedImage decoded;
  ASSERT_TRUE(SpngDecoder().Decode(bytes, decoded));
  ASSERT_EQ(decoded.width, 300);
  ASSERT_EQ(decoded.height, 100);
  // Packs like PixelAt, but with the row length fixed at 300 pixels, so the width must have been
  // asserted first.
  auto at = [&](int x, int y) {
    const std::uint8_t* p = decoded.bgra.data() + (y * 300 + x) * 4;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  EXPECT_EQ(at(0, 10), 0xFFFF0000u);
  // The file's alpha is straight, so the premultiplied green is divided back: 0x80 * 255 / 0x80 =
  // 0xFF.
  EXPECT_EQ(at(125, 45), 0x8000FF00u) << "half-transparent pure green";
  EXPECT_EQ(at(270, 70), 0x00000000u);
}

TEST(PngWriterEdge, AnUnwritablePathReportsFailure) {
  EXPECT_FALSE(HeadlessPort().WriteCompositePng("/nonexistent-dir/x.png"));
}

}  // namespace
