#pragma once
// Windows and drawables for exercising the window layer: every handler writes one line to a
// shared log, and a test can hook any logged line to act inside that handler.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "skin/IDrawAble.h"
#include "window/LayeredDialog.h"
#include "window/Messages.h"
#include "window/Window.h"

using Log = std::vector<std::string>;

template <class Base>
class Logging : public Base {
 public:
  Logging(Port& port, Log& log, std::string name) : Base(port), log_(log), name_(std::move(name)) {}
  ~Logging() override { log_.push_back(name_ + ":deleted"); }

  // Run right after the line is logged, inside the handler.
  std::map<std::string, std::function<void()>> on;
  bool setsCursor = false;
  std::function<void(Menu&)> initMenu;

  using Base::Default;

 protected:
  bool OnInitDialog() override {
    Write("init");
    return true;
  }
  void OnTimer(std::uintptr_t id) override { Write("timer " + std::to_string(id)); }
  void OnLButtonDown(unsigned f, Point p) override { Write("ldown", f, p); }
  void OnLButtonUp(unsigned f, Point p) override { Write("lup", f, p); }
  void OnRButtonDown(unsigned f, Point p) override { Write("rdown", f, p); }
  void OnRButtonUp(unsigned f, Point p) override { Write("rup", f, p); }
  void OnMouseMove(unsigned f, Point p) override { Write("move", f, p); }
  void OnMouseLeave() override { Write("leave"); }
  bool OnSetCursor(WindowHandle, unsigned hitTest, MessageId mouse) override {
    Write("setcursor " + std::to_string(hitTest) + " " + Hex(mouse));
    if (!setsCursor) return Base::OnSetCursor({}, hitTest, mouse);
    this->GetPort().SetCursor(CursorShape::kHand);
    return true;
  }
  void OnKeyDown(WParam vk, LParam) override { Write("key " + std::to_string(vk)); }
  void OnCommand(std::uint16_t id, std::uint16_t code) override {
    Write("command " + std::to_string(id) + " " + Hex(code));
    Base::OnCommand(id, code);
  }
  void OnInitMenuPopup(Menu& menu, int) override {
    Write("initmenu");
    if (initMenu) initMenu(menu);
  }
  void OnClose() override {
    Write("close");
    Base::OnClose();
  }
  void OnDestroy() override { Write("destroy"); }
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override {
    Write("user " + Hex(msg) + " " + std::to_string(w) + " " + std::to_string(l));
    return static_cast<LResult>(msg) + 1;
  }
  void PostNcDestroy() override {
    log_.push_back(name_ + ":ncdestroy");
    Base::PostNcDestroy();
  }

 private:
  static std::string Hex(unsigned v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", v);
    return buffer;
  }
  void Write(const std::string& event, unsigned flags, Point p) {
    Write(event + " " + std::to_string(flags) + " (" + std::to_string(p.x) + "," +
          std::to_string(p.y) + ")");
  }
  void Write(const std::string& event) {
    log_.push_back(name_ + ":" + event);
    auto hook = on.find(event);
    if (hook != on.end()) hook->second();
  }

  Log& log_;
  std::string name_;
};

using LoggingWindow = Logging<Window>;
using LoggingLayered = Logging<LayeredDialog>;

// Fills its rectangle with one premultiplied colour; with `leftHalfOnly` the right half stays
// transparent. Records what it was asked to draw into.
class SolidDrawable : public IDrawAble {
 public:
  explicit SolidDrawable(std::uint32_t bgra = 0xFF0000FF, bool leftHalfOnly = false)
      : bgra_(bgra), leftHalfOnly_(leftHalfOnly) {}

  void Draw(Bitmap& target, const Rect& rect) override {
    ++draws;
    lastRect = rect;
    targetSize = {target.Width(), target.Height()};
    targetWasClear = true;
    for (std::uint8_t b : target.Pixels()) targetWasClear = targetWasClear && b == 0;
    const int right = leftHalfOnly_ ? rect.left + rect.Width() / 2 : rect.right;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < right; ++x) {
        std::uint8_t* p = target.Row(y) + x * 4;
        for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(bgra_ >> (8 * c));
      }
    }
  }

  int draws = 0;
  Rect lastRect;
  Point targetSize;
  bool targetWasClear = false;

 private:
  std::uint32_t bgra_;  // blue in the low byte
  bool leftHalfOnly_;
};

// Presents a solid window at a screen rectangle.
inline void PresentSolid(Window& window, const Rect& r, std::uint32_t bgra = 0xFF0000FF,
                         bool leftHalfOnly = false) {
  SolidDrawable solid(bgra, leftHalfOnly);
  LayeredDialog::Present(solid, window, r.Width(), r.Height(), r.left, r.top);
}
