#include "balloons/BalloonWindows.h"

#include "balloons/CBalloon.h"
#include "balloons/CBalloonRecognition.h"

BalloonWindows::BalloonWindows(Port& port, BalloonServices services)
    : port_(port), services_(std::move(services)) {}

std::unique_ptr<Window> BalloonWindows::CreateBalloon(Window& owner, int page, int kind,
                                                      const std::vector<const FeedItem*>& items) {
  auto balloon = std::make_unique<CBalloon>(port_, services_, page, kind, owner.Handle(), items);
  balloon->Open();
  return balloon;
}

Window* BalloonWindows::CreateThankYouBalloon(Window& owner, std::string_view text) {
  auto* thanks =
      new CBalloonRecognition(port_, services_.skin, std::string(text), BALLOON, owner.Handle());
  // Its start-up never destroys the window, so a failed Open means no peer was made: the object
  // never gets the last message that would delete it.
  if (!thanks->Open()) {
    delete thanks;
    return nullptr;
  }
  return thanks;
}
