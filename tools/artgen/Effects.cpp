/*
 * Draws comic marks from cairo paths, outlined text and hashed scatter. Closed shapes go through
 * FillStroke, while letter marks fill in a TextStyle and go through DrawText, with outline and
 * weight as fractions of the size so they grow together. Scatter comes from Hash01 on a seed and
 * an index, so the same arguments give the same picture. Nothing is kept between calls, but
 * callers should arrive with an empty path, because several functions append to the current one.
 */
#include "Effects.h"

#include <cmath>

namespace artgen {

using namespace palette;

void DrawSparkle(cairo_t* cr, double x, double y, double r, const Color& fill) {
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 - M_PI / 2;
    // Points sit 45 degrees apart from the top, and every second one is pulled in to 0.32 r, which
    // makes a four-pointed star.
    const double rr = i % 2 == 0 ? r : r * 0.32;
    const double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
    if (i == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
  FillStroke(cr, fill, kOutline, std::fmax(2.0, r * 0.14));
}

void DrawMark(cairo_t* cr, const std::string& mark, double x, double y, double size, double angle,
              const Color& fill) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  TextStyle style;
  style.font = kGothic;
  style.size = size;
  style.fill = fill;
  style.outline = kOutline;
  // DrawText covers part of this outline with the weight stroke, so half of outlineWidth stays
  // visible: 8 units at size 100.
  style.outlineWidth = size * 0.16;
  style.weight = size * 0.06;
  DrawText(cr, mark, 0, 0, style);
  cairo_restore(cr);
}

void DrawSweat(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - s);
  cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.62, y + s * 0.05, x + s * 0.6,
                 y + s * 0.4);
  // The arc starts where the curve ended, at x + 0.6s, and runs through the bottom at y + s, so no
  // joining line appears.
  cairo_arc(cr, x, y + s * 0.4, s * 0.6, 0, M_PI);
  cairo_curve_to(cr, x - s * 0.62, y + s * 0.05, x - s * 0.2, y - s * 0.4, x, y - s);
  cairo_close_path(cr);
  FillStroke(cr, kSweat, Rgb(40, 90, 160), std::fmax(2.0, s * 0.12));
  EllipsePath(cr, x - s * 0.22, y + s * 0.3, s * 0.14, s * 0.22);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

void DrawSleepMark(cairo_t* cr, double x, double y, double size, double alpha) {
  TextStyle style;
  style.font = kGothic;
  style.size = size;
  style.fill = Rgb(90, 130, 220, alpha);
  style.outline = Rgb(255, 255, 255, alpha);
  style.outlineWidth = size * 0.18;
  style.weight = size * 0.05;
  DrawText(cr, "Z", x, y, style);
}

void DrawNote(cairo_t* cr, double x, double y, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  TextStyle style;
  style.font = kGothic;
  style.size = size;
  style.fill = Rgb(230, 90, 140);
  style.outline = kWhite;
  style.outlineWidth = size * 0.15;
  style.weight = size * 0.04;
  DrawText(cr, "♪", 0, 0, style);
  cairo_restore(cr);
}

void DrawPuffs(cairo_t* cr, double x, double y, double radius, int count, int seed,
               const Color& fill, const Color& line, double lineWidth) {
  // Outlines first, then fills, so the cluster reads as one cloud with a single outer edge.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      // Both passes hash the same seed and indices, so the fills land exactly on the outlines. The
      // offsets 50 and 100 keep angle, distance and size independent for up to 50 puffs.
      const double a = 2 * M_PI * i / count + Hash01(seed, i) * 0.8;
      const double d = radius * (0.35 + 0.3 * Hash01(seed, i + 50));
      const double r = radius * (0.42 + 0.22 * Hash01(seed, i + 100));
      EllipsePath(cr, x + std::cos(a) * d, y + std::sin(a) * d * 0.7, r, r * 0.9);
    }
    EllipsePath(cr, x, y, radius * 0.6, radius * 0.55);
    if (pass == 0) {
      SetColor(cr, line);
      // Doubled because the second pass covers the inner half of the stroke, leaving lineWidth
      // outside the cloud.
      cairo_set_line_width(cr, lineWidth * 2);
      cairo_stroke(cr);
    } else {
      SetColor(cr, fill);
      cairo_fill(cr);
    }
  }
}

void DrawSpeedLines(cairo_t* cr, double x, double y, double length, double spread, int count,
                    int seed, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kOutline.WithAlpha(0.6));
  cairo_set_line_width(cr, 4);
  for (int i = 0; i < count; ++i) {
    // Rows are centred on zero: count 5 with spread 80 gives -40, -20, 0, 20, 40. The fmax keeps a
    // single line at 0 instead of dividing by zero.
    const double yy = (i - (count - 1) / 2.0) * spread / std::fmax(1, count - 1);
    const double l = length * (0.5 + 0.5 * Hash01(seed, i));
    const double x0 = length * 0.3 * Hash01(seed, i + 9);
    cairo_move_to(cr, x0, yy);
    cairo_line_to(cr, x0 + l, yy);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawBurst(cairo_t* cr, double x, double y, double r, int seed, const Color& outer,
               const Color& inner) {
  for (int layer = 0; layer < 2; ++layer) {
    const double rr = layer == 0 ? r : r * 0.58;
    const int spikes = 14;
    cairo_new_path(cr);
    for (int i = 0; i < spikes * 2; ++i) {
      const double a = i * M_PI / spikes + Hash01(seed, layer) * 0.5;
      // Even points are tips between 0.75 and 1.0 of the layer's radius and odd ones are valleys
      // at 0.55, so the tips are uneven while the core stays regular.
      const double k = i % 2 == 0 ? 1.0 - 0.25 * Hash01(seed, i + 20 * layer) : 0.55;
      const double px = x + std::cos(a) * rr * k, py = y + std::sin(a) * rr * k * 0.85;
      if (i == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
    cairo_close_path(cr);
    FillStroke(cr, layer == 0 ? outer : inner, kOutline, 6);
  }
}

void DrawShakeMarks(cairo_t* cr, double x, double y, double size, bool right) {
  // There is no save and restore here, so the round cap, colour and width stay set on the caller's
  // context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 4);
  const double d = right ? 1 : -1;
  for (int i = 0; i < 3; ++i) {
    const double yy = y + (i - 1) * size * 0.45;
    cairo_move_to(cr, x, yy);
    cairo_curve_to(cr, x + d * size * 0.3, yy - size * 0.15, x + d * size * 0.4, yy + size * 0.15,
                   x + d * size * 0.7, yy);
  }
  cairo_stroke(cr);
}

void DrawSparkleRing(cairo_t* cr, double x, double y, double r, int count, double phase,
                     double size) {
  for (int i = 0; i < count; ++i) {
    const double a = phase + 2 * M_PI * i / count;
    // The 0.7 flattens the ring, and phase moves sparkles along that ellipse without tilting it.
    // With an odd count two full-size sparkles end up as neighbours: indices 0 and 4 of 5.
    DrawSparkle(cr, x + std::cos(a) * r, y + std::sin(a) * r * 0.7, size * (i % 2 ? 0.7 : 1.0));
  }
}

}  // namespace artgen
