#pragma once
// Small PNG files made in the test, so decoding is checked against real PNG bytes.
#include <spng.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fixture {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Encodes `pixels` (in the format the header names) with the chunks `prepare` sets.
template <typename Prepare>
std::vector<std::uint8_t> Encode(const spng_ihdr& ihdr, const void* pixels, std::size_t size,
                                 Prepare prepare) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header = ihdr;
  spng_set_ihdr(ctx, &header);
  prepare(ctx);
  int rc = spng_encode_image(ctx, pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  int error = 0;
  auto* data = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  spng_ctx_free(ctx);
  if (rc != 0 || data == nullptr) throw std::runtime_error("cannot encode fixture PNG");
  std::vector<std::uint8_t> png(data, data + length);
  free(data);
  return png;
}

inline spng_ihdr Header(int width, int height, std::uint8_t colourType) {
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = colourType;
  return ihdr;
}

// An 8-bit palette PNG with a tRNS chunk; `pixels` index into `palette`.
inline std::vector<std::uint8_t> PalettePng(int width, int height, const std::vector<Rgba>& palette,
                                            const std::vector<std::uint8_t>& pixels) {
  return Encode(Header(width, height, SPNG_COLOR_TYPE_INDEXED), pixels.data(), pixels.size(),
                [&](spng_ctx* ctx) {
                  spng_plte plte{};
                  spng_trns trns{};
                  plte.n_entries = static_cast<std::uint32_t>(palette.size());
                  trns.n_type3_entries = static_cast<std::uint32_t>(palette.size());
                  for (std::size_t i = 0; i < palette.size(); ++i) {
                    plte.entries[i] = {palette[i].r, palette[i].g, palette[i].b, 0};
                    trns.type3_alpha[i] = palette[i].a;
                  }
                  spng_set_plte(ctx, &plte);
                  spng_set_trns(ctx, &trns);
                });
}

// An 8-bit RGBA PNG, pixels given as r, g, b, a.
inline std::vector<std::uint8_t> RgbaPng(int width, int height, const std::vector<Rgba>& pixels) {
  return Encode(Header(width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA), pixels.data(),
                pixels.size() * 4, [](spng_ctx*) {});
}

// A one-colour palette PNG.
inline std::vector<std::uint8_t> SolidPng(int width, int height, Rgba colour) {
  return PalettePng(width, height, {colour},
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0));
}

}  // namespace fixture
