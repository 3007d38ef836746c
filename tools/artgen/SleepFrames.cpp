// Falling asleep, the breathing loop with its sleep marks and nose bubble, and waking up; and the
// comic explosion with its sooty recovery.
#include <cmath>

#include "Effects.h"
#include "FamilyFrames.h"
#include "Paint.h"

namespace artgen {
namespace {

using namespace palette;

// Works in frame coordinates and goes on after Render, or the body would cover it. The centre
// moves right by 0.8 of the radius, so the left edge hardly shifts and the bubble seems to grow
// out of the nose.
void NoseBubble(cairo_t* cr, const Pose& p, double r) {
  const Vec at = ToFrame(p, {p.turn * 46 + 18 + r * 0.8, -118 * p.squash - r * 0.2});
  EllipsePath(cr, at.x, at.y, r, r * 0.92);
  SetColor(cr, Rgb(190, 225, 255, 0.55));
  // The path is kept so that the same ellipse can be outlined next.
  cairo_fill_preserve(cr);
  SetColor(cr, Rgb(90, 140, 210));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  EllipsePath(cr, at.x - r * 0.35, at.y - r * 0.35, r * 0.18, r * 0.14);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// The common sleeping pose. The breathing loop and the first waking frames start from it and
// override single fields, so a change here shows in all of them.
Pose Asleep() {
  Pose p;
  p.squash = 0.84;
  p.earDroop = 0.7;
  p.eyes = Eyes::Closed;
  p.mouth = Mouth::Cat;
  p.lean = -0.05;
  p.footSpread = 10;
  p.blush = 0.7;
  return p;
}

// x and y are the centre of the body, in whatever coordinates the context has: the rig's local
// frame while the bomb is held, the image frame once it is dropped. A fuse of 1 puts the tip at
// (24, -84) from the centre, and 0 brings it down to (0, -40).
void Bomb(cairo_t* cr, double x, double y, double fuse, bool spark) {
  // Fuse first, so the bomb covers its root.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Drops any path left on the context, which the stroke below would otherwise draw as well.
  cairo_new_path(cr);
  cairo_move_to(cr, x + 18, y - 34);
  cairo_curve_to(cr, x + 30, y - 34 - 20 * fuse, x + 10, y - 40 - 30 * fuse, x + 24 * fuse,
                 y - 40 - 44 * fuse);
  SetColor(cr, Rgb(150, 110, 70));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  EllipsePath(cr, x, y, 44, 42);
  FillStroke(cr, Rgb(55, 55, 70), kOutline, 5);
  RoundedRectPath(cr, x + 6, y - 46, 24, 16, 4);
  FillStroke(cr, Rgb(120, 120, 135), kOutline, 4);
  EllipsePath(cr, x - 16, y - 14, 10, 7);
  SetColor(cr, Rgb(255, 255, 255, 0.7));
  cairo_fill(cr);
  // Uses the same formula as the end of the curve, so the spark stays on the tip as the fuse
  // shortens. Change both together.
  if (spark) DrawSparkle(cr, x + 24 * fuse, y - 40 - 44 * fuse, 16, Rgb(255, 200, 40));
}

void Smoke(cairo_t* cr, double x, double y, double r, int seed, double alpha) {
  DrawPuffs(cr, x, y, r, 8, seed, Rgb(150, 145, 150, alpha), Rgb(90, 85, 90, alpha), 4);
}

}  // namespace

// Frames up to 16 fall asleep, 17 to 24 are the breathing loop and later ones wake up. After 24, a
// number without a case draws the default pose.
void DrawSleep(cairo_t* cr, int n) {
  Pose p;
  if (n <= 16) {
    switch (n) {
      case 1:
        p.eyes = Eyes::Half;
        break;
      case 2:
        p.eyes = Eyes::Half;
        p.mouth = Mouth::Flat;
        p.earDroop = 0.1;
        break;
      case 3:
        p.eyes = Eyes::Closed;
        p.mouth = Mouth::Yawn;
        p.mouthOpen = 0.4;
        p.handL = {-34, -10};
        p.handR = {34, -10};
        break;
      case 4:
        p.eyes = Eyes::Squint;
        p.mouth = Mouth::Yawn;
        p.mouthOpen = 1;
        p.squash = 1.06;
        p.handL = {-34, -48};
        p.handR = {34, -48};
        break;
      case 5:
        p.eyes = Eyes::Half;
        p.mouth = Mouth::O;
        p.mouthOpen = 0.2;
        p.earDroop = 0.2;
        break;
      case 8:
        p.eyes = Eyes::Half;
        p.earDroop = 0.3;
        p.mouth = Mouth::Flat;
        break;
      // Takes frames 6, 7 and 9 to 16. The values run towards those of Asleep, so that the loop
      // can follow without a jump: the ears reach 0.7 at frame 16, and squash goes from 0.96 at
      // frame 10 to 0.84 at frame 13 and stays there.
      default: {
        // Nodding off and sinking down, a little further each frame.
        const double t = (n - 5) / 11.0;
        p.eyes = n == 6 ? Eyes::Half : Eyes::Closed;
        p.mouth = n >= 13 ? Mouth::Cat : Mouth::Flat;
        p.earDroop = 0.3 + 0.4 * t;
        p.squash = n >= 10 ? 1 - 0.16 * std::fmin(1, (n - 9) / 4.0) : 1;
        // Odd and even frames lean by different amounts, which makes the head rock: -0.1 and -0.05
        // at first, half of that from frame 12 on.
        p.lean = (n % 2 ? -0.1 : -0.05) * (n < 12 ? 1 : 0.5);
        p.footSpread = n >= 11 ? 10 : 0;
        break;
      }
    }
    Render(cr, p);
    // Taken from the finished pose, so that the marks follow the head as the body sinks.
    const Vec h = AboveHead(p, 0);
    if (n == 4) DrawSweat(cr, h.x + 60, h.y + 60, 14);
    // The mark grows with the depth of sleep: 30, 36 and 42 over frames 14 to 16.
    if (n >= 14) DrawSleepMark(cr, h.x - 110, h.y + 20, 30 + (n - 14) * 6);
    return;
  }
  if (n <= 24) {
    // The breathing loop: in (long) on odd frames, out (short) on even ones.
    const bool in = n % 2 == 1;
    // Integer division pairs each breath in with the breath out after it: 17 and 18 give 0, 23 and
    // 24 give 3.
    const int step = (n - 17) / 2;
    p = Asleep();
    p.squash = in ? 0.87 : 0.82;
    Render(cr, p);
    // The bubble swells a little more with every breath in, 20, 23, 26 and 29, and shrinks back to
    // 8 in between.
    NoseBubble(cr, p, in ? 20 + 3 * step : 8);
    const Vec h = AboveHead(p, 0);
    for (int i = 0; i < 3; ++i) {
      // Each mark climbs through four stages of 34 and starts again at the bottom, with the three
      // marks one stage apart. A mark at the top has risen 102 and faded to 0.46. Since the stages
      // repeat after four steps, frame 24 leads back into frame 17.
      const double rise = ((step + i) % 4) * 34.0 + (in ? 0 : 10);
      DrawSleepMark(cr, h.x - 100 - i * 34 - rise * 0.4, h.y + 60 - rise, 28 + 8 * i,
                    1.0 - ((step + i) % 4) * 0.18);
    }
    return;
  }
  switch (n) {
    case 25: {
      p = Asleep();
      p.eyes = Eyes::Wide;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.3;
      p.earDroop = 0.3;
      p.squash = 0.9;
      Render(cr, p);
      const Vec b = ToFrame(p, {50, -130 * p.squash});
      // The bubble has burst: a sparkle in its colour appears near where it hung.
      DrawSparkle(cr, b.x + 14, b.y, 24, Rgb(190, 225, 255));
      return;
    }
    case 26:
    case 27:
      p = Asleep();
      p.squash = 0.88;
      p.eyes = n == 26 ? Eyes::Half : Eyes::Closed;
      p.mouth = Mouth::Flat;
      p.earDroop = n == 26 ? 0.4 : 0.5;
      p.lean = n == 27 ? -0.06 : 0;
      break;
    case 28:
      p.squash = 0.92;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      // A positive x takes the left hand inwards across the body, and the negative y lifts it
      // above the shoulder.
      p.handL = {40, -64};
      p.earDroop = 0.35;
      break;
    case 29:
      p.squash = 0.96;
      p.eyes = Eyes::Half;
      p.earDroop = 0.25;
      break;
    case 30:
      p.squash = 1.1;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Yawn;
      p.mouthOpen = 0.5;
      p.handL = {-30, -56};
      p.handR = {30, -56};
      p.earTiltL = p.earTiltR = -0.1;
      break;
    case 31:
      p.eyes = Eyes::Open;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.1;
      break;
    case 32:
      p.lean = 0.06;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Flat;
      Render(cr, p);
      // The marks go over the figure, so this frame renders itself and returns; falling through to
      // the Render at the end would paint the figure over them.
      DrawShakeMarks(cr, p.x + 140, p.ground - 220, 36, true);
      DrawShakeMarks(cr, p.x - 140, p.ground - 220, 36, false);
      return;
    case 33:
      p.lean = -0.04;
      p.eyes = Eyes::Happy;
      break;
    case 34:
      p.eyes = Eyes::Closed;
      break;
    case 35:
      p.eyes = Eyes::Half;
      break;
    default:
      break;
  }
  Render(cr, p);
}

// Frames 1 to 7 show the bomb, 8 to 13 the blast, 14 to 17 the clearing smoke, and later ones the
// sooty figure and its recovery. n must be at least 1, because it indexes the tables below.
void DrawExplosion(cairo_t* cr, int n) {
  Pose p;
  // Measured on the untouched default pose, so the marks of the first seven frames keep one place
  // whatever the pose does. The later frames measure the head again.
  const Vec head = AboveHead(p, 20);
  const double bx = p.x - 150, by = p.ground - 48;
  if (n <= 7) {
    // Holding, then dropping, a bomb whose fuse burns down.
    static const double kFuse[] = {1, 0.85, 0.65, 0.45, 0.25, 0.1, 0};
    const double fuse = kFuse[n - 1];
    p.lookX = -0.8;
    p.lookY = 0.5;
    if (n <= 5) {
      p.handL = {-30, 10};
      // The callback runs later, inside Render, so it captures its values by copy. It draws in the
      // local frame, where x = -150 matches bx below; with the body upright the dropped bomb
      // therefore falls straight down, from 78 above the ground to 48. The spark is lit from frame
      // 2.
      p.held = [fuse, n](cairo_t* cr) {
        const double sx = -150, sy = -78;
        Bomb(cr, sx, sy, fuse, n >= 2);
      };
    }
    switch (n) {
      case 1:
        p.mouth = Mouth::O;
        p.mouthOpen = 0.1;
        break;
      case 2:
        p.mouth = Mouth::Flat;
        break;
      case 3:
        p.eyes = Eyes::Wide;
        p.mouth = Mouth::Flat;
        break;
      case 4:
        p.eyes = Eyes::Wide;
        p.mouth = Mouth::Wavy;
        break;
      case 5:
        p.eyes = Eyes::Wide;
        p.pale = 0.8;
        p.mouth = Mouth::Wavy;
        p.blush = 0;
        break;
      // Frames 6 and 7: the bomb is on the ground and both hands are thrown up.
      default:
        p.eyes = Eyes::Squint;
        p.mouth = Mouth::Wavy;
        p.handL = {-24, -50};
        p.handR = {24, -50};
        p.earDroop = 0.4;
        p.pale = 0.8;
        break;
    }
    Render(cr, p);
    // No longer held, the bomb is drawn in frame coordinates and over the figure, with the fuse
    // burnt down but still sparking.
    if (n >= 6) Bomb(cr, bx, by, 0, true);
    if (n == 1) DrawMark(cr, "?", head.x - 100, head.y + 40, 60, -0.2, Rgb(80, 130, 230));
    if (n >= 3 && n <= 4) DrawSweat(cr, head.x + 90, head.y + 70, 18);
    if (n == 5) DrawMark(cr, "!!", head.x + 90, head.y + 40, 70, 0.15);
    if (n == 7) DrawBurst(cr, bx, by, 40, 3, Rgb(255, 240, 120), Rgb(255, 255, 255));
    return;
  }
  if (n <= 13) {
    // The blast: a flash, the burst, the smoke over everything.
    static const double kR[] = {90, 200, 215, 205, 190, 170};
    const int k = n - 8;
    // Two frames show the frightened pose and frames from k = 3 the sooty one. At k = 2 no figure
    // is drawn, so the change of pose happens behind the burst and smoke.
    if (k <= 1) {
      Pose scared = p;
      scared.eyes = Eyes::Squint;
      scared.mouth = Mouth::Wavy;
      scared.handL = {-24, -50};
      scared.handR = {24, -50};
      scared.earDroop = 0.4;
      scared.pale = 0.8;
      Render(cr, scared);
    }
    if (k >= 3) {
      Pose sooty = p;
      sooty.soot = 1;
      sooty.eyes = Eyes::Dot;
      sooty.mouth = Mouth::Flat;
      Render(cr, sooty);
    }
    // The first flash sits on the bomb; after that the centre moves to the body, at (412, 240)
    // with the default pose.
    const double cx = k == 0 ? bx : p.x - 40, cy = k == 0 ? by : p.ground - 170;
    if (k <= 3) {
      // The burst turns redder as it fades, with green at 140, 120, 100 and 80. It ends after k =
      // 3, while the smoke has already begun at k = 2.
      DrawBurst(cr, cx, cy, kR[k], 10 + k, Rgb(255, 140 - 20 * k, 40), Rgb(255, 236, 110));
    }
    if (k >= 2) {
      for (int i = 0; i < 5; ++i) {
        // Five puffs stand 72 degrees apart on an ellipse, and adding k turns the ring by a radian
        // each frame so that the cloud churns. The larger puff after the loop closes the middle.
        const double a = i * 2 * M_PI / 5 + k;
        Smoke(cr, cx + std::cos(a) * 110, cy + std::sin(a) * 90, 70, 20 + i, 0.95);
      }
      Smoke(cr, cx, cy, 90, 40 + k, 0.95);
    }
    if (k == 1) {
      TextStyle t;
      t.size = 72;
      t.fill = Rgb(230, 40, 40);
      t.outline = Rgb(255, 250, 200);
      t.outlineWidth = 12;
      t.weight = 4;
      DrawText(cr, "ドカーン", cx, cy - 10, t);
    }
    return;
  }
  Pose s = p;
  // Fully black up to frame 29, half clean while shaking in frame 30, clean from 31.
  s.soot = n >= 30 ? (n == 30 ? 0.5 : 0) : 1;
  s.eyes = Eyes::Dot;
  s.mouth = Mouth::Flat;
  s.earDroop = 0.25;
  s.blush = 0.3;
  if (n <= 17) {
    Render(cr, s);
    // Over four frames the smoke thins from 0.85 to 0.25, shrinks from 60 to 36 and rises by 20 a
    // frame. The integer division leaves 4, 4, 3 and 3 puffs.
    const double alpha = 0.85 - (n - 14) * 0.2;
    for (int i = 0; i < 4 - (n - 14) / 2; ++i) {
      Smoke(cr, p.x - 180 + i * 120, p.ground - 120 - 60 * (i % 2) - (n - 14) * 20,
            60 - (n - 14) * 8, 60 + i + n, alpha);
    }
    return;
  }
  // Frames without a case, such as 18 or 20, keep the blank stare set above, which gives the
  // pauses between the small movements.
  switch (n) {
    case 19:
    case 27:
      s.eyes = Eyes::Closed;
      break;
    case 21:
      s.mouth = Mouth::O;
      s.mouthOpen = 0.2;
      break;
    case 23:
      s.lean = 0.04;
      break;
    case 24:
      s.lean = -0.04;
      break;
    case 25:
      s.eyes = Eyes::Swirl;
      break;
    case 28:
      s.mouth = Mouth::O;
      s.mouthOpen = 0.5;
      s.squash = 1.02;
      break;
    case 29:
      s.mouth = Mouth::Flat;
      s.squash = 0.95;
      s.eyes = Eyes::Squint;
      break;
    case 30:
      s.lean = 0.07;
      s.eyes = Eyes::Squint;
      break;
    case 31:
      s.mouth = Mouth::Wavy;
      s.earDroop = 0.1;
      break;
    default:
      break;
  }
  Render(cr, s);
  const Vec h = AboveHead(s, 0);
  if (n >= 18 && n <= 27) {
    // Wisps rising from the singed ears.
    for (int i = 0; i < 3; ++i) {
      // Each wisp rises in six steps of 12 and starts again. The offset puts the middle one half a
      // cycle from the outer two: at frame 18 the rises are 0, 36 and 0.
      const double rise = ((n + i * 3) % 6) * 12;
      Smoke(cr, h.x - 60 + i * 60, h.y - 40 - rise, 16 + 4 * i, 80 + i, 0.7);
    }
  }
  if (n == 28 || n == 29) {
    // The cough puffs out past the cheek, clear of the face.
    const Vec m = ToFrame(s, {s.turn * 46 - 110, -110});
    // In the second cough frame the puff has grown from 18 to 30 and drifted 40 to the left and 20
    // up.
    Smoke(cr, m.x - (n == 29 ? 40 : 0), m.y - (n == 29 ? 20 : 0), n == 29 ? 30 : 18, 90 + n, 0.8);
  }
  if (n == 30) {
    DrawShakeMarks(cr, p.x + 140, p.ground - 220, 36, true);
    DrawShakeMarks(cr, p.x - 140, p.ground - 220, 36, false);
    for (int i = 0; i < 8; ++i) {
      EllipsePath(cr, p.x - 170 + 340 * Hash01(i, 30), p.ground - 60 - 260 * Hash01(i, 31), 6, 5);
    }
    SetColor(cr, Rgb(70, 62, 62));
    cairo_fill(cr);
  }
  if (n == 31) DrawSweat(cr, h.x + 96, h.y + 80, 18);
}

}  // namespace artgen
