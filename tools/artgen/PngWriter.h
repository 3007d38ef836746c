#pragma once
// Turns a drawn cairo surface into the stored PNG bytes: an 8-bit palette with transparency
// (libimagequant picks the palette) or plain 8-bit RGBA. Same input, same bytes.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace artgen {

std::vector<std::uint8_t> EncodePalettePng(cairo_surface_t* surface);
std::vector<std::uint8_t> EncodeRgbaPng(cairo_surface_t* surface);

}  // namespace artgen
