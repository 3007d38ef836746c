#pragma once
// What a port sends on when a picture of the same size replaces the one shown: a blink changes
// the eyes, a move nothing at all.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "skin/Bitmap.h"
#include "skin/Rect.h"

// The smallest rectangle holding every pixel where `next` differs from the picture shown, whose
// rows start `shownPitch` bytes apart from `shown` (the same width and height as `next`); an
// empty rectangle when nothing differs.
inline Rect ChangedArea(const std::uint8_t* shown, std::size_t shownPitch, const Bitmap& next) {
  const int width = next.Width();
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = 0; y < next.Height(); ++y) {
    const std::uint8_t* was = shown + static_cast<std::size_t>(y) * shownPitch;
    const std::uint8_t* now = next.Row(y);
    if (std::memcmp(was, now, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // Only the columns outside what is already known to change are looked at.
    int x = 0;
    while (x < left && std::memcmp(was + x * 4, now + x * 4, 4) == 0) ++x;
    left = x;
    x = width - 1;
    while (x > right && std::memcmp(was + x * 4, now + x * 4, 4) == 0) --x;
    right = x;
  }
  if (top < 0) return Rect{};
  return Rect{left, top, right + 1, bottom + 1};
}
