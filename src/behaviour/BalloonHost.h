#pragma once
// The balloons as the mascot's behaviour sees them. The main window owns the one news, answer or
// history balloon and keeps a pointer to the self-deleting thank-you balloon; the behaviour asks
// for them to be opened, closed and destroyed, and learns of their events through
// MascotBehaviour::OnBalloonEvent.
#include <string_view>
#include <vector>

struct FeedItem;

class BalloonHost {
 public:
  virtual ~BalloonHost() = default;

  // Creates a CBalloon of that kind (BALLOON, ANSWERBALLOON or SLEEPBALLOON) over the items,
  // showing `page`, and shows it. The items must stay valid until the balloon is destroyed.
  virtual void OpenBalloon(int page, int kind, const std::vector<const FeedItem*>& items) = 0;
  virtual bool HasBalloon() const = 0;
  // Sends the close request (0x464) synchronously; `hiding` becomes its wParam.
  virtual void CloseBalloon(bool hiding) = 0;
  // DestroyWindow, delete, forget.
  virtual void DestroyBalloon() = 0;

  // Creates and shows the thank-you balloon (kind BALLOON) with that text.
  virtual void OpenThankYouBalloon(std::string_view text) = 0;
  virtual bool HasThankYouBalloon() const = 0;
  virtual void CloseThankYouBalloon() = 0;
  // DestroyWindow and forget; the balloon deletes itself.
  virtual void DestroyThankYouBalloon() = 0;
};
