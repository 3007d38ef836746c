/*
 * Turns a premultiplied BGRA bitmap into the bytes of a PNG file through libspng. Each pixel is
 * divided by its alpha and has red and blue swapped, then the whole image is encoded in one call
 * into memory, and the result is copied into a vector.
 */
#include "platform/headless/PngWriter.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

std::vector<std::uint8_t> PngWriter::Encode(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const auto width = static_cast<std::uint32_t>(bitmap.Width());
  const auto height = static_cast<std::uint32_t>(bitmap.Height());

  // PNG stores straight alpha in RGBA order.
  std::vector<std::uint8_t> rgba(bitmap.Pixels().size());
  const std::uint8_t* s = bitmap.Pixels().data();
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned a = s[i + 3];
    // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. Alpha 0
    // would divide by zero, and the clamp catches a colour larger than its alpha.
    auto straight = [a](unsigned c) -> std::uint8_t {
      if (a == 0) return 0;
      unsigned v = (c * 255 + a / 2) / a;
      return static_cast<std::uint8_t>(v > 255 ? 255 : v);
    };
    rgba[i] = straight(s[i + 2]);
    rgba[i + 1] = straight(s[i + 1]);
    rgba[i + 2] = straight(s[i]);
    rgba[i + 3] = static_cast<std::uint8_t>(a);
  }

  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                          &spng_ctx_free);
  if (!ctx) return {};
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return {};
  if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) !=
      0) {
    return {};
  }
  std::size_t length = 0;
  int error = 0;
  // The finished buffer passes to the caller, which is why it is released with std::free below.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
  if (!buffer || error != 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::vector<std::uint8_t> png(bytes, bytes + length);
  std::free(buffer);
  return png;
}
