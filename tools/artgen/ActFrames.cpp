// The idle acts and short scenes: blinking, being lifted and dropped, turning round, swaying,
// spinning, dashing in with a question, bowing and the proud pose.
#include <cmath>

#include "Effects.h"
#include "FamilyFrames.h"
#include "Paint.h"

namespace artgen {
namespace {

using namespace palette;

// Spinning on the spot: angle 0 faces the viewer, the turn follows its sine.
void SpinTo(Pose& p, double angle) {
  // Example: at -2.5 the sine is about -0.6 and the cosine about -0.8, so the figure is partly
  // turned and seen from behind.
  p.turn = std::sin(angle);
  p.back = std::cos(angle) < 0;
}

void Dust(cairo_t* cr, double x, double y, double r, int seed) {
  DrawPuffs(cr, x, y, r, 6, seed, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
}

}  // namespace

// n must be 1 to 5, as it indexes the five eye openings directly: 1 is fully open, 5 is shut.
// Opening again is a matter of playing the frames backwards.
void DrawBlink(cairo_t* cr, int n) {
  static const double kOpen[] = {1, 0.7, 0.45, 0.22, 0};
  Pose p;
  p.eyeOpen = kOpen[n - 1];
  Render(cr, p);
}

// Each case sets up a pose, renders it and then draws its effects, so sweat, lines and dust land
// on top of the figure. Frames 1 and 2 hang, 3 falls, 4 to 8 bounce out the landing, 9 shakes, and
// any other number gives the happy pose.
void DrawLift(cairo_t* cr, int n) {
  Pose p;
  switch (n) {
    case 1:
    case 2: {
      // The sign mirrors lean, gaze and feet between the two frames, so alternating them makes the
      // figure swing.
      const double d = n == 1 ? 1 : -1;
      p.lift = 26;
      p.squash = 1.05;
      p.dangle = 1;
      p.lean = 0.06 * d;
      p.eyes = Eyes::Wide;
      p.lookX = -0.5 * d;
      p.mouth = n == 1 ? Mouth::O : Mouth::Wavy;
      p.mouthOpen = 0.4;
      p.handL = {-26, -44};
      p.handR = {26, -44};
      p.earTiltL = p.earTiltR = -0.1;
      p.footL = 6 * d;
      p.footR = -6 * d;
      Render(cr, p);
      // The anchor is taken from the finished pose, after lift, squash and lean are set.
      const Vec h = AboveHead(p, 20);
      DrawSweat(cr, h.x + 100, h.y + 70, 18);
      return;
    }
    case 3:
      p.lift = 22;
      p.squash = 1.07;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.6;
      p.handL = {-26, -44};
      p.handR = {26, -44};
      p.dangle = 0.5;
      Render(cr, p);
      DrawSpeedLines(cr, p.x - 150, p.ground - 330, 60, 40, 3, 4, -M_PI / 2);
      DrawSpeedLines(cr, p.x + 150, p.ground - 330, 60, 40, 3, 5, -M_PI / 2);
      return;
    case 4:
      // The squash starts a bounce that dies away around 1 over frames 4 to 8: 0.72, 1.1, 0.88,
      // 1.05, 0.97. Changing one value alone breaks that rhythm.
      p.squash = 0.72;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      p.earDroop = 0.35;
      p.footSpread = 12;
      Render(cr, p);
      Dust(cr, p.x - 130, p.ground - 18, 34, 1);
      Dust(cr, p.x + 130, p.ground - 18, 34, 2);
      return;
    case 5:
      p.lift = 16;
      p.squash = 1.1;
      p.eyes = Eyes::Open;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.3;
      p.earTiltL = p.earTiltR = -0.08;
      Render(cr, p);
      Dust(cr, p.x - 150, p.ground - 14, 22, 3);
      Dust(cr, p.x + 150, p.ground - 14, 22, 4);
      return;
    case 6:
      p.squash = 0.88;
      p.eyes = Eyes::Closed;
      p.mouth = Mouth::Flat;
      p.earDroop = 0.15;
      Render(cr, p);
      return;
    case 7:
      p.squash = 1.05;
      p.eyes = Eyes::Open;
      p.mouth = Mouth::Flat;
      Render(cr, p);
      return;
    case 8:
      p.squash = 0.97;
      Render(cr, p);
      return;
    case 9:
      p.lean = 0.05;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Flat;
      Render(cr, p);
      DrawShakeMarks(cr, p.x + 140, p.ground - 220, 36, true);
      DrawShakeMarks(cr, p.x - 140, p.ground - 220, 36, false);
      return;
    default:
      p.eyes = Eyes::Happy;
      Render(cr, p);
      return;
  }
}

// n must be 1 to 6. Played from 6 down to 1, the angle goes from the idle turn through -1.25,
// -2.5, -3.7 and -5.0 to 0, which is the same direction as a full turn of about -6.28. The cosine
// is negative at -2.5 and -3.7, so frames 4 and 3 show the back.
void DrawTurn(cairo_t* cr, int n) {
  // 06 is the idle stance; the Mobbit twirls once and faces the viewer at 01.
  static const double kAngle[] = {0, -5.0, -3.7, -2.5, -1.25, std::asin(kIdleTurn)};
  Pose p;
  SpinTo(p, kAngle[n - 1]);
  if (n == 1) {
    p.turn = 0;
    p.squash = 1.03;
    p.earTiltL = p.earTiltR = -0.06;
    p.mouth = Mouth::Open;
    p.mouthOpen = 0.3;
  } else if (n < 6) {
    p.squash = 0.97;
    p.handL = {-36, 8};
    p.handR = {36, 8};
    p.earTiltL = p.earTiltR = 0.1;
  }
  Render(cr, p);
  // The flat ring near the feet marks the frames in motion only. Save and restore keep its colour,
  // width and cap from leaking into later drawing.
  if (n > 1 && n < 6) {
    cairo_save(cr);
    SetColor(cr, kOutline.WithAlpha(0.5));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    EllipsePath(cr, p.x, p.ground - 40, 150, 26);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// n must be 1 to 7. The lean changes sides and widens until it tips over at frame 6 with -0.27,
// then nearly rights itself at 7. The shared arm position is set first and overridden for the
// frames that differ.
void DrawSway(cairo_t* cr, int n) {
  static const double kLean[] = {0, -0.09, 0.09, -0.13, 0.15, -0.27, 0.05};
  Pose p;
  p.lean = kLean[n - 1];
  p.eyes = Eyes::Closed;
  p.mouth = Mouth::Cat;
  p.handL = {-40, -4};
  p.handR = {40, -4};
  if (n == 1) {
    p.handL = kHandRestL;
    p.handR = kHandRestR;
  }
  if (n == 6) {
    p.eyes = Eyes::Wide;
    p.mouth = Mouth::Wavy;
    p.handL = {-30, -46};
    p.handR = {34, -40};
    p.footR = 18;
  } else if (n == 7) {
    p.eyes = Eyes::Squint;
    p.mouth = Mouth::Smile;
  }
  Render(cr, p);
  const Vec h = AboveHead(p, 20);
  if (n <= 5) {
    // The left note climbs 6 units a frame while it shifts 8 sideways: for n = 1 the offsets are
    // -128 and 34, for n = 2 they are -120 and 28, for n = 5 they are -128 and 10. The tilt
    // repeats every three frames.
    DrawNote(cr, h.x - 120 - 8 * (n % 2), h.y + 40 - 6 * n, 46, -0.2 + 0.1 * (n % 3));
    if (n >= 2) DrawNote(cr, h.x + 110, h.y + 70 - 8 * (n % 2), 36, 0.2);
  } else if (n == 6) {
    DrawSweat(cr, h.x + 60, h.y + 60, 22);
    DrawMark(cr, "!", h.x - 110, h.y + 30, 60, -0.2);
  }
}

// Covers three phases with one number: 1 to 3 wind up, 4 to 13 make one full turn, and 14 to 22
// are the dizzy end. The first two return early, so the code after them can rely on n being at
// least 14.
void DrawSpin(cairo_t* cr, int n) {
  Pose p;
  p.eyes = Eyes::Happy;
  p.mouth = Mouth::Open;
  p.mouthOpen = 0.4;
  const Vec head = AboveHead(p, 20);
  if (n <= 3) {
    p.squash = n == 2 ? 0.88 : n == 3 ? 1.05 : 0.95;
    p.handL = {-42, -6};
    p.handR = {42, -6};
    if (n == 3) {
      p.lift = 6;
      SpinTo(p, -0.9);
    }
    Render(cr, p);
    return;
  }
  if (n <= 13) {
    // Ten steps of 36 degrees, starting at the idle stance: n = 4 adds nothing, n = 13 stands at
    // 324 degrees, and one more step would be n = 4 again. That lets the run repeat without a
    // jump.
    const double angle = std::asin(kIdleTurn) - (n - 4) * 2 * M_PI / 10;
    SpinTo(p, angle);
    // Odd frames are lifted by 6 and even ones stand on the ground, which gives a small hop.
    p.lift = (n % 2) * 6;
    p.handL = {-44, -10};
    p.handR = {44, -10};
    p.earTiltL = p.earTiltR = 0.25;
    Render(cr, p);
    cairo_save(cr);
    SetColor(cr, kOutline.WithAlpha(0.55));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double phase = (n - 4) * 0.6;
    for (int i = 0; i < 3; ++i) {
      // cairo_arc joins its start to any current point, so an empty path keeps a stray line out.
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, p.x, p.ground - 60 - i * 90);
      cairo_scale(cr, 1, 0.2);
      cairo_arc(cr, 0, 0, 150 - i * 10, phase + i, phase + i + 1.6);
      // Restoring before the stroke undoes the flattening for the pen but not for the path, which
      // is already built. Stroked under the 0.2 scale, the line would be thin in one direction.
      cairo_restore(cr);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    return;
  }
  // Dizzy.
  static const double kLean[] = {0, 0.1, -0.12, 0.14, -0.1, 0.12, -0.06, 0.04, 0};
  // Maps 14..22 to 0..8, matching the nine entries of kLean; a further frame needs a further
  // entry.
  const int k = n - 14;
  p.eyes = Eyes::Swirl;
  p.mouth = Mouth::Wavy;
  // The first dizzy frame keeps some turn left over from the spin.
  p.turn = n == 14 ? 0.4 : 0;
  p.lean = kLean[k];
  p.earDroop = 0.3;
  if (n == 20) {  // flopped down, not shown in any animation
    p.squash = 0.8;
    p.footSpread = 14;
  }
  if (n == 21) {
    p.eyes = Eyes::Squint;
    p.mouth = Mouth::Flat;
    p.earDroop = 0.1;
  }
  if (n == 22) {
    p.eyes = Eyes::Happy;
    p.mouth = Mouth::Open;
    p.earDroop = 0;
    p.turn = kIdleTurn;
  }
  Render(cr, p);
  if (n <= 20) {
    const Vec h = AboveHead(p, 10);
    DrawSparkleRing(cr, h.x, h.y, 80, 4, k * 0.8, 14);
  } else if (n == 21) {
    DrawShakeMarks(cr, p.x + 140, p.ground - 220, 36, true);
    DrawShakeMarks(cr, p.x - 140, p.ground - 220, 36, false);
  }
  (void)head;
}

// Frames 1 and 2 crouch and run off, 3 is empty of the figure, 4 and 5 come back and brake, and
// the rest ask the question. The text style is prepared up front but used by frame 3 alone.
void DrawDash(cairo_t* cr, int n) {
  Pose p;
  TextStyle sound;
  sound.size = 64;
  sound.fill = Rgb(240, 120, 40);
  sound.outline = kOutline;
  sound.outlineWidth = 9;
  sound.weight = 3;
  switch (n) {
    case 1:
      p.squash = 0.86;
      p.turn = 0.6;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Flat;
      p.footSpread = 10;
      p.handL = {-40, 6};
      p.handR = {30, 20};
      Render(cr, p);
      return;
    case 2:
      p.x = 590;
      p.turn = 0.9;
      p.lean = 0.35;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Open;
      p.footL = 20;
      p.handL = {-46, 10};
      p.handR = {40, -20};
      Render(cr, p);
      DrawSpeedLines(cr, 360, p.ground - 170, 120, 200, 7, 5);
      DrawPuffs(cr, 420, p.ground - 20, 38, 6, 7, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
      return;
    case 3:
      // No Render here: the figure is out of the picture, and speed lines, puffs and the sound
      // word carry the frame.
      DrawSpeedLines(cr, 330, 250, 220, 220, 9, 6);
      DrawPuffs(cr, 470, 390, 46, 7, 8, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
      DrawPuffs(cr, 560, 380, 34, 6, 9, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
      DrawText(cr, "ダァーッ", 440, 150, sound, 1.0);
      return;
    case 4:
      p.x = 560;
      // Frame 4 is frame 2 mirrored: turn and lean change sign, and the hand and foot offsets swap
      // sides with x negated.
      p.turn = -0.9;
      p.lean = -0.35;
      p.eyes = Eyes::Open;
      p.lookX = -1;
      p.mouth = Mouth::Open;
      p.footR = 20;
      p.handL = {-40, -20};
      p.handR = {46, 10};
      Render(cr, p);
      DrawSpeedLines(cr, 650, p.ground - 170, 120, 200, 7, 10, 0);
      return;
    case 5:
      p.x = 470;
      p.turn = -0.5;
      p.lean = 0.2;
      p.squash = 0.92;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      p.handL = {-44, -12};
      p.handR = {44, -12};
      Render(cr, p);
      DrawPuffs(cr, p.x - 120, p.ground - 20, 32, 6, 11, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
      DrawPuffs(cr, p.x + 110, p.ground - 14, 24, 5, 12, Rgb(238, 232, 220), Rgb(150, 135, 120), 3);
      return;
    default: {
      // The last frame ends on the idle turn, so the idle stance can follow smoothly.
      p.turn = n == 8 ? kIdleTurn : 0;
      p.squash = n == 6 ? 1.05 : n == 7 ? 0.97 : 1;
      p.eyes = n == 6 ? Eyes::Wide : Eyes::Open;
      p.mouth = n == 8 ? Mouth::Smile : Mouth::O;
      p.mouthOpen = 0.4;
      p.lookY = n == 6 ? -0.4 : 0;
      Render(cr, p);
      const Vec h = AboveHead(p, 40);
      // The question mark pops up and settles: 110, then 124 and set higher, then 90.
      const double size = n == 6 ? 110 : n == 7 ? 124 : 90;
      DrawMark(cr, "?", h.x - 130, h.y + (n == 7 ? 10 : 30), size, -0.15, Rgb(80, 130, 230));
      return;
    }
  }
}

// The table is indexed by n itself, not n - 1, so n may be 0 to 8; the bow begins to show at 3.
// The nod drives lean and squash too: at n = 7 it is 1.0, giving -0.08 and 0.92, and at n = 8 it
// is back to 0.75, giving -0.06 and 0.94.
void DrawBow(cairo_t* cr, int n) {
  static const double kNod[] = {0, 0, 0, 0.3, 0.65, 0.85, 0.95, 1.0, 0.75};
  Pose p;
  p.turn = -0.2;
  p.nod = kNod[n];
  p.lean = -0.08 * kNod[n];
  p.squash = 1 - 0.08 * kNod[n];
  p.eyes = n == 2 ? Eyes::Open : Eyes::Closed;
  p.mouth = Mouth::Smile;
  p.blush = 0.8;
  if (n >= 5 && n <= 8) {
    p.handL = {4, 36};
    p.handR = {-10, 38};
    p.earDroop = 0.15;
  }
  Render(cr, p);
  if (n == 7) {
    TextStyle t;
    t.size = 40;
    t.fill = Rgb(230, 100, 120);
    t.outline = kWhite;
    t.outlineWidth = 7;
    DrawText(cr, "ぺこり", p.x - 30, p.ground - 340, t);
    DrawSparkle(cr, p.x + 70, p.ground - 330, 14);
  }
}

// The conditions build on each other, so a later block overrides what an earlier one set: from
// frame 4 on, the squash is 1.06 instead of 1.03 and the eyes are closed instead of happy. Their
// order therefore matters. Frames 5 to 7 keep the pose of frame 4 and only add sparkles and the
// word.
void DrawProud(cairo_t* cr, int n) {
  Pose p;
  p.turn = 0;
  p.mouth = Mouth::Smile;
  if (n >= 2) {
    p.squash = 1.03;
    p.lean = 0.04;
    p.eyes = Eyes::Happy;
  }
  if (n >= 3) {
    p.handL = {22, 34};
    p.handR = {-22, 34};
  }
  if (n >= 4) {
    p.eyes = Eyes::Closed;
    p.mouth = Mouth::Cat;
    p.lookY = -1;
    p.nod = -0.35;  // chin up
    p.squash = 1.06;
    p.lean = 0.07;
    p.blush = 0.9;
    p.earTiltL = p.earTiltR = -0.05;
  }
  Render(cr, p);
  const Vec h = AboveHead(p, 30);
  if (n >= 5) DrawSparkle(cr, h.x - 130, h.y + 60, 20);
  if (n >= 6) DrawSparkle(cr, h.x + 120, h.y + 30, 16);
  if (n >= 7) {
    DrawSparkle(cr, h.x + 150, h.y + 130, 12);
    TextStyle t;
    t.size = 42;
    t.fill = Rgb(240, 140, 30);
    t.outline = kWhite;
    t.outlineWidth = 8;
    DrawText(cr, "えっへん", h.x - 200, h.y + 110, t);
  }
}

}  // namespace artgen
