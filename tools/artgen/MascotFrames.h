#pragma once
// Every mascot frame (609 x 421): family name and number to a drawing of the Mobbit.
#include <cairo.h>

#include <string>

namespace artgen {

// Throws std::invalid_argument for a family the generator does not know.
void DrawMascotFrame(cairo_t* cr, const std::string& family, int number);

}  // namespace artgen
