/*
 * Makes both sorts of balloon and remembers the newest of each together with its window handle.
 * The raw pointers are not reset when a balloon goes, so Piece asks the port whether the handle is
 * alive before it follows the pointer.
 */
#include "balloons/BalloonWindows.h"

#include "balloonparts/CBaceLayeredDialog.h"
#include "balloons/BalloonPieces.h"
#include "balloons/CBalloon.h"
#include "balloons/CBalloonRecognition.h"
#include "window/Port.h"

BalloonWindows::BalloonWindows(Port& port, BalloonServices services)
    : port_(port), services_(std::move(services)) {}

std::unique_ptr<Window> BalloonWindows::CreateBalloon(Window& owner, int page, int kind,
                                                      const std::vector<const FeedItem*>& items) {
  auto balloon = std::make_unique<CBalloon>(port_, services_, page, kind, owner.Handle(), items);
  balloon->Open();
  balloon_ = balloon.get();
  // Read after Open, because the handle belongs to the window that Open creates.
  balloonHandle_ = balloon->Handle();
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
  thanks_ = thanks;
  thanksHandle_ = thanks->Handle();
  return thanks;
}

WindowHandle BalloonWindows::Piece(std::string_view name) const {
  const Window* piece = nullptr;
  if (balloonHandle_ && port_.IsAlive(balloonHandle_)) piece = BalloonPiece(*balloon_, name);
  // The thank-you balloon is asked only when the first search found nothing, for instance while a
  // news balloon has not built its close button yet.
  if (piece == nullptr && name == "close" && thanksHandle_ && port_.IsAlive(thanksHandle_)) {
    piece = thanks_->CloseButton();
  }
  return piece ? piece->Handle() : WindowHandle{};
}
