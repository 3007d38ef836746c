#pragma once
// The PNG service over libspng: every PNG to straight-alpha BGRA.
#include "services/PngDecoder.h"

class SpngDecoder final : public PngDecoder {
 public:
  bool Decode(std::span<const std::uint8_t> png, DecodedImage& out) const override;
};
