/*
 * Decodes a list of in-memory PNGs and lays them out on one white sheet, each over a checkerboard
 * with its name underneath. A single scale and cell size, taken from the largest width and height,
 * apply to all entries, so they keep their relative sizes. An empty list writes no file.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "Paint.h"

namespace artgen {
namespace {

struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

// cairo expects exactly the requested length, so a request past the end is an error and not a
// short read.
cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries,
                       int thumbWidth) {
  if (entries.empty()) return;
  std::vector<cairo_surface_t*> images;
  int maxW = 0, maxH = 0;
  for (const auto& e : entries) {
    // May live on the stack, since cairo reads the whole stream before the call returns.
    Reader reader{&e.png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(Read, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("unreadable PNG " + e.name);
    maxW = std::max(maxW, cairo_image_surface_get_width(s));
    maxH = std::max(maxH, cairo_image_surface_get_height(s));
    images.push_back(s);
  }
  // Shrinks but never enlarges. With a widest image of 600 and thumbWidth 150 the scale is 0.25
  // and a cell 162 wide, so 11 columns fit into 1800, and 25 entries take 3 rows.
  const double scale = std::min(1.0, thumbWidth / static_cast<double>(maxW));
  const int cellW = static_cast<int>(maxW * scale) + 12,
            cellH = static_cast<int>(maxH * scale) + 34;
  const int cols = std::max(1, std::min(static_cast<int>(entries.size()), 1800 / cellW));
  const int rows = (static_cast<int>(entries.size()) + cols - 1) / cols;
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cellW, rows * cellH);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int x = static_cast<int>(i % cols) * cellW + 6,
              y = static_cast<int>(i / cols) * cellH + 6;
    const int w = static_cast<int>(cairo_image_surface_get_width(images[i]) * scale);
    const int h = static_cast<int>(cairo_image_surface_get_height(images[i]) * scale);
    // The squares show through where the image is transparent; min trims the last ones to the
    // thumbnail's edge.
    for (int cy = 0; cy < h; cy += 10) {
      for (int cx = 0; cx < w; cx += 10) {
        const bool dark = ((cx / 10) + (cy / 10)) % 2;
        cairo_set_source_rgb(cr, dark ? 0.82 : 0.93, dark ? 0.86 : 0.95, dark ? 0.82 : 0.93);
        cairo_rectangle(cr, x + cx, y + cy, std::min(10, w - cx), std::min(10, h - cy));
        cairo_fill(cr);
      }
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, images[i], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    TextStyle t;
    t.size = 15;
    t.weight = 0;
    DrawText(cr, entries[i].name, x + w / 2.0, y + h + 13, t);
  }
  cairo_destroy(cr);
  // The status is kept so that all surfaces are released before a failed write throws.
  const cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
  cairo_surface_destroy(sheet);
  for (auto* s : images) cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
