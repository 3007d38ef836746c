#pragma once
// The printed sheet the Mobbit brings out, and the words printed on it.
#include <cairo.h>

#include <functional>
#include <string>

#include "Paint.h"
#include "Rig.h"

namespace artgen {

struct Sheet {
  double cx = -12, cy = -52;  // centre in the rig's local frame
  double w = 230, h = 112;
  double angle = 0;
  double flip = 1;  // horizontal scale: 1 front, 0 edge on, negative shows the back
  // Drawn centred on the sheet, in its own coordinates, when the front shows.
  std::function<void(cairo_t*, double w, double h)> content;
  bool ruled = false;  // faint lines of a blank sheet
};

// The usual place of a sheet held up in front of the body.
Sheet HeldSheet();
void DrawSheet(cairo_t* cr, const Sheet& sheet);
// Puts the hands on the sheet's sides.
void HoldSheet(Pose& pose, const Sheet& sheet);

// How a word looks on the sheet.
struct Word {
  std::string text;
  TextStyle style;
  enum class Decor { None, Drips, Speed, Glow, Brush, Bubble, Tag, Stars } decor = Decor::None;
};
// The word a family's sheet shows ("おしらせ", "告知", ...), and the corrected words of the jokes.
Word WordFor(const std::string& family);
// Draws the word scaled by `scale`, fitted to the sheet.
void DrawWord(cairo_t* cr, const Word& word, double w, double h, double scale);

}  // namespace artgen
