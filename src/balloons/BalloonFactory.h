#pragma once
// How the main window makes its balloons, so the balloon windows can be replaced (by simple ones
// in tests, or before the real ones exist) without touching the main window.
#include <memory>
#include <string_view>
#include <vector>

#include "window/WindowTypes.h"

class Window;
struct FeedItem;

class BalloonFactory {
 public:
  virtual ~BalloonFactory() = default;
  // A news, answer or history balloon (kind BALLOON, ANSWERBALLOON or SLEEPBALLOON) owned by
  // `owner`, created and shown, showing `page` of `items`. The items outlive the balloon. The
  // caller destroys the window and then deletes the object.
  virtual std::unique_ptr<Window> CreateBalloon(Window& owner, int page, int kind,
                                                const std::vector<const FeedItem*>& items) = 0;
  // The thank-you balloon, created and shown. It deletes its own object when its window is
  // destroyed, so the caller keeps only a reference it checks through the window's handle.
  virtual Window* CreateThankYouBalloon(Window& owner, std::string_view text) = 0;
  // A piece of the newest balloon still open, by the name scripted input aims at (for example
  // "close"); without one, "close" is the open thank-you balloon's close button. Empty when
  // there is no such piece: balloons that have none say nothing.
  virtual WindowHandle Piece(std::string_view) const { return {}; }
};
