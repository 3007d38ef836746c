/*
 * Draws a sheet of paper in the rig's local frame, and the words printed on it. DrawSheet moves
 * the origin to the sheet's centre, paints the paper and, when the front shows, calls the sheet's
 * content callback with its width and height. DrawWord expects that same centred origin, so it can
 * be called from such a callback. WordFor picks text, style and decoration by family, but the font
 * size stays provisional until DrawWord fits it. HoldSheet works from the same Sheet fields as
 * DrawSheet, so give both the same values, and call it before the pose is drawn.
 */
#include "Sheet.h"

#include <cmath>

#include "Effects.h"

namespace artgen {

using namespace palette;

Sheet HeldSheet() { return Sheet{}; }

void DrawSheet(cairo_t* cr, const Sheet& s) {
  cairo_save(cr);
  cairo_translate(cr, s.cx, s.cy);
  cairo_rotate(cr, s.angle);
  // A scale of zero would make cairo's matrix singular and put the context into an error state, so
  // an edge-on sheet keeps a sliver of width. The floor is positive, so a flip of -0.03 also
  // becomes 0.04 and counts as the front.
  const double fx = std::fabs(s.flip) < 0.04 ? 0.04 : s.flip;
  // The absolute value keeps the drawing from being mirrored; the sign of fx only decides whether
  // front or back is painted.
  cairo_scale(cr, std::fabs(fx), 1);
  const double w = s.w, h = s.h;
  // A soft drop shadow under the paper.
  RoundedRectPath(cr, -w / 2 + 6, -h / 2 + 7, w, h, 8);
  SetColor(cr, Rgb(60, 40, 30, 0.16));
  cairo_fill(cr);
  RoundedRectPath(cr, -w / 2, -h / 2, w, h, 8);
  const bool front = fx > 0;
  // The horizontal scale squeezes the pen too, so the width grows as the sheet turns: 4.5 at flip
  // 1, 9 at flip 0.5. The floor of 0.3 stops it at 15, or a nearly edge-on sheet would be all
  // outline.
  FillStroke(cr, front ? kPaper : Rgb(236, 238, 244), kOutline,
             5 / std::fmax(0.3, std::fabs(fx)) * 0.9);
  if (front) {
    // A coloured header stripe, as on a news slip.
    cairo_save(cr);
    // Clipping to the paper's shape rounds the ends of the square-cornered stripe.
    RoundedRectPath(cr, -w / 2, -h / 2, w, h, 8);
    cairo_clip(cr);
    cairo_rectangle(cr, -w / 2, -h / 2, w, 10);
    SetColor(cr, Rgb(120, 170, 235));
    cairo_fill(cr);
    cairo_restore(cr);
    if (s.ruled) {
      SetColor(cr, kPaperLine);
      cairo_set_line_width(cr, 3);
      for (int i = 1; i <= 3; ++i) {
        // The lines divide the space below the stripe into quarters. With h = 112 they fall at
        // -20.5, 5 and 30.5.
        const double y = -h / 2 + 10 + i * (h - 10) / 4.0;
        cairo_move_to(cr, -w / 2 + 18, y);
        cairo_line_to(cr, w / 2 - 18, y);
      }
      cairo_stroke(cr);
    }
    if (s.content) {
      cairo_save(cr);
      // The inset keeps the content off the outline, and the save and restore around it undo the
      // clip and whatever state the callback changes.
      RoundedRectPath(cr, -w / 2 + 3, -h / 2 + 3, w - 6, h - 6, 6);
      cairo_clip(cr);
      s.content(cr, w, h);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
}

// Hands are stored relative to their shoulders, so this finds two points on the sheet's sides in
// the local frame and subtracts the shoulders from them. It reads squash and turn, so set those
// first; squash must be above zero. Only handL and handR change.
void HoldSheet(Pose& pose, const Sheet& s) {
  const double w = 1.0 / std::sqrt(pose.squash);
  const double c = std::cos(s.angle), sn = std::sin(s.angle);
  auto corner = [&](double dx, double dy) {
    return Vec{s.cx + c * dx - sn * dy, s.cy + sn * dx + c * dy};
  };
  // The hands follow the turning sheet: at flip 0.5 a sheet 230 wide has a half width of 57.5.
  // With the default sheet and pose, the left grip is (-125, -65.44) and the shoulder (-88.8,
  // -96), so handL becomes (-36.2, 30.56).
  const double half = s.w / 2 * std::fabs(s.flip);
  const Vec l = corner(-half + 2, -s.h * 0.12);
  const Vec r = corner(half - 2, -s.h * 0.12);
  const Vec sl{kShoulderL.x * w + pose.turn * 8, kShoulderL.y * pose.squash};
  const Vec sr{kShoulderR.x * w + pose.turn * 8, kShoulderR.y * pose.squash};
  pose.handL = {l.x - sl.x, l.y - sl.y};
  pose.handR = {r.x - sr.x, r.y - sr.y};
}

namespace {
// The size of 80 is only the reference at which DrawWord measures the text before it sets the
// fitted size.
TextStyle Style(const char* font, Color fill, Color outline, double outlineWidth,
                double weight = 2) {
  TextStyle t;
  t.font = font;
  t.size = 80;
  t.fill = fill;
  t.outline = outline;
  t.outlineWidth = outlineWidth;
  t.weight = weight;
  return t;
}
}  // namespace

// The family must match exactly, and the printed text may differ from it, as where an exclamation
// mark is added.
Word WordFor(const std::string& family) {
  using D = Word::Decor;
  const Color dark = kOutline;
  if (family == "おしらせ")
    return {"おしらせ", Style(kGothic, Rgb(240, 100, 50), Rgb(255, 220, 160), 8), D::Stars};
  if (family == "つどえ")
    return {"つどえ！", Style(kGothic, Rgb(150, 70, 200), Rgb(230, 205, 250), 8), D::Stars};
  if (family == "告知")
    return {"告知", Style(kMincho, Rgb(200, 30, 45), Rgb(255, 215, 205), 8, 3), D::None};
  if (family == "迫る")
    return {"迫る", Style(kGothic, Rgb(170, 20, 40), Rgb(255, 200, 120), 8, 3), D::Speed};
  if (family == "発売") return {"発売", Style(kGothic, Rgb(235, 150, 0), dark, 7, 3), D::Stars};
  if (family == "来る")
    return {"来る！", Style(kGothic, Rgb(230, 40, 120), Rgb(255, 240, 120), 9, 3), D::Glow};
  if (family == "SALL")
    return {"SALL", Style(kGothic, Rgb(255, 255, 255), Rgb(220, 30, 40), 12, 3), D::Tag};
  if (family == "NEWS")
    return {"NEWS", Style(kGothic, Rgb(30, 90, 200), Rgb(200, 225, 255), 8, 3), D::None};
  if (family == "EVENT")
    return {"EVENT", Style(kGothic, Rgb(30, 160, 90), Rgb(205, 245, 215), 8, 3), D::Stars};
  if (family == "ツイート")
    return {"ツイート", Style(kGothic, Rgb(30, 160, 230), Rgb(215, 240, 255), 8), D::Bubble};
  if (family == "つぶやき")
    return {"つぶやき", Style(kGothic, Rgb(20, 140, 160), Rgb(210, 245, 245), 8), D::Bubble};
  if (family == "こくち")
    return {"こくち", Style(kGothic, Rgb(240, 120, 150), Rgb(255, 225, 235), 8), D::None};
  if (family == "ペイント")
    return {"ペイント", Style(kGothic, Rgb(60, 150, 80), Rgb(215, 240, 215), 8), D::None};
  if (family == "イベント")
    return {"イベント", Style(kGothic, Rgb(225, 70, 30), kWhite, 9, 3), D::Brush};
  if (family == "酷血")
    return {"酷血", Style(kMincho, Rgb(150, 0, 20), Rgb(60, 0, 0), 3, 3), D::Drips};
  if (family == "酷恥")
    return {"酷恥", Style(kMincho, Rgb(220, 70, 150), Rgb(255, 215, 235), 8, 3), D::None};
  if (family == "!") return {"！", Style(kGothic, Rgb(250, 150, 20), dark, 7, 3), D::Stars};
  // A family without an entry is no error: it gets the 告知 lettering, with stars in place of no
  // decoration.
  return {"告知", Style(kMincho, Rgb(200, 30, 45), Rgb(255, 215, 205), 8, 3), D::Stars};
}

void DrawWord(cairo_t* cr, const Word& word, double w, double h, double scale) {
  // This also keeps the cairo_scale calls below from getting a zero factor, which would break the
  // context.
  if (scale <= 0.01) return;
  TextStyle style = word.style;
  const double maxW = w - 30, maxH = (h - 14) * 0.72;
  const double at80 = TextWidth(cr, word.text, style);
  // Text width is taken to grow in step with the font size. On a 230 by 112 sheet the limits are
  // 200 wide and 70.56 high: a word measuring 320 at size 80 gets size 50, while one measuring 160
  // would get 100 and is held to 70.56. The lower bound of 1 avoids a division by zero for empty
  // text.
  style.size = std::fmin(maxH, 80 * maxW / std::fmax(1, at80));
  const double cy = 6;
  using D = Word::Decor;
  if (word.decor == D::Tag) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    RoundedRectPath(cr, -w * 0.42, cy - h * 0.3, w * 0.84, h * 0.6, 10);
    FillStroke(cr, Rgb(255, 220, 60), kOutline, 4);
    cairo_restore(cr);
  }
  if (word.decor == D::Speed) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    DrawSpeedLines(cr, -w / 2 + 8, cy, 40, h * 0.55, 5, 3);
    cairo_restore(cr);
  }
  if (word.decor == D::Glow) {
    cairo_save(cr);
    // The scale goes into the radius here instead of the matrix. The paint covers the whole clip,
    // but beyond the outer circle the gradient keeps its last stop, which is fully transparent.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, cy, 4, 0, cy, w * 0.48 * scale);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.4, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.4, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
  }
  if (word.decor == D::Brush) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // Wet paint under the letters, with drips.
    SetColor(cr, Rgb(255, 220, 120));
    RoundedRectPath(cr, -w * 0.44, cy - h * 0.26, w * 0.88, h * 0.52, 20);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
      const double x = -w * 0.38 + i * w * 0.19;
      RoundedRectPath(cr, x, cy + h * 0.1, 9, h * (0.22 + 0.12 * Hash01(i, 7)), 4.5);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  if (word.decor == D::Stars) {
    // Confetti around the word, scattered the same way every time.
    static const Color kConfetti[] = {Rgb(255, 120, 120), Rgb(110, 190, 255), Rgb(255, 205, 60),
                                      Rgb(120, 210, 140), Rgb(200, 140, 240)};
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    for (int i = 0; i < 10; ++i) {
      // Each piece has its own slot of 36 degrees on an ellipse, and the hash shifts it within the
      // ring so that the spacing looks uneven.
      const double a = i * 2 * M_PI / 10 + Hash01(i, 11) * 0.5;
      const double x = std::cos(a) * w * 0.43, y = cy + std::sin(a) * h * 0.36;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, Hash01(i, 12) * M_PI);
      cairo_rectangle(cr, -6, -3, 12, 6);
      SetColor(cr, kConfetti[i % 5]);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  // Decorations drawn above this call lie under the letters, and the drips and bubbles below lie
  // over them. The scale is passed on because each block has restored its own matrix.
  DrawText(cr, word.text, 0, cy, style, scale);
  if (word.decor == D::Drips) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    SetColor(cr, Rgb(150, 0, 20));
    for (int i = 0; i < 6; ++i) {
      const double x = -w * 0.33 + i * w * 0.13 + 8 * Hash01(i, 3);
      const double len = h * (0.12 + 0.2 * Hash01(i, 4));
      RoundedRectPath(cr, x - 3, cy + h * 0.18, 6, len, 3);
      cairo_fill(cr);
      // A drop hangs at the lower end of each drip, centred on the same x.
      EllipsePath(cr, x, cy + h * 0.18 + len, 5.5, 6.5);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  if (word.decor == D::Bubble) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    EllipsePath(cr, -w * 0.3, -h * 0.27, 16, 11);
    FillStroke(cr, Rgb(215, 240, 255), word.style.fill, 3);
    EllipsePath(cr, -w * 0.24, -h * 0.13, 5, 4);
    FillStroke(cr, Rgb(215, 240, 255), word.style.fill, 2.5);
    cairo_restore(cr);
  }
}

}  // namespace artgen
