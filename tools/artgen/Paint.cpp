/*
 * Wraps cairo for the other drawing code: path builders append shapes, FillStroke and DrawText
 * paint them, and Hash01 supplies repeatable scatter. Colour and line settings made by SetColor
 * and FillStroke stay on the context, whereas the text functions restore it.
 */
#include "Paint.h"

#include <cmath>
#include <cstdint>

namespace artgen {

void SetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the cairo context into an error state that stops later drawing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Restoring keeps the path but drops the scale, so a later stroke has an even width.
  cairo_restore(cr);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side; larger values give a pill.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillStroke(cairo_t* cr, const Color& fill, const Color& line, double width) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

namespace {
void SelectFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, style.font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}
}  // namespace

double TextWidth(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  cairo_restore(cr);
  return ext.x_advance;
}

void DrawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style,
              double scale) {
  if (scale <= 0.01) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  SelectFont(cr, style);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  // Centres by advance across and by ink box down: bearing -30 and height 32 put the baseline at
  // 14, with ink from -16 to 16.
  cairo_move_to(cr, -ext.x_advance / 2, -(ext.y_bearing + ext.height / 2));
  cairo_text_path(cr, utf8.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (style.outlineWidth > 0) {
    SetColor(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth + style.weight);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, style.fill);
  if (style.weight > 0) {
    cairo_set_line_width(cr, style.weight);
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// Unsigned arithmetic wraps, and the low 24 bits over 2^24 give a value from 0 up to but excluding
// 1. Swapping a and b generally changes the result.
double Hash01(int a, int b) {
  std::uint32_t h =
      static_cast<std::uint32_t>(a) * 0x9E3779B1u ^ static_cast<std::uint32_t>(b) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

}  // namespace artgen
