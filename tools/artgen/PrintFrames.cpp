// The printing act: the Mobbit prints a sheet out of the top of its head, catches it and shows
// what is printed on it, word families with a grow-and-bounce, and the longer jokes.
#include <cmath>

#include "Effects.h"
#include "FamilyFrames.h"
#include "Sheet.h"

namespace artgen {
namespace {

using namespace palette;

// Scale of the word in each step of WordBounce, indexed by k from 0 to 5: it overshoots at 1.16,
// dips to 0.92 and settles at 1.
constexpr double kWordScales[] = {0.3, 0.75, 1.16, 0.92, 1.05, 1.0};

Pose Presenting() {
  Pose p;
  p.turn = 0;
  return p;
}

// The sheet coming out of the slot in the head; `out` pixels are showing.
void EmergingSheet(Pose& p, double out) {
  // The crown is measured now, so p.squash must have its final value before this call. The sheet's
  // upper edge lies at top + 30 - out: with out at 58 that is 28 units above the crown. DrawMobbit
  // runs p.behind before it paints the body, which covers the rest.
  const double top = HeadTop(p);
  p.behind = [top, out](cairo_t* cr) {
    Sheet s;
    s.cx = 0;
    s.w = 176;
    s.h = 132;
    s.cy = top + 30 - out + s.h / 2;
    s.ruled = true;
    DrawSheet(cr, s);
  };
}

// The lambda keeps its own copy of the sheet, so changes made to s after this call are not drawn.
// Finish the sheet first, then hold it.
void Hold(Pose& p, Sheet s) {
  HoldSheet(p, s);
  p.held = [s](cairo_t* cr) { DrawSheet(cr, s); };
}

// Replaces whatever content the sheet had and returns the changed copy. The word is captured by
// value because the drawing runs later, inside Render.
Sheet WithWord(Sheet s, const Word& word, double scale) {
  s.content = [word, scale](cairo_t* cr, double w, double h) { DrawWord(cr, word, w, h, scale); };
  return s;
}

// Draws after the character, in frame pixels: ToFrame carries the offsets along with the pose's
// position, lift and lean. The parity of phase moves the two side sparkles 10 units in opposite
// directions, so consecutive phases twinkle; the pink one stays put.
void SparklesBeside(cairo_t* cr, const Pose& p, int phase) {
  const Vec l = ToFrame(p, {-150, -130.0 + 10 * (phase % 2)});
  const Vec r = ToFrame(p, {128, -150.0 - 10 * (phase % 2)});
  DrawSparkle(cr, l.x, l.y, 18);
  DrawSparkle(cr, r.x, r.y, 14);
  const Vec t = ToFrame(p, {-110, -200});
  DrawSparkle(cr, t.x, t.y, 10, Rgb(255, 170, 200));
}

// Frames 20–25 of a word family (and of 開示, with its "!"): the word grows, overshoots and lands.
void WordBounce(cairo_t* cr, const Word& word, int k) {
  // The pose set before the switch is what steps 0 and 1 show; the later cases change only what
  // differs. k must be 0 to 5, since it also indexes kWordScales.
  Pose p = Presenting();
  Sheet s = HeldSheet();
  s.cy -= 4;
  p.eyes = Eyes::Open;
  p.mouth = Mouth::Open;
  p.mouthOpen = 0.3;
  switch (k) {
    case 2:
      p.eyes = Eyes::Happy;
      p.squash = 0.97;
      p.mouthOpen = 0.6;
      s.cy -= 6;
      break;
    case 3:
      p.squash = 0.93;
      s.cy += 5;
      p.eyes = Eyes::Squint;
      break;
    case 4:
      p.squash = 1.02;
      p.eyes = Eyes::Happy;
      break;
    case 5:
      p.eyes = Eyes::Happy;
      p.mouth = Mouth::Grin;
      p.mouthOpen = 0.6;
      p.blush = 0.9;
      break;
    default:
      break;
  }
  // Comes after the switch because Hold copies the sheet, with the height chosen there.
  Hold(p, WithWord(s, word, kWordScales[k]));
  Render(cr, p);
  if (k >= 4) SparklesBeside(cr, p, k);
}

}  // namespace

// Draws frames 8 to 25: a start of surprise, the strain, the sheet rising, the catch and the first
// look at it. From 20 on it hands over to WordBounce, so n must not go past 25.
void DrawDisclose(cairo_t* cr, int n) {
  Pose p = Presenting();
  const Vec mark = AboveHead(p, 60);
  switch (n) {
    case 8:
      p.eyes = Eyes::Wide;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.2;
      p.earTiltL = p.earTiltR = -0.08;
      Render(cr, p);
      DrawMark(cr, "!", mark.x + 110, mark.y + 20, 70, 0.15);
      return;
    case 9:
      p.squash = 0.9;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Flat;
      p.handL = {-34, -4};
      p.handR = {34, -4};
      Render(cr, p);
      DrawShakeMarks(cr, p.x - 140, p.ground - 150, 40, false);
      DrawShakeMarks(cr, p.x + 140, p.ground - 150, 40, true);
      return;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
      // One height per frame, indexed by n - 10: the sheet creeps from 84 to 92 between frames 12
      // and 13, then jumps to 126.
      static const double kOut[] = {26, 58, 84, 92, 126};
      p.squash = n == 10 ? 1.06 : n == 14 ? 1.02 : 0.98;
      p.eyes = n == 10 ? Eyes::Closed : n == 14 ? Eyes::Open : Eyes::Squint;
      p.lookY = n == 14 ? -1 : 0;
      p.mouth = n == 14 ? Mouth::O : Mouth::Wavy;
      p.mouthOpen = 0.4;
      p.handL = {-40, -28};
      p.handR = {40, -28};
      // Frames 12 and 13 jerk the body 5 pixels left and then right, leaning the same way. The
      // sheet follows, since it is drawn in the body's local frame.
      if (n == 12 || n == 13) {
        const double d = n == 12 ? -1 : 1;
        p.x += 5 * d;
        p.lean = 0.03 * d;
      }
      EmergingSheet(p, kOut[n - 10]);
      Render(cr, p);
      if (n >= 11 && n <= 13) {
        TextStyle t;
        t.size = 34;
        t.fill = Rgb(80, 110, 200);
        t.outline = kWhite;
        t.outlineWidth = 6;
        DrawText(cr, n == 13 ? "ジジッ" : "ジー", p.x - 175, p.ground - 250 + (n == 12 ? 10 : 0),
                 t);
        DrawShakeMarks(cr, p.x + 135, p.ground - 200, 36, true);
      }
      return;
    }
    case 15: {
      p.squash = 1.08;
      p.lift = 6;
      p.eyes = Eyes::Wide;
      p.lookY = -1;
      p.mouth = Mouth::Open;
      p.mouthOpen = 0.5;
      p.handL = {-30, -46};
      p.handR = {30, -46};
      // Read after squash is set to 1.08, so the sheet sits over the stretched head. Its centre is
      // 50 above the crown and half its height is 62, so before the tilt its lower edge overlaps
      // the head by 12. It is now p.held, in front of the body, where the earlier frames used
      // p.behind.
      const double top = HeadTop(p);
      p.held = [top](cairo_t* cr) {
        Sheet s;
        s.cx = 20;
        s.cy = top - 50;
        s.w = 200;
        s.h = 124;
        s.angle = 0.22;
        s.ruled = true;
        DrawSheet(cr, s);
      };
      Render(cr, p);
      DrawSparkle(cr, p.x - 120, p.ground - 330, 16);
      return;
    }
    case 16: {
      p.eyes = Eyes::Open;
      p.lookX = -1;
      p.lookY = -0.6;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.5;
      p.handL = {-44, -30};
      p.handR = {-10, -50};
      p.turn = -0.2;
      // The sheet is in flight, so it is placed by fixed local coordinates and the hands are posed
      // separately, without Hold.
      p.held = [](cairo_t* cr) {
        Sheet s;
        s.cx = -150;
        s.cy = -200;
        s.w = 214;
        s.h = 120;
        s.angle = -0.45;
        s.ruled = true;
        DrawSheet(cr, s);
      };
      Render(cr, p);
      return;
    }
    case 17: {
      Sheet s = HeldSheet();
      s.cy -= 12;
      s.angle = 0.1;
      s.ruled = true;
      p.squash = 0.93;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Open;
      p.mouthOpen = 0.3;
      Hold(p, s);
      Render(cr, p);
      return;
    }
    case 18:
    case 19: {
      Sheet s = HeldSheet();
      s.ruled = true;
      // The same 4 units that WordBounce raises its sheet by, so the sheet doesn't jump between
      // frames 19 and 20.
      if (n == 19) s.cy -= 4;
      p.eyes = n == 18 ? Eyes::Open : Eyes::Happy;
      p.mouth = n == 18 ? Mouth::Smile : Mouth::Open;
      p.mouthOpen = 0.4;
      p.blush = 0.7;
      Hold(p, s);
      Render(cr, p);
      return;
    }
    default:
      // The blank sheet gets its "!" here; frame 20 becomes step 0.
      WordBounce(cr, WordFor("!"), n - 20);
      return;
  }
}

// Takes frames 20 to 25 only, which become steps 0 to 5.
void DrawWordFrame(cairo_t* cr, const std::string& family, int n) {
  WordBounce(cr, WordFor(family), n - 20);
}

namespace {

// The last seven frames of every joke: the right word, a hop of joy, and a proud finish.
void Celebrate(cairo_t* cr, const Word& word, int c) {
  // Both tables are indexed by c from 0 to 6: a crouch at 0.9, a hop that peaks at 32 in step 2, a
  // landing squashed to 0.88 in step 4, then rest. The feet dangle in steps 1 to 3, while the lift
  // is above zero.
  static const double kLift[] = {0, 16, 32, 12, 0, 0, 0};
  static const double kSquash[] = {0.9, 1.08, 1.04, 1.05, 0.88, 1.03, 1.0};
  Pose p = Presenting();
  p.lift = kLift[c];
  p.squash = kSquash[c];
  p.eyes = c == 4 ? Eyes::Squint : Eyes::Happy;
  p.mouth = c >= 5 ? Mouth::Grin : Mouth::Open;
  p.mouthOpen = 0.6;
  p.blush = 0.9;
  p.dangle = c >= 1 && c <= 3 ? 0.4 : 0;
  Sheet s = HeldSheet();
  Hold(p, WithWord(s, word, 1.0));
  Render(cr, p);
  if (c >= 2) SparklesBeside(cr, p, c);
  if (c == 6) {
    const Vec t = AboveHead(p, 30);
    DrawSparkleRing(cr, t.x, t.y, 70, 5, 0.3, 14);
  }
}

}  // namespace

// Plays a joke from frame 19 on: the blank sheet, the bounce of the wrong word, the reaction, then
// the right word and Celebrate. The bounce stops at step 4, because frame 25 already belongs to
// the reaction.
void DrawStoryFrame(cairo_t* cr, const std::string& family, int n) {
  const Word first = WordFor(family);
  const Word right = WordFor(family == "ペイント" ? "イベント" : "告知");
  const bool shame = family == "酷恥";
  if (n == 19) return DrawDisclose(cr, 19);
  if (n <= 24) return WordBounce(cr, first, n - 20);
  // 酷恥 needs two more frames for turning the sheet over, so its seven closing frames are 33 to 39
  // where the others have 31 to 37.
  const int celebrateFrom = shame ? 33 : 31;
  if (n >= celebrateFrom) return Celebrate(cr, right, n - celebrateFrom);

  Pose p = Presenting();
  Sheet s = WithWord(HeldSheet(), first, 1.0);
  // Taken before the branches move p, so question marks, bangs and sweat stay still while a
  // shaking body shifts; the shake marks use p.x and move with it.
  const Vec head = AboveHead(p, 40);
  // What is drawn over the character once it is rendered.
  enum class Over { None, Question, Bang, Sweat, Shake, Relief } over = Over::None;

  if (n == 25) {
    if (family == "酷血") {
      p.eyes = Eyes::Wide;
      p.pale = 0.8;
      p.mouth = Mouth::Wavy;
      p.blush = 0;
      over = Over::Sweat;
    } else {
      p.eyes = Eyes::Happy;
      p.mouth = Mouth::Grin;
      p.mouthOpen = 0.6;
      p.blush = 0.9;
    }
  } else if (n == 26) {
    p.eyes = Eyes::Open;
    p.lookY = 1;
    p.mouth = Mouth::Flat;
    over = Over::Sweat;
    if (family == "酷血") {
      p.eyes = Eyes::Wide;
      p.pale = 1;
      p.blush = 0;
      // Every frame starts from a fresh pose, so these shifts don't add up: 酷血 goes +5, -5, -6, +6
      // over frames 26 to 29.
      p.x += 5;
      over = Over::Shake;
    } else if (shame) {
      p.eyes = Eyes::Wide;
      p.blush = 1.6;
      p.mouth = Mouth::Wavy;
    }
  } else if (n == 27) {
    if (family == "こくち") {
      p.eyes = Eyes::Dot;
      p.mouth = Mouth::Wavy;
      p.lean = 0.06;
      over = Over::Question;
    } else if (family == "ペイント") {
      p.eyes = Eyes::Wide;
      p.mouth = Mouth::O;
      p.mouthOpen = 0.5;
      over = Over::Bang;
    } else if (family == "酷血") {
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      p.pale = 1;
      p.blush = 0;
      p.x -= 5;
      over = Over::Shake;
    } else {
      // Hides its face behind the sheet.
      s.cy = -178;
      p.earDroop = 0.5;
      p.blush = 1.6;
      over = Over::Sweat;
    }
  } else if (n == 28) {
    if (family == "こくち") {
      s.flip = 0.45;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Flat;
    } else if (family == "ペイント") {
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Cat;
      // Paints a yellow patch over the left part of the wrong word. Frame 29 draws the right word
      // instead, with its patch starting right of centre and slightly see-through.
      s.content = [first](cairo_t* cr, double w, double h) {
        DrawWord(cr, first, w, h, 1.0);
        SetColor(cr, Rgb(255, 220, 120));
        RoundedRectPath(cr, -w * 0.44, -h * 0.2, w * 0.36, h * 0.5, 16);
        cairo_fill(cr);
      };
    } else if (family == "酷血") {
      s.angle = -0.16;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      p.x -= 6;
      over = Over::Shake;
    } else {
      s.cy = -92;
      p.eyes = Eyes::Open;
      p.lookX = -0.6;
      p.earDroop = 0.3;
      p.blush = 1.4;
    }
  } else if (n == 29) {
    if (family == "こくち") {
      s.flip = 0.05;
      p.eyes = Eyes::Closed;
      p.mouth = Mouth::Flat;
    } else if (family == "ペイント") {
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Cat;
      s.content = [right](cairo_t* cr, double w, double h) {
        DrawWord(cr, right, w, h, 1.0);
        SetColor(cr, Rgb(255, 220, 120, 0.9));
        RoundedRectPath(cr, w * 0.02, -h * 0.2, w * 0.4, h * 0.5, 16);
        cairo_fill(cr);
      };
    } else if (family == "酷血") {
      s.angle = 0.16;
      p.eyes = Eyes::Squint;
      p.mouth = Mouth::Wavy;
      p.x += 6;
      over = Over::Shake;
    } else {
      p.eyes = Eyes::Dot;
      p.mouth = Mouth::Wavy;
      p.blush = 1.4;
      over = Over::Sweat;
    }
  } else if (n == 30) {
    if (shame) {
      // Also opens PRINTEND: the sheet turns over, whatever it showed.
      s.flip = 0.05;
      p.eyes = Eyes::Open;
      p.mouth = Mouth::Smile;
    } else {
      // Starts from a new HeldSheet, so no flip, angle or height is carried over.
      s = WithWord(HeldSheet(), right, 1.0);
      p.eyes = Eyes::Happy;
      p.mouth = Mouth::Grin;
      p.mouthOpen = 0.6;
      p.blush = 0.9;
      over = Over::Relief;
    }
  } else if (n == 31) {  // 酷恥 only: the back of the sheet
    s.flip = -1;
    p.eyes = Eyes::Open;
    p.mouth = Mouth::Smile;
  } else {  // 酷恥32: the right word, and a sigh of relief
    s = WithWord(HeldSheet(), right, 1.0);
    p.eyes = Eyes::Closed;
    p.mouth = Mouth::Smile;
    p.blush = 1.0;
    over = Over::Relief;
  }
  // Must follow all the branches, as Hold copies the sheet they have prepared.
  Hold(p, s);
  Render(cr, p);
  switch (over) {
    case Over::Question:
      DrawMark(cr, "?", head.x + 120, head.y + 40, 80, 0.2, Rgb(80, 130, 230));
      break;
    case Over::Bang:
      DrawMark(cr, "!", head.x + 120, head.y + 40, 80, 0.15);
      break;
    case Over::Sweat:
      DrawSweat(cr, head.x + 96, head.y + 80, 20);
      break;
    case Over::Shake:
      DrawShakeMarks(cr, p.x - 150, p.ground - 190, 40, false);
      DrawShakeMarks(cr, p.x + 150, p.ground - 190, 40, true);
      DrawSweat(cr, head.x + 96, head.y + 80, 18);
      break;
    case Over::Relief:
      SparklesBeside(cr, p, n);
      break;
    case Over::None:
      break;
  }
}

}  // namespace artgen
