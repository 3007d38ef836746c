/*
 * Draws balloon pieces, cloud pieces, their animation frames and the buttons, picked by name in
 * DrawPiece. The speech balloon and the cloud each exist as top, middle and bottom pieces that
 * share fixed side positions, so they line up when stacked whatever their heights. The cut edges
 * carry no visible outline, either because it falls off the surface or because it is painted over.
 * Only the two animated families use the frame number. Drawing expects an empty path and pixel
 * coordinates with the origin at the top left.
 */
#include "Pieces.h"

#include <cmath>
#include <stdexcept>

#include "Effects.h"
#include "Paint.h"

namespace artgen {
namespace {

using namespace palette;

// Outline width shared by balloon and cloud. Strokes are centred on the path, so 2.5 of it falls
// outside the shape.
constexpr double kEdge = 5;

// A speech balloon whose tail points right, towards the Mobbit.
void BalloonPath(cairo_t* cr, double x, double y, double w, double h, double r, double tailX,
                 double tailY) {
  // Runs clockwise from the top left. Three corners are arcs of radius r; the lower right one is
  // replaced by the tail, which is why the right side stops 1.4 r above the bottom.
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - r * 1.4);
  // The tail leaves the lower right side and comes back on the bottom edge.
  cairo_curve_to(cr, x + w + 4, y + h - r * 0.6, tailX - 20, tailY - 6, tailX, tailY);
  // Comes back from the tip to the bottom edge 1.3 r short of the right side, so the tail is broad
  // at its root and narrows to a point.
  cairo_curve_to(cr, tailX - 40, tailY - 4, x + w - r * 0.8, y + h + 2, x + w - r * 1.3, y + h);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Paints and consumes the current path. On an open path cairo closes the shape for the fill but
// strokes just the drawn segments, which is what lets the stacked pieces leave a side without a
// line.
void FillBalloon(cairo_t* cr, double alpha) {
  cairo_save(cr);
  SetColor(cr, kBalloonFill.WithAlpha(alpha));
  cairo_fill_preserve(cr);
  SetColor(cr, kBalloonEdge.WithAlpha(alpha));
  cairo_set_line_width(cr, kEdge);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void WholeBalloon(cairo_t* cr, int w, int h, double alpha) {
  // The body spans 6 to w - 46 across and 6 to h - 34 down; the remaining margin holds the tail,
  // whose tip is at (w - 6, h - 8).
  BalloonPath(cr, 6, 6, w - 52, h - 40, 44, w - 6, h - 8);
  FillBalloon(cr, alpha);
}

// Speech balloon pieces: sides at x 6 and 446 in all three, so they stack into one balloon.
constexpr double kSideL = 6, kSideR = 446, kRadius = 40;

void BalloonTop(cairo_t* cr, int h) {
  cairo_new_path(cr);
  // Starts and ends 10 below the surface and stays open there, so the sides run cleanly off the
  // cut edge with no line across it.
  cairo_move_to(cr, kSideL, h + 10);
  cairo_line_to(cr, kSideL, 6 + kRadius);
  cairo_arc(cr, kSideL + kRadius, 6 + kRadius, kRadius, M_PI, 3 * M_PI / 2);
  cairo_line_to(cr, kSideR - kRadius, 6);
  cairo_arc(cr, kSideR - kRadius, 6 + kRadius, kRadius, -M_PI / 2, 0);
  cairo_line_to(cr, kSideR, h + 10);
  FillBalloon(cr, 1);
}

void BalloonMiddle(cairo_t* cr, int h) {
  cairo_new_path(cr);
  // The path is open at the top, and its bottom line lies 10 below the surface, beyond the reach
  // of a stroke 5 wide. Only the two sides show.
  cairo_move_to(cr, kSideL, -10);
  cairo_line_to(cr, kSideL, h + 10);
  cairo_line_to(cr, kSideR, h + 10);
  cairo_line_to(cr, kSideR, -10);
  FillBalloon(cr, 1);
}

void BalloonBottom(cairo_t* cr, int w, int h) {
  const double bottom = h - 22;
  cairo_new_path(cr);
  cairo_move_to(cr, kSideL, -10);
  cairo_line_to(cr, kSideL, bottom - kRadius);
  // The path goes down the left side here, so the corner has to turn the other way. A plain
  // cairo_arc from pi to pi/2 would sweep three quarters of a circle.
  cairo_arc_negative(cr, kSideL + kRadius, bottom - kRadius, kRadius, M_PI, M_PI / 2);
  cairo_line_to(cr, kSideR - 90, bottom);
  // The tail, pointing right and down at the Mobbit.
  cairo_curve_to(cr, kSideR - 40, bottom + 2, w - 40, h - 10, w - 4, h - 4);
  // Ends on the right side at kRadius above the bottom, so the tail takes the place of that
  // corner.
  cairo_curve_to(cr, w - 30, bottom - 10, kSideR + 4, bottom - 20, kSideR, bottom - kRadius);
  cairo_line_to(cr, kSideR, -10);
  FillBalloon(cr, 1);
}

// Cloud pieces: the sides bulge out in puffs between x 4 and 26 on the left, mirrored right.
constexpr double kCloudL = 22, kCloudR = 498;

// Appends bumps from the current point, which must already be (x, y0). Both control points lie 22
// out, and a cubic reaches three quarters of that, so a bump sticks out 16.5. dir is -1 for left
// and 1 for right.
void CloudSide(cairo_t* cr, double x, double y0, double y1, double dir, int bumps) {
  const double step = (y1 - y0) / bumps;
  for (int i = 0; i < bumps; ++i) {
    const double a = y0 + i * step, b = a + step;
    cairo_curve_to(cr, x + dir * 22, a + step * 0.05, x + dir * 22, b - step * 0.05, x, b);
  }
}

void CloudEdgeStyle(cairo_t* cr) {
  SetColor(cr, kCloudFill);
  cairo_fill_preserve(cr);
  SetColor(cr, kCloudEdge);
  cairo_set_line_width(cr, kEdge);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void CloudMiddle(cairo_t* cr, int h) {
  // Works in two rounds, since filling needs one closed outline while stroking that outline would
  // also draw the cut edges.
  cairo_new_path(cr);
  cairo_move_to(cr, kCloudL, 0);
  CloudSide(cr, kCloudL, 0, h, -1, 2);
  cairo_line_to(cr, kCloudR, h);
  // Right side upwards.
  const double step = h / 2.0;
  // Same bumps as CloudSide makes with dir 1, but taken from bottom to top so that the outline
  // continues round as a loop.
  for (int i = 0; i < 2; ++i) {
    const double a = h - i * step, b = a - step;
    cairo_curve_to(cr, kCloudR + 22, a - step * 0.05, kCloudR + 22, b + step * 0.05, kCloudR, b);
  }
  cairo_close_path(cr);
  // Fill, then draw only the puffy sides: the cut edges join the next piece.
  SetColor(cr, kCloudFill);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, kCloudL, 0);
  CloudSide(cr, kCloudL, 0, h, -1, 2);
  // Starts a separate subpath, so no line is drawn across the piece between the two sides.
  cairo_move_to(cr, kCloudR, 0);
  CloudSide(cr, kCloudR, 0, h, 1, 2);
  SetColor(cr, kCloudEdge);
  cairo_set_line_width(cr, kEdge);
  cairo_stroke(cr);
}

// Top (or, mirrored, bottom) of the cloud: a row of puffs over a straight cut.
void CloudCap(cairo_t* cr, int w, int h, bool top) {
  // Horizontal positions come from kCloudL and kCloudR, not from the surface width, to match
  // CloudMiddle.
  cairo_save(cr);
  if (!top) {
    // Maps y to h - y, so the cut edge at h lands on 0 and the puffs point down. Everything below
    // can then be written for the top piece alone.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  const double base = h;  // the cut edge that joins the middle
  const double edge = 12;
  cairo_new_path(cr);
  cairo_move_to(cr, kCloudL, base + 2);
  cairo_curve_to(cr, kCloudL - 20, base - 10, kCloudL - 16, edge + 26, kCloudL + 22, edge + 16);
  const int puffs = 7;
  const double span = (kCloudR - 22) - (kCloudL + 22);
  for (int i = 0; i < puffs; ++i) {
    const double a = kCloudL + 22 + span * i / puffs, b = a + span / puffs;
    // The lift is 8 to 14, which puts puff tops between about y 10 and 5.5. The second hash
    // argument gives top and bottom different rows.
    const double lift = 8 + 6 * Hash01(i, top ? 1 : 2);
    cairo_curve_to(cr, a + 4, edge - lift, b - 4, edge - lift, b, edge + 16);
  }
  cairo_curve_to(cr, kCloudR + 16, edge + 26, kCloudR + 20, base - 10, kCloudR, base + 2);
  cairo_close_path(cr);
  CloudEdgeStyle(cr);
  // Cover the cut edge's outline so the piece joins the middle seamlessly.
  cairo_rectangle(cr, kCloudL + 2, base - 3, kCloudR - kCloudL - 4, 8);
  SetColor(cr, kCloudFill);
  cairo_fill(cr);
  cairo_restore(cr);
  (void)w;
}

void CloudFrame(cairo_t* cr, int n, int w, int h) {
  // 01–03 the cloud gathers from the Mobbit's side; 04–07 it breaks up and fades.
  struct Puff {
    double x, y, r;
  };
  const double cx = w * 0.48, cy = h * 0.5;
  const Color fill = kCloudFill, edge = kCloudEdge;
  if (n <= 3) {
    // Grows 1/3, 2/3, 1. With w 500 the centre moves through about 353 and 297 to 240, while the
    // radius goes 50, 80, 130, so most of the growth comes late.
    const double grow = n / 3.0;
    const double x = w - 90 - (w - 90 - cx) * grow;
    DrawPuffs(cr, x, cy + 20 * (1 - grow), 40 + 90 * grow * grow, 5 + n * 2, 200 + n, fill, edge,
              4);
    // Leaves 3, 2, then 1 trail puffs; the smallest, nearest the corner, goes first. n must be at
    // least 1, as the loop runs 4 - n times over three entries.
    for (int i = 0; i < 3 - (n - 1); ++i) {
      const Puff trail[] = {
          {w - 60.0, h - 50.0, 22}, {w - 30.0, h - 28.0, 14}, {w - 12.0, h - 14.0, 8}};
      EllipsePath(cr, trail[i].x, trail[i].y, trail[i].r, trail[i].r * 0.85);
      FillStroke(cr, fill, edge, 4);
    }
    return;
  }
  const int k = n - 4;  // 0..3
  // Frames 4 to 7 get alpha 1, 0.76, 0.52 and 0.28 while spread grows from 60 to 225 and the base
  // radius shrinks from 70 to 28.
  const double alpha = 1.0 - k * 0.24;
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + 0.4;
    const double spread = 60 + k * 55;
    const double r = (70 - k * 14) * (0.7 + 0.3 * Hash01(i, n));
    // The seed 300 + i leaves out n, so a cluster keeps its arrangement of puffs from frame to
    // frame as it drifts and shrinks.
    DrawPuffs(cr, cx + std::cos(a) * spread * 1.6, cy + std::sin(a) * spread * 0.6, r, 5, 300 + i,
              fill.WithAlpha(alpha), edge.WithAlpha(alpha), 4);
  }
}

void VanishingBalloon(cairo_t* cr, int n, int w, int h) {
  if (n == 1) {
    WholeBalloon(cr, w, h, 1);
    return;
  }
  if (n == 2) {
    cairo_save(cr);
    // Moving the centre to the origin and back makes the balloon swell by 3 percent evenly around
    // the middle of the surface.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 1.03, 1.03);
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    WholeBalloon(cr, w, h, 0.8);
    cairo_restore(cr);
    SetColor(cr, kBalloonEdge.WithAlpha(0.7));
    cairo_set_line_width(cr, 4);
    // Six short cracks, each reaching at most 15 along either axis. They are collected into one
    // path and stroked once, so crossings do not darken at alpha 0.7.
    for (int i = 0; i < 6; ++i) {
      const double x = 60 + (w - 160) * Hash01(i, 5), y = 50 + (h - 140) * Hash01(i, 6);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 30 * (Hash01(i, 7) - 0.5), y + 30 * (Hash01(i, 8) - 0.5));
    }
    cairo_stroke(cr);
    return;
  }
  // The balloon breaks into soft bubbles that drift outward, shrink and fade; then only sparkles
  // are left.
  const double spread = (n - 2) * 30.0;
  // Zero from frame 5 on, which skips the bubble grid and leaves the sparkles.
  const double alpha = n == 3 ? 0.7 : n == 4 ? 0.4 : 0.0;
  const int cols = 7, rows = 5;
  // The grid covers the same body area as WholeBalloon, without the tail, so the bubbles take over
  // where the balloon was.
  const double bw = (w - 52) / static_cast<double>(cols), bh = (h - 40) / static_cast<double>(rows);
  if (alpha > 0) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // Jitter is at most a fifth of a cell either way. It does not depend on n, so a bubble
        // starts from the same place in frames 3 and 4.
        const double px = 6 + (c + 0.5) * bw + (Hash01(r, c + 40) - 0.5) * bw * 0.4;
        const double py = 6 + (r + 0.5) * bh + (Hash01(r, c + 60) - 0.5) * bh * 0.4;
        // Offset from the centre as a share of the half size, so bubbles near the rim drift almost
        // the full spread and those in the middle hardly move.
        const double dx = (px - w / 2.0) / (w / 2.0), dy = (py - h / 2.0) / (h / 2.0);
        const double size =
            std::fmin(bw, bh) * (0.45 + 0.25 * Hash01(r, c)) * (n == 3 ? 1.0 : 0.55);
        const double x = px + dx * spread, y = py + dy * spread - (n - 2) * 10 * Hash01(c, r);
        EllipsePath(cr, x, y, size, size);
        FillBalloon(cr, alpha);
        EllipsePath(cr, x - size * 0.35, y - size * 0.35, size * 0.18, size * 0.13);
        SetColor(cr, kBalloonEdge.WithAlpha(alpha * 0.6));
        cairo_fill(cr);
      }
    }
  }
  const int sparkles = n == 5 ? 7 : 4;
  for (int i = 0; i < sparkles; ++i) {
    // Hashing with n scatters the sparkles anew in each frame.
    DrawSparkle(cr, 40 + (w - 120) * Hash01(i, n), 40 + (h - 120) * Hash01(i, n + 10),
                n == 5 ? 10 : 14, Rgb(200, 220, 255, n == 5 ? 0.7 : 1.0));
  }
}

// A button that looks pressable: a darker base below, a lit face, a highlight on top.
void RaisedButton(cairo_t* cr, double x, double y, double w, double h, double r, const Color& face,
                  const Color& base) {
  // Layers go from back to front. The face ends at y + h - 9, the base at y + h - 2 and the shadow
  // at y + h, so a lip of 7 shows under the face.
  RoundedRectPath(cr, x + 2, y + 8, w - 4, h - 8, r);
  SetColor(cr, Rgb(40, 40, 60, 0.25));
  cairo_fill(cr);
  RoundedRectPath(cr, x, y + 5, w, h - 7, r);
  FillStroke(cr, base, kOutline, 3.5);
  RoundedRectPath(cr, x, y, w, h - 9, r);
  FillStroke(cr, face, kOutline, 3.5);
  RoundedRectPath(cr, x + 8, y + 5, w - 16, (h - 9) * 0.36, r * 0.6);
  SetColor(cr, Rgb(255, 255, 255, 0.45));
  cairo_fill(cr);
}

void Arrow(cairo_t* cr, double cx, double cy, double size, bool left) {
  const double d = left ? -1 : 1;
  cairo_new_path(cr);
  // The tip is a full size from cx and the back edge half a size, which puts the triangle's centre
  // of mass on cx. Size 22 gives 22 ahead and 11 behind.
  cairo_move_to(cr, cx + d * size, cy);
  cairo_line_to(cr, cx - d * size * 0.5, cy - size * 0.8);
  cairo_line_to(cr, cx - d * size * 0.5, cy + size * 0.8);
  cairo_close_path(cr);
  FillStroke(cr, kWhite, kOutline, 3.5);
}

void ButtonLabel(cairo_t* cr, const char* text, double cx, double cy, double size) {
  TextStyle t;
  t.size = size;
  t.fill = kWhite;
  t.outline = kOutline;
  t.outlineWidth = size * 0.18;
  t.weight = size * 0.04;
  DrawText(cr, text, cx, cy, t);
}

void TweetButton(cairo_t* cr, int w, int h) {
  const double x = 4, y = 4, bw = w - 8, bh = h - 8, r = 26;
  RoundedRectPath(cr, x + 2, y + 8, bw - 4, bh - 8, r);
  SetColor(cr, Rgb(20, 40, 80, 0.28));
  cairo_fill(cr);
  RoundedRectPath(cr, x, y + 5, bw, bh - 7, r);
  FillStroke(cr, Rgb(20, 110, 180), kOutline, 3.5);
  RoundedRectPath(cr, x, y, bw, bh - 9, r);
  // The gradient runs exactly over the height of the face, light at the top. RaisedButton takes a
  // flat face colour, so its layers are repeated here.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + bh - 9);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.47, 0.80, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.11, 0.58, 0.92);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // cairo_set_source holds its own reference, so dropping this one here is enough to avoid a leak.
  cairo_pattern_destroy(g);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  RoundedRectPath(cr, x + 10, y + 6, bw - 20, (bh - 9) * 0.34, r * 0.6);
  SetColor(cr, Rgb(255, 255, 255, 0.35));
  cairo_fill(cr);
  // A small speech bubble as the icon.
  const double ix = x + 30, iy = y + (bh - 9) / 2;
  EllipsePath(cr, ix, iy - 2, 20, 15);
  cairo_move_to(cr, ix - 8, iy + 9);
  cairo_line_to(cr, ix - 16, iy + 20);
  cairo_line_to(cr, ix + 2, iy + 11);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  // Centres the label in the space right of x + 56, clear of the icon, whose ellipse ends at x +
  // 50.
  ButtonLabel(cr, "ツイート", x + 56 + (bw - 56) / 2, iy, 24);
}

}  // namespace

void DrawPiece(cairo_t* cr, const std::string& family, int n, int w, int h) {
  if (family == "モクモク") return CloudFrame(cr, n, w, h);
  if (family == "消える通常") return VanishingBalloon(cr, n, w, h);
  if (family == "ふきだし") return WholeBalloon(cr, w, h, 1);
  if (family == "ふきだし上") return BalloonTop(cr, h);
  if (family == "ふきだし中") return BalloonMiddle(cr, h);
  if (family == "ふきだし下") return BalloonBottom(cr, w, h);
  if (family == "モクモク上") return CloudCap(cr, w, h, true);
  if (family == "モクモク中") return CloudMiddle(cr, h);
  if (family == "モクモク下") {
    // Keeps 14 rows free below the cap for the trailing puffs.
    CloudCap(cr, w, h - 14, false);
    // Little puffs trailing off towards the dreaming Mobbit on the right.
    EllipsePath(cr, w - 30.0, h - 12.0, 10, 8);
    EllipsePath(cr, w - 10.0, h - 6.0, 5, 4.5);
    FillStroke(cr, kCloudFill, kCloudEdge, 3);
    return;
  }
  if (family == "日付スペース") {
    // A radius of half the height gives fully round ends.
    RoundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    FillStroke(cr, Rgb(236, 244, 255), Rgb(150, 175, 215), 2.5);
    return;
  }
  if (family == "バツボタン") {
    EllipsePath(cr, w / 2.0, h / 2.0 + 3, w / 2.0 - 3, h / 2.0 - 4);
    FillStroke(cr, Rgb(180, 60, 60), kOutline, 3);
    EllipsePath(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 3, h / 2.0 - 5);
    FillStroke(cr, Rgb(240, 100, 95), kOutline, 3);
    EllipsePath(cr, w / 2.0, h / 2.0 - 10, w / 2.0 - 12, 7);
    SetColor(cr, Rgb(255, 255, 255, 0.45));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // c comes from w but serves both axes, so the cross sits on the middle of the face only when
    // the surface is square.
    const double c = w / 2.0, d = 10;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_move_to(cr, c - d, c - 1 - d);
      cairo_line_to(cr, c + d, c - 1 + d);
      cairo_move_to(cr, c + d, c - 1 - d);
      cairo_line_to(cr, c - d, c - 1 + d);
      SetColor(cr, pass == 0 ? kOutline : kWhite);
      // White 5.5 over dark 10 leaves a rim of 2.25. Both bars share a pass, so the dark rim of
      // one never cuts across the white of the other.
      cairo_set_line_width(cr, pass == 0 ? 10 : 5.5);
      cairo_stroke(cr);
    }
    return;
  }
  if (family == "左ボタン" || family == "右ボタン") {
    const bool left = family == "左ボタン";
    RaisedButton(cr, 4, 4, w - 8, h - 8, 22, Rgb(120, 185, 245), Rgb(60, 120, 190));
    Arrow(cr, w / 2.0, (h - 9) / 2.0 + 4, 22, left);
    return;
  }
  if (family == "回答枠") {
    WholeBalloon(cr, w, h, 1);
    // The panel ends at w - 72 and h - 64, inside the balloon body's w - 46 and h - 34, so it
    // stays clear of the tail.
    RoundedRectPath(cr, 28, 26, w - 100, h - 90, 16);
    FillStroke(cr, Rgb(246, 250, 255), Rgb(190, 205, 230), 2.5);
    return;
  }
  if (family == "送信ボタン") {
    RaisedButton(cr, 4, 4, w - 8, h - 8, 20, Rgb(120, 210, 120), Rgb(60, 150, 70));
    ButtonLabel(cr, "送信", w / 2.0, (h - 9) / 2.0 + 4, 30);
    return;
  }
  if (family == "ツイート") return TweetButton(cr, w, h);
  throw std::invalid_argument("no drawing for " + family);
}

}  // namespace artgen
