#pragma once
// The main window's balloon factory for the real balloon windows: news, answer and history
// balloons, and the thank-you balloon.
#include "balloonparts/BalloonServices.h"
#include "balloons/BalloonFactory.h"

class CBalloon;
class CBalloonRecognition;
class Port;

class BalloonWindows final : public BalloonFactory {
 public:
  // `services` are copied; the references in them must outlive every balloon made.
  BalloonWindows(Port& port, BalloonServices services);

  std::unique_ptr<Window> CreateBalloon(Window& owner, int page, int kind,
                                        const std::vector<const FeedItem*>& items) override;
  Window* CreateThankYouBalloon(Window& owner, std::string_view text) override;
  WindowHandle Piece(std::string_view name) const override;

 private:
  Port& port_;
  BalloonServices services_;
  // The newest of each, with its handle: the object is used only while its window lives (the
  // main window deletes a balloon after destroying it; the thank-you balloon deletes itself when
  // its window is destroyed).
  CBalloon* balloon_ = nullptr;
  WindowHandle balloonHandle_;
  CBalloonRecognition* thanks_ = nullptr;
  WindowHandle thanksHandle_;
};
