#pragma once
// The pieces of a news balloon by the names scripted input aims at (the README lists them), so a
// run can press a balloon's buttons without knowing the balloon's classes.
#include <string_view>

class CBalloon;
class Window;

// "title", "close", "tweet", "left-arrow", "right-arrow", "send" or "entry"; null when the
// balloon has no such piece (or the name is none of these).
const Window* BalloonPiece(const CBalloon& balloon, std::string_view name);
