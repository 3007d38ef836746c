#pragma once
// The idle roll each standing tick draws: of kRange rolls, 30 play one of the three idle acts and
// two draw a question; the rest leave the mascot standing, so at 30 ticks a second an act comes
// about every 20 seconds.
namespace idleroll {

constexpr int kRange = 20000;
constexpr int kActRollsPerVariant = 10;
constexpr int kActVariants = 3;
constexpr int kQuestionEnd = 32;

// The roll a draw of the generator gives.
constexpr int Roll(int draw) { return draw % kRange; }
// Whether the roll does anything at all.
constexpr bool Acts(int roll) { return roll < kQuestionEnd; }

}  // namespace idleroll
