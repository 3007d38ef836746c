/*
 * Encodes a cairo image surface into PNG bytes held in memory, by two routes that share their
 * start and end. Both first convert the pixels to a tightly packed straight RGBA buffer; the
 * palette route then passes that buffer through libimagequant to get one index per pixel and a
 * colour table. A small owner of the libpng write state collects the output, and the header,
 * palette and transparency must be set on it before the rows are written. Failures detected on the
 * way are thrown as std::runtime_error.
 */
#include "PngWriter.h"

#include <libimagequant.h>
#include <png.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

// Cairo keeps premultiplied native-endian ARGB; PNG and libimagequant want straight RGBA.
std::vector<std::uint8_t> StraightRgba(cairo_surface_t* surface) {
  // Cairo may still have drawing pending, so the flush has to come before the pixels are read.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Rows start stride bytes apart, which can be more than w * 4; the output has no such padding.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;  // one transparent entry, whatever colour was under it
        continue;
      }
      const unsigned c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      for (int i = 0; i < 3; ++i) {
        // Undoes the premultiplication, with a / 2 added to round to nearest: a stored 64 at alpha
        // 128 gives (16320 + 64) / 128 = 128. A channel larger than its alpha would pass 255,
        // hence the clamp.
        const unsigned v = (c[i] * 255 + a / 2) / a;
        o[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
      }
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

// Owns one libpng write state and the bytes it produces. libpng keeps a raw pointer to this object
// for Append, so it must stay where it was built; copying is deleted for that reason too.
struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> bytes;

  PngWrite() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("png_create_write_struct failed");
    info = png_create_info_struct(png);
    // The destructor doesn't run when a constructor throws, so the write struct is released here
    // by hand.
    if (!info) {
      png_destroy_write_struct(&png, nullptr);
      throw std::runtime_error("png_create_info_struct failed");
    }
    png_set_write_fn(png, this, &PngWrite::Append, nullptr);
    // Same settings every run: the committed images are compared byte for byte.
    png_set_compression_level(png, 9);
  }
  ~PngWrite() { png_destroy_write_struct(&png, &info); }
  PngWrite(const PngWrite&) = delete;
  PngWrite& operator=(const PngWrite&) = delete;

  static void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* self = static_cast<PngWrite*>(png_get_io_ptr(png));
    self->bytes.insert(self->bytes.end(), data, data + length);
  }

  // Expects IHDR, and for a palette image PLTE and tRNS, to be set already, because png_write_info
  // emits them. The rows are only pointers, so their pixel buffer must outlive this call.
  void Write(std::vector<std::uint8_t*>& rows) {
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
  }
};

template <typename T, void (*Destroy)(T*)>
struct LiqDeleter {
  void operator()(T* p) const {
    if (p) Destroy(p);
  }
};
using LiqAttr = std::unique_ptr<liq_attr, LiqDeleter<liq_attr, liq_attr_destroy>>;
using LiqImage = std::unique_ptr<liq_image, LiqDeleter<liq_image, liq_image_destroy>>;
using LiqResult = std::unique_ptr<liq_result, LiqDeleter<liq_result, liq_result_destroy>>;

}  // namespace

std::vector<std::uint8_t> EncodePalettePng(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  std::vector<std::uint8_t> rgba = StraightRgba(surface);

  LiqAttr attr(liq_attr_create());
  liq_set_max_colors(attr.get(), 256);
  liq_set_speed(attr.get(), 4);
  // A minimum quality of 0 means quantizing is never refused for looking too poor.
  liq_set_quality(attr.get(), 0, 100);
  // The image refers to rgba without copying it, so rgba is declared earlier and is destroyed
  // later.
  LiqImage image(liq_image_create_rgba(attr.get(), rgba.data(), w, h, 0));
  if (!image) throw std::runtime_error("liq_image_create_rgba failed");
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) {
    throw std::runtime_error("liq_image_quantize failed");
  }
  LiqResult result(raw);
  // Flat colours and clean outlines: dithering would only add noise.
  liq_set_dithering_level(result.get(), 0.0f);
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) !=
      LIQ_OK) {
    throw std::runtime_error("liq_write_remapped_image failed");
  }
  // The palette belongs to result and is read after remapping, which may still adjust its colours.
  const liq_palette* palette = liq_get_palette(result.get());

  std::vector<png_color> colors(palette->count);
  std::vector<png_byte> alphas(palette->count);
  // With alphas 0, 255, 128, 255 this ends at 2, so three tRNS entries are written and the last is
  // implied opaque. A fully opaque palette still writes one entry of 255.
  int lastTranslucent = -1;
  for (unsigned i = 0; i < palette->count; ++i) {
    colors[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    alphas[i] = palette->entries[i].a;
    if (alphas[i] != 255) lastTranslucent = static_cast<int>(i);
  }
  // Every palette image carries a tRNS chunk; it may stop after its last translucent entry.
  const int trnsCount = lastTranslucent < 0 ? 1 : lastTranslucent + 1;

  PngWrite out;
  png_set_IHDR(out.png, out.info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(out.png, out.info, colors.data(), static_cast<int>(colors.size()));
  png_set_tRNS(out.png, out.info, alphas.data(), trnsCount, nullptr);
  png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  std::vector<std::uint8_t*> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = indices.data() + static_cast<std::size_t>(y) * w;
  if (setjmp(png_jmpbuf(out.png)))
    throw std::runtime_error("libpng failed to write a palette image");
  out.Write(rows);
  return std::move(out.bytes);
}

std::vector<std::uint8_t> EncodeRgbaPng(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  std::vector<std::uint8_t> rgba = StraightRgba(surface);
  PngWrite out;
  png_set_IHDR(out.png, out.info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<std::uint8_t*> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4;
  if (setjmp(png_jmpbuf(out.png))) throw std::runtime_error("libpng failed to write an RGBA image");
  out.Write(rows);
  return std::move(out.bytes);
}

}  // namespace artgen
