#pragma once
// The tweet button beside a news balloon: pressing it opens the browser on a tweet pre-filled
// with the item's title and link. The balloon and the button stay.
#include "balloonparts/BalloonServices.h"
#include "feeds/FeedItem.h"
#include "skin/AnimationColunm.h"
#include "window/LayeredDialog.h"

class TwitterButton : public LayeredDialog {
 public:
  // `item` must outlive the button: no feed is read while a balloon is open.
  TwitterButton(Port& port, const BalloonServices& services, const FeedItem& item,
                const Rect& balloonRect);

  bool Create(WindowHandle owner);

  // The URL a press opens.
  std::string IntentUrl() const;

 protected:
  bool OnInitDialog() override;
  bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) override;
  void OnLButtonDown(unsigned flags, Point point) override;

 private:
  const Codepage& codepage_;
  AnimationColunm image_;
  Rect balloonRect_;
  const FeedItem& item_;
};
