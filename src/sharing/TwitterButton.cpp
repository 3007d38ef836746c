#include "sharing/TwitterButton.h"

#include "balloonparts/BalloonLayout.h"
#include "sharing/TweetIntent.h"
#include "sharing/TweetIntentHost.h"
#include "text/Literals.h"

TwitterButton::TwitterButton(Port& port, const BalloonServices& services, const FeedItem& item,
                             const Rect& balloonRect)
    : LayeredDialog(port),
      codepage_(services.skin.codepage),
      image_(services.skin.resources, services.skin.png, std::string(literals::kImageTweetButton),
             0),
      balloonRect_(balloonRect),
      item_(item) {}

bool TwitterButton::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kLayeredPopup, owner, true);
}

std::string TwitterButton::IntentUrl() const {
  return TweetIntentUrl(codepage_, sharing::kTweetIntentHost, item_);
}

bool TwitterButton::OnInitDialog() {
  // The main window, as the owner of the news balloon that owns this button.
  const Rect mascot = GetPort().WindowRect(GetPort().OwnerOf(Owner()));
  const Rect r = balloonlayout::TweetButtonRect(balloonRect_, mascot, GetPort().VirtualScreen());
  ShowWindow(true);
  LayeredDialog::Present(image_, *this, r.Width(), r.Height(), r.left, r.top);
  return true;
}

bool TwitterButton::OnSetCursor(WindowHandle, unsigned, MessageId) {
  GetPort().SetCursor(CursorShape::kHand);
  return true;
}

void TwitterButton::OnLButtonDown(unsigned, Point) {
  Default();
  // The intent host is ours and https, so the URL is always a web link.
  GetPort().OpenUrl(IntentUrl());
}
