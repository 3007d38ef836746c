/*
 * Paints the character from a Pose as layers in nested coordinate frames. The local frame has its
 * origin on the ground under the body, with y negative upwards, and takes in position, lift, scale
 * and lean; inside it a squashed frame holds the feet, ears, body and face. The callbacks for
 * things behind or in the hands run in the local frame without the squash, and the arms are drawn
 * last, over what is held. Callers place sheets and effects through HeadTop and ToFrame, which
 * repeat the same geometry as plain arithmetic and have to change along with it.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>

#include "Paint.h"

namespace artgen {
namespace {

using namespace palette;

// Visible outline thickness. A stroke is centred on its path, so shapes that cover its inner part
// with a second pass start from a width that counts kLine twice.
constexpr double kLine = 6.0;
constexpr double kBodyRx = 106;
constexpr double kBodyBottom = -8;

// Keeps the volume: with width and depth both scaled by this factor, width squared times height
// stays 1. A squash of 0.81 widens the body by 1 / 0.9, about 1.11. The squash must be above zero.
double WidthFactor(const Pose& p) { return 1.0 / std::sqrt(p.squash); }

// The body blob: a soft egg, wider low down, in the squashed frame.
void BodyPath(cairo_t* cr) {
  // Only lays down the path, so the caller can stroke it, clip to it and fill it in turn. The left
  // curves mirror the right ones, and the widest point is 56% of the way down.
  const double top = kBodyBottom - kBodyHeight;
  const double h = kBodyHeight;
  const double rx = kBodyRx;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top);
  cairo_curve_to(cr, rx * 0.58, top, rx, top + h * 0.22, rx, top + h * 0.56);
  cairo_curve_to(cr, rx, kBodyBottom - h * 0.12, rx * 0.72, kBodyBottom, 0, kBodyBottom);
  cairo_curve_to(cr, -rx * 0.72, kBodyBottom, -rx, kBodyBottom - h * 0.12, -rx, top + h * 0.56);
  cairo_curve_to(cr, -rx, top + h * 0.22, -rx * 0.58, top, 0, top);
  cairo_close_path(cr);
}

void EarStroke(cairo_t* cr, Vec base, double angle, double droop, double length, double from,
               double to) {
  // The ear bends outward in its upper half when it droops.
  const double mid = length * 0.5;
  // Angles are measured from straight up and grow to the right, which is why x takes the sine and
  // y the negative cosine.
  const Vec m{base.x + std::sin(angle) * mid, base.y - std::cos(angle) * mid};
  const double a2 = angle + droop;
  const Vec t{m.x + std::sin(a2) * mid, m.y - std::cos(a2) * mid};
  // The control point is chosen so that the curve passes through m exactly at s = 0.5: a quarter
  // of base, half of c and a quarter of t add up to m. The arguments from and to select a stretch
  // of the ear, so the lining and the soot follow the same bend as the whole.
  auto at = [&](double s) {
    // Quadratic through base, m (as control-ish), t.
    const Vec c{2 * m.x - 0.5 * (base.x + t.x), 2 * m.y - 0.5 * (base.y + t.y)};
    const double u = 1 - s;
    return Vec{u * u * base.x + 2 * u * s * c.x + s * s * t.x,
               u * u * base.y + 2 * u * s * c.y + s * s * t.y};
  };
  cairo_new_path(cr);
  const int steps = 16;
  for (int i = 0; i <= steps; ++i) {
    const Vec v = at(from + (to - from) * i / steps);
    if (i == 0) {
      cairo_move_to(cr, v.x, v.y);
    } else {
      cairo_line_to(cr, v.x, v.y);
    }
  }
}

void DrawEar(cairo_t* cr, const Pose& p, bool left) {
  const double side = left ? -1 : 1;
  const double top = kBodyBottom - kBodyHeight;
  // The root lies 34 units below the crown, inside the body, which is painted later and hides it.
  const Vec base{side * 40 + p.turn * 18, top + 34 + 14 * p.nod};
  const double tilt = left ? p.earTiltL : p.earTiltR;
  // The side factor mirrors the ears, so a positive tilt or droop always points outward. A tilt of
  // -0.08 brings the angle from 0.2 down to 0.12, more upright; an earDroop of 0.5 bends the upper
  // half by a further 1.04 radians.
  const double angle = side * (0.2 + tilt);
  const double droop = side * (0.14 + p.earDroop * 1.8);
  const double length = 118 * p.earLength * (1 - 0.4 * p.nod);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  EarStroke(cr, base, angle, droop, length, 0, 1);
  SetColor(cr, kOutline);
  // One path stroked twice: 52 wide in the outline colour, then 40 wide in the body colour, which
  // leaves 6 units of outline on each side.
  cairo_set_line_width(cr, 52);
  cairo_stroke_preserve(cr);
  SetColor(cr, kBody);
  cairo_set_line_width(cr, 52 - 2 * kLine);
  cairo_stroke(cr);
  if (!p.back) {
    EarStroke(cr, base, angle, droop, length, 0.3, 0.92);
    SetColor(cr, kEarInner);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
  }
  if (p.soot > 0) {
    EarStroke(cr, base, angle, droop, length, 0.7, 1.0);
    SetColor(cr, Rgb(60, 55, 55, 0.7 * p.soot));
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
  }
}

void DrawFoot(cairo_t* cr, const Pose& p, bool left) {
  const double side = left ? -1 : 1;
  const double raise = left ? p.footL : p.footR;
  const double x = side * (44 + p.footSpread) + p.turn * 10;
  // A raise moves the foot up, while dangle lowers it and turns the two feet in opposite
  // directions: at 0.4 that is 5.6 units and 0.2 radians.
  const double y = -12 - raise + p.dangle * 14;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, side * p.dangle * 0.5);
  EllipsePath(cr, 0, 0, 34, 17);
  FillStroke(cr, kShade, kOutline, kLine);
  cairo_restore(cr);
}

double FeatureX(const Pose& p, double x) {
  return x * (1 - 0.28 * std::fabs(p.turn)) + p.turn * 46;
}

void DrawEye(cairo_t* cr, const Pose& p, double cx, double cy, bool left) {
  const double squeeze = 1 - 0.3 * std::fabs(p.turn);
  const double rx = 15 * squeeze;
  const double ry = 22;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kEye);
  cairo_set_line_width(cr, 6);
  switch (p.eyes) {
    case Eyes::Open:
    case Eyes::Half: {
      const double open = p.eyes == Eyes::Half ? 0.45 : p.eyeOpen;
      // Too narrow for an ellipse with highlights, so a nearly shut eye becomes a curved lid line.
      if (open < 0.18) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx - 2, cy + 2);
        cairo_curve_to(cr, cx - rx / 2, cy + 9, cx + rx / 2, cy + 9, cx + rx + 2, cy + 2);
        cairo_stroke(cr);
        return;
      }
      const double h = ry * open;
      // Shifting the centre by ry - h keeps the lower edge in place, so the eye shuts from the
      // top. Half open, at 0.45, h is 9.9 and the centre drops by 12.1.
      const double ecx = cx + p.lookX * 4, ecy = cy + ry - h + p.lookY * 3;
      EllipsePath(cr, ecx, ecy, rx, h);
      cairo_fill(cr);
      if (p.eyes == Eyes::Half) {
        cairo_move_to(cr, cx - rx - 3, ecy - h + 1);
        cairo_line_to(cr, cx + rx + 3, ecy - h + 1);
        cairo_stroke(cr);
      }
      if (open > 0.3) {
        SetColor(cr, kWhite);
        EllipsePath(cr, ecx - rx * 0.3, ecy - h * 0.4, 4.8 * squeeze,
                    5.6 * std::min(1.0, open * 1.3));
        cairo_fill(cr);
        EllipsePath(cr, ecx + rx * 0.35, ecy + h * 0.45, 2.2, 2.2);
        cairo_fill(cr);
      }
      return;
    }
    case Eyes::Closed:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - rx - 3, cy + 4);
      cairo_curve_to(cr, cx - rx / 2, cy + 12, cx + rx / 2, cy + 12, cx + rx + 3, cy + 4);
      cairo_stroke(cr);
      return;
    case Eyes::Happy:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - rx - 3, cy + 8);
      cairo_curve_to(cr, cx - rx / 2, cy - 8, cx + rx / 2, cy - 8, cx + rx + 3, cy + 8);
      cairo_stroke(cr);
      return;
    case Eyes::Squint: {
      // Flips the arrow so that both points aim at the nose.
      const double d = left ? 1 : -1;  // > <
      cairo_new_path(cr);
      cairo_move_to(cr, cx - d * rx, cy - 10);
      cairo_line_to(cr, cx + d * rx, cy);
      cairo_line_to(cr, cx - d * rx, cy + 10);
      cairo_stroke(cr);
      return;
    }
    case Eyes::Swirl: {
      cairo_new_path(cr);
      cairo_set_line_width(cr, 4);
      const int steps = 40;
      for (int i = 0; i <= steps; ++i) {
        const double t = i / static_cast<double>(steps);
        // Runs to 5 pi, two and a half turns, while the radius grows from 2 to 16. The two eyes
        // wind in opposite directions.
        const double a = t * 5 * M_PI * (left ? 1 : -1);
        const double r = 2 + t * 14;
        const double x = cx + std::cos(a) * r * squeeze, y = cy + std::sin(a) * r;
        if (i == 0) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      cairo_stroke(cr);
      return;
    }
    case Eyes::Dot:
      EllipsePath(cr, cx + p.lookX * 4, cy + 4 + p.lookY * 3, 5.5, 6.5);
      cairo_fill(cr);
      return;
    case Eyes::Wide:
      EllipsePath(cr, cx, cy, rx + 5, ry + 4);
      FillStroke(cr, kWhite, kEye, 4.5);
      SetColor(cr, kEye);
      EllipsePath(cr, cx + p.lookX * 5, cy + p.lookY * 5, 6, 7);
      cairo_fill(cr);
      return;
    case Eyes::Cross:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 10, cy - 10);
      cairo_line_to(cr, cx + 10, cy + 10);
      cairo_move_to(cr, cx + 10, cy - 10);
      cairo_line_to(cr, cx - 10, cy + 10);
      cairo_stroke(cr);
      return;
  }
}

void DrawMouth(cairo_t* cr, const Pose& p, double cx, double cy) {
  const double o = p.mouthOpen;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, kEye);
  cairo_set_line_width(cr, 5);
  const Color inside = Rgb(140, 52, 50);
  const Color tongue = Rgb(255, 120, 120);
  switch (p.mouth) {
    case Mouth::Smile:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 13, cy - 2);
      cairo_curve_to(cr, cx - 6, cy + 8, cx + 6, cy + 8, cx + 13, cy - 2);
      cairo_stroke(cr);
      return;
    case Mouth::Cat:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 16, cy - 3);
      cairo_curve_to(cr, cx - 14, cy + 7, cx - 2, cy + 7, cx, cy - 1);
      cairo_curve_to(cr, cx + 2, cy + 7, cx + 14, cy + 7, cx + 16, cy - 3);
      cairo_stroke(cr);
      return;
    case Mouth::Flat:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 10, cy + 2);
      cairo_line_to(cr, cx + 10, cy + 2);
      cairo_stroke(cr);
      return;
    case Mouth::Frown:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 12, cy + 6);
      cairo_curve_to(cr, cx - 5, cy - 3, cx + 5, cy - 3, cx + 12, cy + 6);
      cairo_stroke(cr);
      return;
    case Mouth::Wavy:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 16, cy + 2);
      // Four humps, each 8 wide, cover cx - 16 to cx + 16. Odd ones pull up and even ones down,
      // each by 8 from the middle line at cy + 2.
      for (int i = 1; i <= 4; ++i) {
        cairo_curve_to(cr, cx - 16 + (i - 0.66) * 8, cy + (i % 2 ? -6 : 10),
                       cx - 16 + (i - 0.33) * 8, cy + (i % 2 ? -6 : 10), cx - 16 + i * 8, cy + 2);
      }
      cairo_stroke(cr);
      return;
    case Mouth::O:
      EllipsePath(cr, cx, cy + 3, 6 + 4 * o, 7 + 6 * o);
      FillStroke(cr, inside, kEye, 4.5);
      return;
    case Mouth::Yawn:
      EllipsePath(cr, cx, cy + 8, 12 + 6 * o, 12 + 16 * o);
      FillStroke(cr, inside, kEye, 4.5);
      EllipsePath(cr, cx, cy + 14 + 10 * o, 8 + 3 * o, 5 + 3 * o);
      SetColor(cr, tongue);
      cairo_fill(cr);
      return;
    case Mouth::Open:
    case Mouth::Grin: {
      const double w = p.mouth == Mouth::Grin ? 24 : 15;
      // Depth grows with mouthOpen: 0.6 gives 17.6. A grin differs from an open mouth only in its
      // width.
      const double h = 8 + 16 * o;
      cairo_new_path(cr);
      cairo_move_to(cr, cx - w, cy - 2);
      cairo_curve_to(cr, cx - w * 0.9, cy + h * 1.3, cx + w * 0.9, cy + h * 1.3, cx + w, cy - 2);
      cairo_close_path(cr);
      SetColor(cr, inside);
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      EllipsePath(cr, cx, cy + h * 0.95, w * 0.6, h * 0.45);
      SetColor(cr, tongue);
      cairo_fill(cr);
      cairo_restore(cr);
      SetColor(cr, kEye);
      cairo_set_line_width(cr, 4.5);
      cairo_stroke(cr);
      return;
    }
  }
}

void DrawSoot(cairo_t* cr, const Pose& p) {
  if (p.soot <= 0) return;
  SetColor(cr, Rgb(90, 80, 80, 0.22 * p.soot));
  // Paint fills the whole clip region, so this relies on DrawMobbit having clipped to the body;
  // otherwise it would tint the entire picture.
  cairo_paint(cr);
  for (int i = 0; i < 8; ++i) {
    // The spots depend on their index alone, not on the frame, so they keep their places on the
    // body while it moves.
    const double x = (Hash01(i, 1) - 0.5) * 200;
    // Low on the body or out at the sides, never over the eyes.
    double y = kBodyBottom - kBodyHeight * (0.08 + 0.5 * Hash01(i, 2));
    if (std::fabs(x) > 70) y -= kBodyHeight * 0.3 * Hash01(i, 4);
    const double r = 7 + 9 * Hash01(i, 3);
    EllipsePath(cr, x, y, r * 1.4, r);
    SetColor(cr, Rgb(60, 52, 52, 0.32 * p.soot));
    cairo_fill(cr);
  }
}

void DrawArm(cairo_t* cr, Vec shoulder, Vec hand) {
  // A hand is given as an offset from its shoulder, not as a position, so {-40, -28} reaches
  // outward and up wherever the shoulder is.
  const Vec h{shoulder.x + hand.x, shoulder.y + hand.y};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_move_to(cr, shoulder.x, shoulder.y);
  cairo_line_to(cr, h.x, h.y);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 40);
  cairo_stroke_preserve(cr);
  SetColor(cr, kBody);
  cairo_set_line_width(cr, 40 - 2 * kLine);
  cairo_stroke(cr);
}

}  // namespace

// In local units, before scale, lift and lean. The squash is multiplied in because sheets are
// drawn outside the squashed frame.
double HeadTop(const Pose& pose) { return (kBodyBottom - kBodyHeight) * pose.squash; }

// A point is leaned about the ground origin first, then scaled, then moved, as cairo applies the
// last call first.
void ApplyLocalFrame(cairo_t* cr, const Pose& p) {
  cairo_translate(cr, p.x, p.ground - p.lift);
  cairo_scale(cr, p.scale, p.scale);
  cairo_rotate(cr, p.lean);
}

// The same mapping as ApplyLocalFrame, worked out by hand for drawing done in frame pixels. Squash
// isn't included, so points on the body have to be squashed by the caller.
Vec ToFrame(const Pose& p, Vec local) {
  const double c = std::cos(p.lean), s = std::sin(p.lean);
  return {p.x + p.scale * (c * local.x - s * local.y),
          p.ground - p.lift + p.scale * (s * local.x + c * local.y)};
}

void DrawGroundShadow(cairo_t* cr, const Pose& p) {
  // The shadow stays on the ground and shrinks and pales as the body rises: a lift of 32 gives
  // about 0.88, and from 208 upwards it stays at 0.2.
  const double fade = std::clamp(1 - p.lift / 260, 0.2, 1.0);
  cairo_save(cr);
  EllipsePath(cr, p.x, p.ground - 2, 112 * p.scale * fade, 13 * p.scale * fade);
  SetColor(cr, kShadow.WithAlpha(kShadow.a * fade));
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawMobbit(cairo_t* cr, const Pose& p) {
  cairo_save(cr);
  ApplyLocalFrame(cr, p);
  if (p.behind) {
    // Saving around the callback keeps its colours, line widths and transforms from leaking into
    // the body.
    cairo_save(cr);
    p.behind(cr);
    cairo_restore(cr);
  }

  // Body, ears and face live in the squashed frame; squash keeps the feet on the ground.
  cairo_save(cr);
  cairo_scale(cr, WidthFactor(p), p.squash);
  // Feet and ears come before the body, so its fill covers the ends where they join.
  DrawFoot(cr, p, true);
  DrawFoot(cr, p, false);
  DrawEar(cr, p, true);
  DrawEar(cr, p, false);

  BodyPath(cr);
  SetColor(cr, kOutline);
  // Twice the outline width, because the fill that follows covers the inner half.
  cairo_set_line_width(cr, kLine * 2);
  cairo_stroke_preserve(cr);
  // Shading, belly, tail and soot are clipped to the body shape until the matching restore.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  SetColor(cr, kShade);
  cairo_fill(cr);
  // Light from the upper left: the shade is the crescent the lit area leaves at lower right.
  const double top = kBodyBottom - kBodyHeight;
  EllipsePath(cr, -14, top + kBodyHeight * 0.47, kBodyRx * 0.97, kBodyHeight * 0.5);
  SetColor(cr, kBody);
  cairo_fill(cr);
  if (p.back) {
    // The tail: a little cream puff low on the back.
    EllipsePath(cr, p.turn * -40, -58, 30, 27);
    FillStroke(cr, kBelly, kOutline, kLine);
  } else {
    EllipsePath(cr, FeatureX(p, 0), -60, 58 * (1 - 0.2 * std::fabs(p.turn)), 46);
    SetColor(cr, kBelly);
    cairo_fill(cr);
  }
  DrawSoot(cr, p);
  EllipsePath(cr, -52, top + 50 + 20 * p.nod, 20, 13);
  // The shine fades as soot grows and is gone when soot reaches 1.
  SetColor(cr, kWhite.WithAlpha(0.55 * (1 - p.soot)));
  cairo_fill(cr);
  cairo_restore(cr);

  if (!p.back) {
    // A full nod moves the face down by 42 units; DrawEar lowers and shortens the ears along with
    // it.
    const double nodY = 42 * p.nod;
    const double eyeY = -160 + nodY;
    DrawEye(cr, p, FeatureX(p, -38), eyeY, true);
    DrawEye(cr, p, FeatureX(p, 38), eyeY, false);
    if (p.blush > 0) {
      // Blush is capped at 1 here, since poses do ask for more, such as 1.6.
      SetColor(cr, kCheek.WithAlpha(kCheek.a * std::min(1.0, p.blush)));
      EllipsePath(cr, FeatureX(p, -64), -128 + nodY, 16, 10);
      EllipsePath(cr, FeatureX(p, 64), -128 + nodY, 16, 10);
      cairo_fill(cr);
    }
    if (p.pale > 0) {
      // Four upright lines across the forehead, with pale as their opacity.
      SetColor(cr, Rgb(90, 110, 200, p.pale));
      cairo_set_line_width(cr, 4);
      for (int i = 0; i < 4; ++i) {
        const double x = FeatureX(p, -36 + i * 24);
        cairo_move_to(cr, x, top + 30);
        cairo_line_to(cr, x, top + 64);
      }
      cairo_stroke(cr);
    }
    DrawMouth(cr, p, FeatureX(p, 0), -128 + nodY);
  }
  cairo_restore(cr);

  if (p.held) {
    cairo_save(cr);
    p.held(cr);
    cairo_restore(cr);
  }
  if (p.showArms) {
    // The squashed frame is closed by now, so the shoulders are squashed by hand to stay on the
    // body. The arms themselves keep their full thickness and reach.
    const double w = WidthFactor(p);
    const Vec sl{kShoulderL.x * w + p.turn * 8, kShoulderL.y * p.squash};
    const Vec sr{kShoulderR.x * w + p.turn * 8, kShoulderR.y * p.squash};
    DrawArm(cr, sl, p.handL);
    DrawArm(cr, sr, p.handR);
  }
  cairo_restore(cr);
}

}  // namespace artgen
