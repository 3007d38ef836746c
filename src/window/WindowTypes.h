#pragma once
// The small value types of the window layer: window handles, message words and screen points,
// shaped like the Win32 words the program's handlers were written against.
#include <cstdint>

// A port's name for one native peer. Handles are never reused, so a message posted to a window
// that has been destroyed meanwhile finds nothing and is dropped.
struct WindowHandle {
  std::uint64_t value = 0;

  explicit operator bool() const { return value != 0; }
  bool operator==(const WindowHandle&) const = default;
  auto operator<=>(const WindowHandle&) const = default;
};

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// How a window answered a message: its result, and whether the port should still run the
// platform's own handling of it.
struct MessageResult {
  LResult value = 0;
  bool useDefault = false;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The styles a window of the program is created with.
enum class WindowKind {
  kLayeredPopup,       // per-pixel alpha picture, set only through Present
  kLayeredToolWindow,  // the same, without a taskbar button: the mascot itself
  kTextOverlay,        // colour-keyed text window that lets the mouse fall through
  kEditHost,           // plain opaque popup holding one multi-line edit control
};

enum class CursorShape { kArrow, kHand };

enum class MouseButton { kLeft, kRight };

// Mouse coordinates travel in lParam as two signed 16-bit halves, as on Win32.
inline LParam MakePointLParam(Point p) {
  return static_cast<LParam>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16) |
                             static_cast<std::uint16_t>(p.x));
}
inline Point PointFromLParam(LParam l) {
  auto bits = static_cast<std::uint32_t>(l);
  return {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}
inline WParam MakeWParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<WParam>((static_cast<std::uint32_t>(high) << 16) | low);
}
inline std::uint16_t LowWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
inline std::uint16_t HighWord(std::uintptr_t v) {
  return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}
