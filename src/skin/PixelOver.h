#pragma once
// One premultiplied pixel blended over another, source-over and rounded: result = source +
// target * (255 - source alpha) / 255. Shared by every drawing of frames, so a frame drawn from
// its compact copy gives the very bytes of one drawn from its decoded image.
#include <cstdint>
#include <cstring>

inline void PixelOver(const std::uint8_t* s, std::uint8_t* to) {
  const unsigned sa = s[3];
  if (sa == 255) {
    std::memcpy(to, s, 4);
  } else if ((s[0] | s[1] | s[2] | sa) != 0) {
    const unsigned keep = 255 - sa;
    for (int c = 0; c < 4; ++c)
      to[c] = static_cast<std::uint8_t>(s[c] + (to[c] * keep + 127) / 255);
  }
}
