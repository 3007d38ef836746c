#pragma once
// The balloon and cloud pieces, their opening and vanishing frames, and the buttons.
#include <cairo.h>

#include <string>

namespace artgen {

// Draws the image `family` + `number` (0 for a single picture) filling a w x h surface. Throws
// std::invalid_argument for a name it does not know.
void DrawPiece(cairo_t* cr, const std::string& family, int number, int w, int h);

}  // namespace artgen
