#include "platform/posix/SpngDecoder.h"

#include <spng.h>

#include <memory>
#include <utility>

namespace {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// Frames are at most a few hundred pixels a side; the limit keeps a broken or hostile file from
// asking for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;

}  // namespace

bool SpngDecoder::Decode(std::span<const std::uint8_t> png, DecodedImage& out) const {
  out = DecodedImage{};
  // The images are the program's own, built in, and every one is decoded by the tests: their
  // checksums would only be worked out again at each first show, an eighth of its cost. A
  // damaged stream still fails where it cannot be inflated.
  std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) return false;
  if (spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE) != 0) return false;
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 26);
  if (spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0) return false;
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return false;
  const std::size_t pixelCount = static_cast<std::size_t>(ihdr.width) * ihdr.height;
  if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && ihdr.bit_depth == 8) {
    // Palette frames are most of what we decode: keep the indices as stored.
    std::size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size) != 0 || size != pixelCount) {
      return false;
    }
    std::vector<std::uint8_t> indices(size);
    if (spng_decode_image(ctx.get(), indices.data(), size, SPNG_FMT_PNG, 0) != 0) return false;
    spng_plte plte{};
    if (spng_get_plte(ctx.get(), &plte) != 0) return false;
    spng_trns trns{};
    const bool hasTrns = spng_get_trns(ctx.get(), &trns) == 0;
    for (std::uint32_t i = 0; i < plte.n_entries && i < 256; ++i) {
      std::uint8_t* entry = out.palette.data() + i * 4;
      entry[0] = plte.entries[i].blue;
      entry[1] = plte.entries[i].green;
      entry[2] = plte.entries[i].red;
      entry[3] = hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
    }
    out.indexed = true;
    out.indices = std::move(indices);
  } else {
    std::vector<std::uint8_t> pixels(pixelCount * 4);
    std::size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0 || size != pixels.size() ||
        spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
      return false;
    }
    for (std::size_t i = 0; i < size; i += 4) std::swap(pixels[i], pixels[i + 2]);
    out.bgra = std::move(pixels);
  }
  out.width = static_cast<int>(ihdr.width);
  out.height = static_cast<int>(ihdr.height);
  return true;
}
