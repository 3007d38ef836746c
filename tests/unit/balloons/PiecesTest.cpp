// The balloon pieces on their own: image windows and their callbacks, shared drawables, text
// views and their layouts, page arrows following their owner.
#include "balloonparts/CArrow.h"
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CMiddleBalloon.h"
#include "balloonparts/CTextViewerRecognition.h"
#include "unit/balloons/BalloonFixture.h"

namespace balloontest {
namespace {

// A drawable that paints opaque grey and counts its deletions.
class CountedDrawable final : public IDrawAble {
 public:
  // Holds a reference, so the counter must outlive the drawable; the tests declare it first and
  // destroy their pieces before it goes out of scope.
  explicit CountedDrawable(int& deleted) : deleted_(deleted) {}
  ~CountedDrawable() override { ++deleted_; }
  void Draw(Bitmap& target, const Rect&) override {
    for (auto& byte : target.Pixels()) byte = 200;
  }

 private:
  int& deleted_;
};

using Pieces = BalloonFixture;

// The handlers receive points relative to the piece: a click at screen x 110 on a piece whose left
// edge is 100 reports 10.
TEST_F(Pieces, APieceRunsItsCallbacksAndFallsBackToTheDefaultCursor) {
  int deleted = 0;
  auto* piece = new CBaceLayeredDialog(port, new CountedDrawable(deleted), 100, 100, 140, 120);
  std::vector<std::string> calls;
  piece->onLButtonDown = [&](unsigned, Point p) { calls.push_back("down " + std::to_string(p.x)); };
  piece->onMouseMove = [&](unsigned, Point) { calls.push_back("move"); };
  piece->onMouseLeave = [&] { calls.push_back("leave"); };
  ASSERT_TRUE(piece->Create(mascot));
  EXPECT_EQ(RectOf(*piece), (Rect{100, 100, 140, 120}));
  EXPECT_TRUE(Rec(piece->Handle()).visible);

  // Starts from the hand, so that the arrow seen after the move proves that the cursor was really
  // reset.
  port.SetCursor(CursorShape::kHand);
  port.MoveMouse({110, 110});
  EXPECT_EQ(port.Cursor(), CursorShape::kArrow);  // no onSetCursor: the platform's cursor
  port.Click(MouseButton::kLeft, {110, 110});
  port.MoveMouse({10, 10});
  EXPECT_EQ(calls, (std::vector<std::string>{"move", "down 10", "leave"}));

  // Its drawable goes with it, once.
  piece->DestroyWindow();
  EXPECT_EQ(deleted, 1);
}

// Deleting the drawable is the work of a line's default onDestroy. Of three lines sharing one
// drawable, exactly one may keep that default, or it would be deleted more than once.
TEST_F(Pieces, ASharedDrawableIsDeletedOnlyByTheLineThatKeptItsDefault) {
  int deleted = 0;
  auto* shared = new CountedDrawable(deleted);
  std::vector<CMiddleBalloon*> lines;
  for (int i = 0; i < 3; ++i) {
    auto* line = new CMiddleBalloon(port, shared, "line", "", 0, 20 * i, 450, 20 * i + 20, false);
    if (i > 0) line->onDestroy = nullptr;
    line->Create(mascot.Handle());
    lines.push_back(line);
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) (*it)->DestroyWindow();
  EXPECT_EQ(deleted, 1);
}

TEST_F(Pieces, ATextViewTakesItsOwnersRectangleOnceAndLetsTheMouseThrough) {
  int deleted = 0;
  auto* line = new CMiddleBalloon(port, new CountedDrawable(deleted), "text", "http://a.example/",
                                  10, 20, 460, 40, false);
  line->Create(mascot.Handle());
  EXPECT_EQ(RectOf(line->viewer), (Rect{10, 20, 460, 40}));
  EXPECT_EQ(Rec(line->viewer.Handle()).kind, WindowKind::kTextOverlay);
  // The click lands on the line below the text and opens its link.
  port.Click(MouseButton::kLeft, {200, 30});
  EXPECT_EQ(port.OpenedUrls(), std::vector<std::string>{"http://a.example/"});

  // Changing the fields moves nothing until Present applies them, and then only the line moves.
  // The text view keeps the rectangle it took at creation, so a line must have its final place
  // before Create.
  line->top = 100;
  line->bottom = 120;
  line->Present();
  EXPECT_EQ(RectOf(*line), (Rect{10, 100, 460, 120}));
  EXPECT_EQ(RectOf(line->viewer), (Rect{10, 20, 460, 40}));
  line->DestroyWindow();  // while `deleted` still exists
}

// The side margins are a tenth of the width: 450 gives 45 to 405, and 140 gives 14 to 126.
// CTextViewer keeps the full height, while CTextViewerRecognition starts its rectangle lower down.
TEST(TextViewerLayout, CentresBetweenTenPercentMargins) {
  struct Case {
    TextLayout layout;
    Rect rect;
    unsigned format;
  } cases[] = {
      {CTextViewer::Layout("t", false, false, 450, 20), {45, 0, 405, 20}, 0xA025},
      {CTextViewer::Layout("t", false, false, 140, 40), {14, 0, 126, 40}, 0xA025},
      {CTextViewer::Layout("t", false, true, 450, 40), {45, 0, 405, 40}, 0xA005},
      {CTextViewerRecognition::Layout("t", false, 400, 200), {40, 92, 360, 200}, 0xA001},
      {CTextViewerRecognition::Layout("t", true, 140, 50), {14, 20, 126, 50}, 0xA001},
  };
  // These values hold for both viewers. The underline stays off even in the recognition case that
  // passes true; only the second argument of CTextViewer's layout turns it on, as checked after
  // the loop.
  for (const auto& c : cases) {
    EXPECT_EQ(c.layout.rect, c.rect);
    EXPECT_EQ(c.layout.format, c.format);
    EXPECT_EQ(c.layout.textColour, 0xFF0000u);
    EXPECT_EQ(c.layout.backgroundColour, 0xFFFFFFu);
    EXPECT_TRUE(c.layout.opaqueBackground);
    EXPECT_EQ(c.layout.keyColour, 0x00FF00u);
    EXPECT_EQ(c.layout.font.face, literals::kFontMincho);
    EXPECT_EQ(c.layout.font.height, 15);
    EXPECT_EQ(c.layout.font.charset, 128);
    EXPECT_TRUE(c.layout.font.fixedPitch);
    EXPECT_FALSE(c.layout.font.underline);
  }
  EXPECT_TRUE(CTextViewer::Layout("t", true, false, 450, 20).font.underline);
}

// The arrow does not track its owner's moves by itself; it works out its place again when the
// mouse enters or leaves it.
TEST_F(Pieces, AnArrowFollowsItsOwnerWhenHoveredOrLeft) {
  Window owner(port);
  owner.Create(WindowKind::kLayeredPopup, mascot.Handle(), true);
  owner.MoveWindow(100, 100, 450, 200);
  // The arrow needs the skin services, which otherwise only Open sets up, and no balloon is opened
  // here.
  services = std::make_unique<BalloonServices>(Services());
  auto* arrow = new CArrow(port, services->skin, 1);
  arrow->Create(owner.Handle());
  // The owner spans x 100 to 550 and ends at y 300. Side 1 centres the arrow on the right edge, 50
  // pixels above the foot, at (550, 250), and 20 pixels each way give this rectangle.
  EXPECT_EQ(RectOf(*arrow), (Rect{530, 230, 570, 270}));

  owner.MoveWindow(200, 100, 450, 200);
  // Touched where it was, it moves to the owner's new edge, out from under the mouse, and so
  // is left at once.
  port.MoveMouse({550, 250});
  EXPECT_EQ(RectOf(*arrow), (Rect{630, 230, 670, 270}));
  // This time the owner has not moved, so the arrow grows around the same centre, stays under the
  // mouse and keeps its size of 50 until the mouse leaves.
  port.MoveMouse({650, 250});
  EXPECT_EQ(RectOf(*arrow), (Rect{625, 225, 675, 275}));
  port.MoveMouse({10, 10});
  EXPECT_EQ(RectOf(*arrow), (Rect{630, 230, 670, 270}));
}

}  // namespace
}  // namespace balloontest
