// The Qt port's message, window, input and edit-control semantics, on the offscreen platform.
#include "platform/qt/QtPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "QtTestApp.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/qt/PeerEdit.h"
#include "platform/qt/QtPeer.h"
#include "window/Messages.h"
#include "window/Window.h"

using ::testing::ElementsAre;

namespace {

// Logs every message it gets as "name:message" and runs an optional hook on each.
class Recorder : public Window {
 public:
  Recorder(Port& port, std::vector<std::string>& log, std::string name)
      : Window(port), log_(log), name_(std::move(name)) {}

  std::function<void(MessageId, WParam, LParam)> hook;

 protected:
  MessageResult Note(MessageId msg, WParam w, LParam l) {
    log_.push_back(name_ + ":" + std::to_string(msg));
    if (hook) hook(msg, w, l);
    return {};
  }
  void OnTimer(std::uintptr_t id) override { Note(kWmTimer, id, 0); }
  void OnDestroy() override { Note(kWmDestroy, 0, 0); }
  void PostNcDestroy() override { Note(kWmNcDestroy, 0, 0); }
  void OnLButtonDown(unsigned flags, Point p) override {
    Note(kWmLButtonDown, flags, MakePointLParam(p));
  }
  bool OnSetCursor(WindowHandle, unsigned, MessageId) override {
    Note(kWmSetCursor, 0, 0);
    return true;
  }
  void OnCommand(std::uint16_t id, std::uint16_t code) override {
    Note(kWmCommand, MakeWParam(id, code), 0);
  }
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override {
    Note(msg, w, l);
    return static_cast<LResult>(w) * 2;
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class QtPortTest : public ::testing::Test {
 protected:
  static std::string At(const std::string& name, MessageId msg) {
    return name + ":" + std::to_string(msg);
  }

  // First, so that the application exists before the port draws its icon.
  QApplication& app_ = QtTestApp();
  IconvCodepage codepage_;
  QtPort port_{codepage_};
  std::vector<std::string> log_;
};

Bitmap Square(int size, int opaqueFrom) {
  // Opaque only in the bottom-right part from `opaqueFrom` on, both ways.
  Bitmap picture(size, size);
  for (int y = opaqueFrom; y < size; ++y) {
    for (int x = opaqueFrom; x < size; ++x) {
      std::uint8_t* p = picture.Row(y) + x * 4;
      p[2] = p[3] = 255;
    }
  }
  return picture;
}

TEST_F(QtPortTest, PostedMessagesRunAfterTheHandlerAndSentOnesAtOnce) {
  Recorder a(port_, log_, "a");
  ASSERT_TRUE(a.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  a.hook = [&](MessageId msg, WParam, LParam) {
    if (msg != kWmUser) return;
    a.PostMessage(kWmUser + 1);
    EXPECT_EQ(a.SendMessage(kWmUser + 2, 21), 42);
    log_.push_back("handler end");
  };
  a.PostMessage(kWmUser);
  a.PostMessage(kWmUser + 3);
  ASSERT_TRUE(RunEventsUntil([&] { return log_.size() >= 5; }));
  EXPECT_THAT(log_, ElementsAre(At("a", kWmUser), At("a", kWmUser + 2), "handler end",
                                At("a", kWmUser + 3), At("a", kWmUser + 1)));
}

TEST_F(QtPortTest, DestroyingAnOwnerDestroysOwnedWindowsFirstAndDropsTheirMessages) {
  Recorder owner(port_, log_, "owner");
  Recorder first(port_, log_, "first");
  Recorder second(port_, log_, "second");
  owner.Create(WindowKind::kLayeredPopup, WindowHandle{});
  first.Create(WindowKind::kLayeredPopup, &owner);
  second.Create(WindowKind::kTextOverlay, &owner);
  const WindowHandle gone = first.Handle();
  first.PostMessage(kWmUser);
  first.SetTimer(1, 10);
  owner.DestroyWindow();
  EXPECT_THAT(log_, ElementsAre(At("second", kWmDestroy), At("second", kWmNcDestroy),
                                At("first", kWmDestroy), At("first", kWmNcDestroy),
                                At("owner", kWmDestroy), At("owner", kWmNcDestroy)));
  EXPECT_FALSE(port_.IsAlive(gone));
  EXPECT_FALSE(port_.Post(gone, kWmUser, 0, 0));
  EXPECT_EQ(port_.Send(gone, kWmUser, 1, 0), 0);
  log_.clear();
  QTest::qWait(60);
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(QtPortTest, TimersTickWithTheirIdUntilKilledAndEndAModalLoop) {
  Recorder a(port_, log_, "a");
  a.Create(WindowKind::kLayeredToolWindow, WindowHandle{});
  std::vector<WParam> ids;
  a.hook = [&](MessageId msg, WParam w, LParam) {
    if (msg != kWmTimer) return;
    ids.push_back(w);
    if (ids.size() == 3) port_.EndModalLoop(a.Handle(), 42);
  };
  a.SetTimer(7, 10);
  EXPECT_EQ(port_.RunModalLoop(a.Handle()), 42);
  EXPECT_THAT(ids, ElementsAre(7, 7, 7));

  a.KillTimer(7);
  QTest::qWait(50);
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(QtPortTest, DestroyingTheModalWindowEndsItsLoop) {
  Recorder a(port_, log_, "a");
  a.Create(WindowKind::kLayeredPopup, WindowHandle{});
  a.hook = [&](MessageId msg, WParam, LParam) {
    if (msg == kWmTimer) a.DestroyWindow();
  };
  a.SetTimer(1, 10);
  EXPECT_EQ(port_.RunModalLoop(a.Handle()), -1);
}

TEST_F(QtPortTest, PresentPlacesTheWindowAndOnlyOpaquePixelsTakeTheMouse) {
  Recorder a(port_, log_, "a");
  a.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
  // Shown but never presented, as the balloon window that only holds its pieces: no click.
  port_.Move(a.Handle(), Rect{100, 50, 400, 250}, true);
  QTest::mouseClick(port_.PeerOf(a.Handle()), Qt::LeftButton, {}, QPoint(30, 25));
  EXPECT_TRUE(log_.empty());
  port_.Present(a.Handle(), Square(40, 20), 100, 50);
  EXPECT_EQ(port_.WindowRect(a.Handle()), (Rect{100, 50, 140, 90}));
  port_.Present(a.Handle(), Square(60, 20), 10, 20);
  EXPECT_EQ(port_.WindowRect(a.Handle()), (Rect{10, 20, 70, 80}));

  QtPeer& peer = *port_.PeerOf(a.Handle());
  QTest::mouseClick(&peer, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(log_.empty());
  QTest::mouseClick(&peer, Qt::LeftButton, {}, QPoint(30, 25));
  ASSERT_THAT(log_,
              ElementsAre(At("a", kWmSetCursor), At("a", kWmLButtonDown), At("a", kWmSetCursor)));

  // A picture with nothing in it lets every click through.
  port_.Present(a.Handle(), Bitmap(60, 60), 10, 20);
  EXPECT_FALSE(peer.TakesMouseAt(QPoint(30, 25)));
}

TEST_F(QtPortTest, APictureOfTheSameSizeReplacesTheShownOneWhateverPartChanged) {
  Recorder a(port_, log_, "a");
  a.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
  QtPeer& peer = *port_.PeerOf(a.Handle());
  // Each step sets a few pixels of the previous picture (x, y, alpha): only that part is sent on,
  // but the window must then hold exactly the new picture and take the mouse by it.
  struct Pixel {
    int x, y;
    std::uint8_t alpha;
  };
  const std::vector<std::vector<Pixel>> steps = {
      {{0, 0, 255}},                         // the first pixel
      {{36, 36, 255}},                       // the last
      {},                                    // nothing: the same picture again
      {{5, 17, 128}, {30, 3, 255}},          // two apart: one area over both
      {{0, 0, 0}, {36, 36, 0}, {5, 17, 0}},  // cleared again
      {{20, 36, 9}, {20, 0, 9}},             // the first and last rows of one column
  };
  Bitmap picture = Square(37, 30);
  port_.Present(a.Handle(), picture, 10, 20);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const Pixel& p : steps[i]) {
      std::uint8_t* bytes = picture.Row(p.y) + p.x * 4;
      bytes[0] = bytes[3] = p.alpha;
    }
    port_.Present(a.Handle(), picture, 10, 20);
    const QImage& shown = peer.Picture();
    ASSERT_EQ(shown.size(), QSize(37, 37));
    for (int y = 0; y < 37; ++y) {
      ASSERT_EQ(std::memcmp(shown.constScanLine(y), picture.Row(y), 37 * 4), 0)
          << "step " << i << " row " << y;
    }
    for (const Pixel& p : steps[i]) {
      EXPECT_EQ(peer.TakesMouseAt(QPoint(p.x, p.y)), p.alpha != 0) << "step " << i;
    }
    // The shape is taken again only where the picture changed, and must still be the whole
    // new picture's.
    EXPECT_EQ(peer.Mask(), AlphaMask(picture)) << "step " << i;
  }
}

TEST_F(QtPortTest, TopmostAndVisibilityAreKeptPerWindow) {
  Recorder a(port_, log_, "a");
  a.Create(WindowKind::kLayeredToolWindow, WindowHandle{});
  EXPECT_FALSE(a.IsWindowVisible());
  a.ShowWindow(true);
  a.SetTopmost(true);
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_TRUE(a.IsTopmost());
  a.SetTopmost(false);
  a.ShowWindow(false);
  EXPECT_FALSE(a.IsTopmost());
  EXPECT_FALSE(a.IsWindowVisible());
}

TEST_F(QtPortTest, ALayeredWindowIsMappedWithItsFirstPictureOrItsFirstShownPiece) {
  const auto mapped = [&](const Window& w) { return port_.PeerOf(w.Handle())->isVisible(); };
  // A balloon holding pieces still to come, and a lone window shown before its picture.
  Recorder holder(port_, log_, "holder");
  holder.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
  Recorder lone(port_, log_, "lone");
  lone.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(mapped(holder));
  EXPECT_FALSE(mapped(lone));

  port_.Present(lone.Handle(), Square(40, 20), 10, 10);
  QCoreApplication::processEvents();
  EXPECT_TRUE(mapped(lone));
  EXPECT_FALSE(mapped(holder));

  // The piece comes with its picture: the holder is mapped with it, in the same pass.
  Recorder piece(port_, log_, "piece");
  piece.Create(WindowKind::kLayeredPopup, holder.Handle(), true);
  port_.Present(piece.Handle(), Square(40, 20), 100, 100);
  QCoreApplication::processEvents();
  EXPECT_TRUE(mapped(holder));
  EXPECT_TRUE(mapped(piece));
}

class QtEditTest : public QtPortTest {
 protected:
  QtEditTest() {
    host_.Create(WindowKind::kEditHost, WindowHandle{}, true);
    port_.Move(host_.Handle(), Rect{0, 0, 270, 60}, true);
    port_.CreateEdit(host_.Handle(), 1002, Rect{0, 0, 270, 60});
    host_.hook = [&](MessageId msg, WParam w, LParam) {
      if (msg != kWmCommand) return;
      codes_.push_back(HighWord(w));
      EXPECT_EQ(LowWord(w), 1002);
    };
  }

  std::string Cp932(const char* utf8) { return codepage_.FromUtf8(utf8); }
  PeerEdit& Edit() { return *port_.PeerOf(host_.Handle())->Edit(); }

  Recorder host_{port_, log_, "host"};
  std::vector<std::uint16_t> codes_;
};

TEST_F(QtEditTest, TextRoundTripsInCodePage932WithCrLfAndSettingItReportsNoChange) {
  const std::string text = Cp932("回答を\r\n記入 abc\r\n");
  port_.SetEditText(host_.Handle(), text);
  EXPECT_EQ(port_.EditText(host_.Handle()), text);
  EXPECT_EQ(Edit().toPlainText(), QString::fromUtf8("回答を\n記入 abc\n"));
  // A lone LF from the program becomes a line break like any other.
  port_.SetEditText(host_.Handle(), "a\nb");
  EXPECT_EQ(port_.EditText(host_.Handle()), "a\r\nb");
  EXPECT_TRUE(codes_.empty());
}

TEST_F(QtEditTest, TypingReportsEachChangeAndEnterBreaksTheLine) {
  port_.FocusEdit(host_.Handle());
  ASSERT_TRUE(RunEventsUntil([&] { return !codes_.empty(); }));
  EXPECT_EQ(codes_.front(), kEnSetFocus);
  codes_.clear();
  QTest::keyClicks(&Edit(), "ab");
  QTest::keyClick(&Edit(), Qt::Key_Return);
  // What an input method hands over when the user commits a conversion.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("あ"));
  QApplication::sendEvent(&Edit(), &commit);
  EXPECT_THAT(codes_, ElementsAre(kEnChange, kEnChange, kEnChange, kEnChange));
  EXPECT_EQ(port_.EditText(host_.Handle()), Cp932("ab\r\nあ"));

  // The focus moving to the host window itself is reported once.
  port_.SetFocus(host_.Handle());
  RunEventsUntil([&] { return codes_.size() > 4; }, 500);
  EXPECT_THAT(codes_, ElementsAre(kEnChange, kEnChange, kEnChange, kEnChange, kEnKillFocus));
}

TEST_F(QtEditTest, SelectionTakesByteOffsets) {
  port_.SetEditText(host_.Handle(), Cp932("あい\r\nう"));
  port_.SetEditSelection(host_.Handle(), 2, 4);
  EXPECT_EQ(Edit().textCursor().selectedText(), QString::fromUtf8("い"));
  port_.SetEditSelection(host_.Handle(), 4, -1);
  EXPECT_EQ(Edit().textCursor().selectedText(), QString(QChar::ParagraphSeparator) + "う");
  port_.SetEditSelection(host_.Handle(), -1, -1);
  EXPECT_EQ(Edit().textCursor().position(), 4);
  EXPECT_TRUE(codes_.empty());
}

TEST_F(QtPortTest, TheInstanceLockExcludesASecondHolderUntilReleased) {
  const std::string dir = testing::TempDir() + "qt_lock_test_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  auto first = port_.TryLockSingleInstance("RssMobbitMutex");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir + "/RssMobbitMutex.lock"));
  EXPECT_EQ(port_.TryLockSingleInstance("RssMobbitMutex"), nullptr);
  EXPECT_NE(port_.TryLockSingleInstance("Other"), nullptr);
  first.reset();
  EXPECT_NE(port_.TryLockSingleInstance("RssMobbitMutex"), nullptr);

  // A lock that cannot be made is an error, never "another copy is running".
  setenv("XDG_RUNTIME_DIR", (dir + "/missing/folder").c_str(), 1);
  EXPECT_THROW(port_.TryLockSingleInstance("RssMobbitMutex"), std::runtime_error);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  std::filesystem::remove_all(dir);
}

TEST_F(QtPortTest, MonitorsComeFromTheScreens) {
  const Rect all = port_.VirtualScreen();
  EXPECT_GT(all.Width(), 0);
  EXPECT_EQ(port_.MonitorRectNearest(Point{all.right + 500, -300}), all);
}

}  // namespace
