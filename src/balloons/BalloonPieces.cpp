/*
 * Looks a name up among the balloon's current pieces through its accessors. CBalloon nulls its
 * pointers as pieces go, so a piece not built yet or already closed gives null.
 */
#include "balloons/BalloonPieces.h"

#include "answers/AnswerWindow.h"
#include "balloonparts/CArrow.h"
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CMiddleBalloon.h"
#include "balloons/CBalloon.h"
#include "sharing/TwitterButton.h"

const Window* BalloonPiece(const CBalloon& balloon, std::string_view name) {
  const AnswerWindow* answers = balloon.GetAnswerWindow();
  const SendButton* send = answers ? answers->GetSendButton() : nullptr;
  // A title split over several lines is represented by its first; in a history balloon this is the
  // page's first entry.
  if (name == "title") return balloon.Lines().empty() ? nullptr : balloon.Lines().front();
  if (name == "close") return balloon.CloseButton();
  if (name == "tweet") return balloon.GetTwitterButton();
  if (name == "left-arrow") return balloon.LeftArrow();
  if (name == "right-arrow") return balloon.RightArrow();
  if (name == "send") return send;
  if (name == "entry") return send ? send->GetEditBox() : nullptr;
  return nullptr;
}
