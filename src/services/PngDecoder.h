#pragma once
// The PNG service: bytes to a straight-alpha BGRA image (palette and tRNS expanded; an image
// without transparency gets alpha 255).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes, straight alpha
  // A decoder may give an 8-bit palette image as it is stored instead of `bgra`: one index a
  // pixel and 256 straight-alpha BGRA entries (entries past the palette are transparent black).
  // A quarter of the memory, and no expansion on decode.
  bool indexed = false;
  std::vector<std::uint8_t> indices;
  std::array<std::uint8_t, 1024> palette{};
};

class PngDecoder {
 public:
  virtual ~PngDecoder() = default;
  // False when the bytes are not a PNG it can decode; `out` is then left empty.
  virtual bool Decode(std::span<const std::uint8_t> png, DecodedImage& out) const = 0;
};
