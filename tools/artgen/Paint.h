#pragma once
// Small drawing helpers shared by the rig, the props and the balloon pieces: the palette, shapes
// and text through the IPA fonts.
#include <cairo.h>

#include <string>

namespace artgen {

struct Color {
  double r, g, b, a = 1.0;
  Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

constexpr Color Rgb(int r, int g, int b, double a = 1.0) {
  return {r / 255.0, g / 255.0, b / 255.0, a};
}

namespace palette {
inline constexpr Color kOutline = Rgb(74, 47, 39);
inline constexpr Color kBody = Rgb(255, 196, 128);
inline constexpr Color kShade = Rgb(240, 160, 98);
inline constexpr Color kBelly = Rgb(255, 243, 222);
inline constexpr Color kEarInner = Rgb(255, 158, 168);
inline constexpr Color kCheek = Rgb(255, 120, 135, 0.55);
inline constexpr Color kEye = Rgb(48, 30, 26);
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kPaper = Rgb(255, 254, 248);
inline constexpr Color kPaperLine = Rgb(200, 214, 235);
inline constexpr Color kShadow = Rgb(60, 40, 30, 0.18);
inline constexpr Color kSweat = Rgb(120, 190, 255);
inline constexpr Color kBalloonFill = Rgb(255, 255, 255);
inline constexpr Color kBalloonEdge = Rgb(120, 150, 200);
inline constexpr Color kCloudFill = Rgb(250, 252, 255);
inline constexpr Color kCloudEdge = Rgb(160, 175, 205);
}  // namespace palette

inline constexpr const char* kGothic = "IPAGothic";
inline constexpr const char* kMincho = "IPAMincho";

void SetColor(cairo_t* cr, const Color& c);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path, then outlines it; the path is consumed.
void FillStroke(cairo_t* cr, const Color& fill, const Color& line, double width);

struct TextStyle {
  const char* font = kGothic;
  double size = 40;
  Color fill = palette::kOutline;
  Color outline = palette::kWhite;
  double outlineWidth = 0;  // 0 = no outline
  double weight = 1.5;      // extra stroke in the fill colour, for a bolder face
};
// Draws `utf8` centred on (cx, cy), scaled by `scale` around that centre.
void DrawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style,
              double scale = 1.0);
// Width of the text in the style's font at scale 1.
double TextWidth(cairo_t* cr, const std::string& utf8, const TextStyle& style);

// Pseudo-random but fixed numbers for scattered details (sparkles, debris, soot).
double Hash01(int a, int b);

}  // namespace artgen
