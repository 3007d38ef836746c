#pragma once
// The Mobbit's parametric rig: one pose record describes a frame of the character (where it
// stands, how it leans and squashes, where it looks, its eyes, mouth, ears, arms and feet), and
// DrawMobbit draws it. Every mascot frame of every family is a Pose, so the character stays one.
#include <cairo.h>

#include <functional>

namespace artgen {

enum class Eyes { Open, Closed, Happy, Squint, Swirl, Dot, Wide, Half, Cross };
enum class Mouth { Smile, Open, O, Flat, Wavy, Grin, Cat, Yawn, Frown };

struct Vec {
  double x = 0;
  double y = 0;
};

// Where the hands rest, relative to their shoulders (left is the viewer's left).
inline constexpr Vec kHandRestL{-16, 30};
inline constexpr Vec kHandRestR{16, 30};
// Shoulders in the rig's local frame (origin between the feet on the ground, y up is negative).
inline constexpr Vec kShoulderL{-86, -96};
inline constexpr Vec kShoulderR{86, -96};
// Height of the body blob (without ears) at squash 1.
inline constexpr double kBodyHeight = 226;
// The idle stance looks a little to the left, towards the balloons and the screen.
inline constexpr double kIdleTurn = -0.35;

struct Pose {
  double x = 452;           // feet centre in the frame
  double ground = 410;      // ground line in the frame
  double lift = 0;          // body raised above the ground
  double lean = 0;          // radians about the feet, positive leans right
  double squash = 1;        // vertical scale of the body; width follows inversely (volume kept)
  double scale = 1;         // whole character
  double turn = kIdleTurn;  // -1 profile left, 0 front, 1 profile right
  bool back = false;        // seen from behind

  Eyes eyes = Eyes::Open;
  double eyeOpen = 1;  // for Eyes::Open: 1 open .. 0 shut
  double lookX = 0, lookY = 0;
  Mouth mouth = Mouth::Smile;
  double mouthOpen = 0.5;
  double blush = 0.55;
  double nod = 0;   // 0 upright .. 1 face tipped down towards the viewer (a bow)
  double pale = 0;  // blue shock lines on the forehead
  double soot = 0;  // 0 clean .. 1 blackened

  Vec handL = kHandRestL, handR = kHandRestR;
  bool showArms = true;
  double earTiltL = 0, earTiltR = 0;  // extra outward tilt, radians
  double earDroop = 0;                // 0 upright .. 1 flopped over
  double earLength = 1;
  double footL = 0, footR = 0;  // raise a foot
  double footSpread = 0;
  double dangle = 0;  // feet hanging loose below a lifted body

  // Drawn in the rig's local frame (unsquashed): behind everything, and between body and arms.
  std::function<void(cairo_t*)> behind;
  std::function<void(cairo_t*)> held;
};

void DrawGroundShadow(cairo_t* cr, const Pose& pose);
void DrawMobbit(cairo_t* cr, const Pose& pose);
// Sets up the rig's local frame on `cr` (caller saves and restores), for props drawn later.
void ApplyLocalFrame(cairo_t* cr, const Pose& pose);
// The top of the head in the local frame, for props that sit on it.
double HeadTop(const Pose& pose);
// Where a local point of the rig lands in the frame.
Vec ToFrame(const Pose& pose, Vec local);

}  // namespace artgen
