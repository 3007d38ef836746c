#pragma once
// Encodes a premultiplied bitmap as an RGBA PNG (straight alpha), for the headless snapshots.
#include <cstdint>
#include <vector>

#include "skin/Bitmap.h"

class PngWriter {
 public:
  // Empty for an empty bitmap, which PNG cannot hold, or when encoding fails.
  static std::vector<std::uint8_t> Encode(const Bitmap& bitmap);
};
