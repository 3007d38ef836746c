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
  std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
  if (!ctx) return false;
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 26);
  if (spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0) return false;
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return false;
  std::size_t size = 0;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return false;
  std::vector<std::uint8_t> pixels(size);
  if (spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
    return false;
  }
  for (std::size_t i = 0; i + 3 < size; i += 4) std::swap(pixels[i], pixels[i + 2]);
  out.width = static_cast<int>(ihdr.width);
  out.height = static_cast<int>(ihdr.height);
  out.bgra = std::move(pixels);
  return true;
}
