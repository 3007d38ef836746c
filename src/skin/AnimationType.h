#pragma once
// The animation types of the animation XML, numbered in their fixed order. The mascot's state is
// the type of the animation it plays; 8, 9 and 15 also name the balloon kinds.
#include <array>
#include <string_view>

enum AnimationType : int {
  WAIT = 0,
  PRINT = 1,
  MOVE = 2,
  RELEAS = 3,
  SLEEP = 4,
  SLEEPING = 5,
  WAKE = 6,
  RANDAM = 7,
  BALLOON = 8,
  SLEEPBALLOON = 9,
  SLEEPBALLOON2 = 10,
  FORWARD = 11,
  BACK = 12,
  PRINTEND = 13,
  QUESTION = 14,
  ANSWERBALLOON = 15,
  REVERENCE = 16,
  SWAGGERING = 17,
  ERASEBALLOON = 18,
  REVERENCEEND = 19,
};

inline constexpr std::array<std::string_view, 20> kAnimationTypeNames = {
    "WAIT",          "PRINT",     "MOVE",       "RELEAS",       "SLEEP",
    "SLEEPING",      "WAKE",      "RANDAM",     "BALLOON",      "SLEEPBALLOON",
    "SLEEPBALLOON2", "FORWARD",   "BACK",       "PRINTEND",     "QUESTION",
    "ANSWERBALLOON", "REVERENCE", "SWAGGERING", "ERASEBALLOON", "REVERENCEEND"};

// The type's name as the XML spells it, or "" for a number outside the table.
inline std::string_view AnimationTypeName(int type) {
  return type >= 0 && type < static_cast<int>(kAnimationTypeNames.size())
             ? kAnimationTypeNames[type]
             : std::string_view();
}
