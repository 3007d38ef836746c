#pragma once
// Comic effects around the character: marks, sparkles, sweat, sleep marks, dust and smoke puffs,
// speed lines and the explosion burst. All take frame (or local) coordinates as the caller sets.
#include <cairo.h>

#include <string>

#include "Paint.h"

namespace artgen {

void DrawSparkle(cairo_t* cr, double x, double y, double r, const Color& fill = Rgb(255, 214, 64));
// "!" or "?" as a bold comic mark.
void DrawMark(cairo_t* cr, const std::string& mark, double x, double y, double size,
              double angle = 0, const Color& fill = Rgb(235, 70, 60));
void DrawSweat(cairo_t* cr, double x, double y, double size);
void DrawSleepMark(cairo_t* cr, double x, double y, double size, double alpha = 1.0);
void DrawNote(cairo_t* cr, double x, double y, double size, double angle);
// A cluster of round puffs (dust, smoke, cloud); `seed` varies the shape.
void DrawPuffs(cairo_t* cr, double x, double y, double radius, int count, int seed,
               const Color& fill, const Color& line, double lineWidth = 5);
void DrawSpeedLines(cairo_t* cr, double x, double y, double length, double spread, int count,
                    int seed, double angle = 0);
// A jagged comic explosion star.
void DrawBurst(cairo_t* cr, double x, double y, double r, int seed, const Color& outer,
               const Color& inner);
// Short strokes that say "shaking".
void DrawShakeMarks(cairo_t* cr, double x, double y, double size, bool right);
// Drawn in a circle of sparkles around a point, rotated by `phase`.
void DrawSparkleRing(cairo_t* cr, double x, double y, double r, int count, double phase,
                     double size);

}  // namespace artgen
