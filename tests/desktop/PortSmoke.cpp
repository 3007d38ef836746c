// A small program on the Qt port for the desktop checks: a layered mascot at the bottom right
// over a backdrop window, a text window over a plate, an entry field and a popup menu; or, with
// --backdrop, --typist or --question-after MS, only one of the windows another program meets. It
// reports what reaches its windows on stdout, one line each; tests/desktop/run clicks and types
// with xdotool, takes screenshots and reads the lines.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/posix/IconvCodepage.h"
#include "platform/qt/QtPeer.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPort.h"
#include "text/Literals.h"
#include "window/Messages.h"
#include "window/Window.h"

namespace {

const auto kStart = std::chrono::steady_clock::now();

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// A picture of one colour (0xRRGGBB, alpha 255) with an opaque rectangle of another inside; the
// rest transparent, so clicks there must reach what is below.
Bitmap Picture(int width, int height, std::uint32_t fill, const Rect& body, std::uint32_t bodyRgb) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.Row(y) + x * 4;
      std::uint32_t rgb = fill;
      std::uint8_t alpha = fill == 0 ? 0 : 255;
      if (body.Contains(x, y)) {
        rgb = bodyRgb;
        alpha = 255;
      }
      if (alpha == 0) continue;
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
      p[3] = alpha;
    }
  }
  return picture;
}

// A window that reports its mouse and command messages under its name.
class Probe : public Window {
 public:
  Probe(Port& port, std::string name) : Window(port), name_(std::move(name)) {}

  std::function<bool()> onInit;
  std::function<void(std::uint16_t, std::uint16_t)> onCommand;
  std::function<void(Point)> onRightDown;
  std::function<void(Menu&)> onMenu;

 protected:
  bool OnInitDialog() override { return onInit ? onInit() : true; }
  void OnLButtonDown(unsigned, Point p) override {
    Say(name_ + " lbuttondown " + std::to_string(p.x) + " " + std::to_string(p.y));
  }
  void OnRButtonDown(unsigned, Point p) override {
    Say(name_ + " rbuttondown " + std::to_string(p.x) + " " + std::to_string(p.y));
    if (onRightDown) onRightDown(p);
  }
  void OnCommand(std::uint16_t id, std::uint16_t code) override {
    if (onCommand) onCommand(id, code);
  }
  void OnInitMenuPopup(Menu& menu, int) override {
    if (onMenu) onMenu(menu);
  }
  void OnTimer(std::uintptr_t) override { ++ticks; }
  LResult OnUserMessage(MessageId msg, WParam, LParam) override {
    if (msg == kWmUser) {
      Say("ready " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - kStart)
                                        .count()));
    }
    return 0;
  }
  bool PreTranslateMessage(MessageId, WParam, LParam) override { return false; }

 public:
  int ticks = 0;

 private:
  std::string name_;
};

std::string Rect4(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.Width()) +
         " " + std::to_string(r.Height());
}

}  // namespace

int main(int argc, char** argv) {
  QtPlatform::Prepare();
  QApplication app(argc, argv);
  IconvCodepage codepage;
  QtPort port(codepage);

  // A check that hangs must not hang the run.
  QTimer::singleShot(std::chrono::seconds(90), [] {
    Say("timeout");
    std::exit(3);
  });

  // Only the backdrop: what another program's mascot lets clicks through to.
  if (argc > 1 && std::string(argv[1]) == "--backdrop") {
    const Rect screen = port.MonitorRectNearest(Point{port.VirtualScreen().Width(), 0});
    Probe backdrop(port, "backdrop");
    backdrop.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
    port.Present(backdrop.Handle(), Picture(620, 430, 0x202080, {}, 0), screen.right - 620,
                 screen.bottom - 430);
    backdrop.PostMessage(kWmUser);
    return port.RunModalLoop(backdrop.Handle());
  }

  // Only an entry field at (100, 200), 270 x 60: another program the user is typing into.
  if (argc > 1 && std::string(argv[1]) == "--typist") {
    Probe field(port, "typist");
    field.onInit = [&] {
      port.Move(field.Handle(), Rect{100, 200, 370, 260}, true);
      port.CreateEdit(field.Handle(), 1002, Rect{0, 0, 270, 60});
      field.PostMessage(kWmUser);
      return true;
    };
    field.onCommand = [&](std::uint16_t id, std::uint16_t code) {
      if (id == 1002 && code == kEnChange) {
        Say("typist change " + codepage.ToUtf8(port.EditText(field.Handle())));
      }
    };
    return field.DoModal(WindowKind::kEditHost);
  }

  // After a moment, a question's entry box opens as the mascot's does: a layered balloon window
  // owning an edit host, shown while the user may be typing elsewhere.
  if (argc > 2 && std::string(argv[1]) == "--question-after") {
    Probe balloon(port, "balloon");
    Probe box(port, "question");
    box.onCommand = [&](std::uint16_t id, std::uint16_t code) {
      if (id != 1002) return;
      if (code == kEnSetFocus) Say("question setfocus");
      if (code == kEnChange) Say("question change " + codepage.ToUtf8(port.EditText(box.Handle())));
    };
    balloon.onInit = [&] {
      port.Present(balloon.Handle(), Picture(300, 120, 0xE0E0E0, {}, 0), 500, 300);
      QTimer::singleShot(std::stoi(argv[2]), [&] {
        box.Create(WindowKind::kEditHost, balloon.Handle(), false);
        port.Move(box.Handle(), Rect{525, 433, 795, 493}, true);
        port.CreateEdit(box.Handle(), 1002, Rect{0, 0, 270, 60});
        port.SetEditText(box.Handle(), literals::kAnswerPlaceholder);
        port.Show(box.Handle(), true);
        Say("question open");
      });
      balloon.PostMessage(kWmUser);
      return true;
    };
    return balloon.DoModal(WindowKind::kLayeredPopup);
  }

  auto lock = port.TryLockSingleInstance("RssMobbitPortSmoke");
  if (!lock) {
    Say("already running");
    return 1;
  }

  const Rect screen = port.MonitorRectNearest(Point{port.VirtualScreen().Width(), 0});
  const Rect mascotRect{screen.right - 300, screen.bottom - 210, screen.right, screen.bottom};

  // Below the mascot: an opaque dark window that receives the clicks the mascot lets through.
  Probe backdrop(port, "backdrop");
  backdrop.onInit = [&] {
    port.Present(backdrop.Handle(), Picture(300, 210, 0x202080, {}, 0), mascotRect.left,
                 mascotRect.top);
    return true;
  };
  backdrop.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);

  // A plate with a text window over it: the text shows blue on white bands, the plate's yellow
  // around them, and clicks on the text reach the plate.
  Probe plate(port, "plate");
  plate.Create(WindowKind::kLayeredPopup, WindowHandle{}, true);
  port.Present(plate.Handle(), Picture(450, 40, 0xFFFF80, {}, 0), 100, 100);
  Probe text(port, "text");
  text.Create(WindowKind::kTextOverlay, plate.Handle(), false);
  port.Move(text.Handle(), Rect{100, 100, 550, 140}, true);
  TextLayout layout;
  layout.text = codepage.FromUtf8("テスト表示 ABC の行");
  layout.font.face = std::string(literals::kFontMincho);
  layout.font.height = 15;
  layout.rect = Rect{45, 0, 405, 40};
  layout.format = kDtCenter | kDtVCenter | kDtSingleLine | kDtEditControl | kDtEndEllipsis;
  layout.textColour = 0xFF0000;
  port.SetTextLayout(text.Handle(), layout);
  port.Show(text.Handle(), true);

  // The entry field: the placeholder goes on its first focus, as the answer box does.
  Probe entry(port, "entry");
  entry.Create(WindowKind::kEditHost, WindowHandle{}, false);
  port.Move(entry.Handle(), Rect{100, 200, 370, 260}, true);
  port.CreateEdit(entry.Handle(), 1002, Rect{0, 0, 270, 60});
  port.SetEditText(entry.Handle(), literals::kAnswerPlaceholder);
  bool placeholder = true;
  entry.onCommand = [&](std::uint16_t id, std::uint16_t code) {
    if (id != 1002) return;
    if (code == kEnSetFocus) {
      Say("entry setfocus");
      if (placeholder) port.SetEditText(entry.Handle(), "");
      placeholder = false;
    } else if (code == kEnKillFocus) {
      Say("entry killfocus");
    } else if (code == kEnChange) {
      Say("entry change " + codepage.ToUtf8(port.EditText(entry.Handle())));
    }
  };
  port.Show(entry.Handle(), true);
  Say("entry text " + codepage.ToUtf8(port.EditText(entry.Handle())));

  // The mascot, run as the modal main window; its menu resizes it and ends the program.
  Probe mascot(port, "mascot");
  std::string size = "mid";
  auto present = [&](int width, int height) {
    port.Present(
        mascot.Handle(),
        Picture(width, height, 0, Rect{width / 5, height / 7, width * 4 / 5, height}, 0xFF0000),
        screen.right - width, screen.bottom - height);
    Say("mascot at " + Rect4(port.WindowRect(mascot.Handle())));
  };
  // Over the mascot's transparent corner, a window that is shown but never given a picture, as
  // the balloon window that only holds its pieces: clicks go through it.
  Probe veil(port, "veil");
  mascot.onInit = [&] {
    mascot.SetTimer(1, 33);
    present(300, 210);
    veil.Create(WindowKind::kLayeredPopup, mascot.Handle(), false);
    port.Move(veil.Handle(),
              Rect{mascotRect.left, mascotRect.top, mascotRect.left + 60, mascotRect.top + 60},
              true);
    port.Show(veil.Handle(), true);
    Say("mascot winid " + std::to_string(port.PeerOf(mascot.Handle())->winId()));
    mascot.PostMessage(kWmUser);
    return true;
  };
  mascot.onMenu = [&](Menu& menu) {
    Say("menu");
    menu.Check(32775, size == "big");
    menu.Check(32776, size == "mid");
    menu.Check(32777, size == "min");
  };
  mascot.onRightDown = [&](Point p) {
    Menu menu({MenuItem::Command(32773, std::string(literals::kMenuHide)),
               MenuItem::Submenu(std::string(literals::kMenuSize),
                                 {MenuItem::Command(32775, std::string(literals::kMenuSizeLarge)),
                                  MenuItem::Command(32776, std::string(literals::kMenuSizeMedium)),
                                  MenuItem::Command(32777, std::string(literals::kMenuSizeSmall))}),
               MenuItem::Command(32796, std::string(literals::kMenuTopmost)),
               MenuItem::Command(32801, std::string(literals::kMenuQuit))});
    mascot.TrackPopupMenu(menu, mascot.ClientToScreen(p));
  };
  mascot.onCommand = [&](std::uint16_t id, std::uint16_t) {
    Say("command " + std::to_string(id));
    if (id == 32775) present(609, 421), size = "big";
    if (id == 32776) present(300, 210), size = "mid";
    if (id == 32777) present(150, 105), size = "min";
    if (id == 32796) mascot.SetTopmost(!mascot.IsTopmost());
    if (id == 32801) mascot.PostMessage(kWmClose);
  };
  const int result = mascot.DoModal(WindowKind::kLayeredToolWindow);
  Say("ticks " + std::string(mascot.ticks > 10 ? "many" : "few") + " " +
      std::to_string(mascot.ticks));
  Say("exit " + std::to_string(result));
  return 0;
}
