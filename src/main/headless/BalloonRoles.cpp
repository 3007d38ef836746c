/*
 * Gives a headless runner one lookup for each named piece of a balloon, such as its title line,
 * arrows or answer entry. A table pairs each name with a small function that walks from the
 * balloon to the piece's window and yields null where a link is missing. A role starts from the
 * main window's current balloon each time it is called, so it follows balloons that open and
 * close.
 */
#include "main/headless/BalloonRoles.h"

#include <functional>
#include <string_view>
#include <utility>

#include "answers/AnswerWindow.h"
#include "balloons/CArrow.h"
#include "balloons/CBaceLayeredDialog.h"
#include "balloons/CBalloon.h"
#include "balloons/CBalloonRecognition.h"
#include "balloons/CMiddleBalloon.h"
#include "platform/headless/HeadlessPort.h"
#include "sharing/TwitterButton.h"

void AddBalloonRoles(HeadlessRunner& runner) {
  using Piece = std::function<const Window*(const CBalloon&)>;
  const std::pair<const char*, Piece> pieces[] = {
      {"title",
       [](const CBalloon& b) -> const Window* {
         return b.Lines().empty() ? nullptr : b.Lines().front();
       }},
      {"close", [](const CBalloon& b) -> const Window* { return b.CloseButton(); }},
      {"tweet", [](const CBalloon& b) -> const Window* { return b.GetTwitterButton(); }},
      {"left-arrow", [](const CBalloon& b) -> const Window* { return b.LeftArrow(); }},
      {"right-arrow", [](const CBalloon& b) -> const Window* { return b.RightArrow(); }},
      {"send",
       [](const CBalloon& b) -> const Window* {
         return b.GetAnswerWindow() ? b.GetAnswerWindow()->GetSendButton() : nullptr;
       }},
      {"entry",
       [](const CBalloon& b) -> const Window* {
         const AnswerWindow* answers = b.GetAnswerWindow();
         const SendButton* send = answers ? answers->GetSendButton() : nullptr;
         return send ? send->GetEditBox() : nullptr;
       }},
  };
  for (const auto& [name, piece] : pieces) {
    const bool close = std::string_view(name) == "close";
    // The piece and the flag are captured by value: the table is a local that dies when this
    // function returns, and a reference into it would dangle in later calls.
    runner.AddRole(name, [piece, close](HeadlessPort& port, CRssMobbitDlg& dlg) {
      const auto* balloon = dynamic_cast<const CBalloon*>(dlg.Balloon());
      const Window* window = balloon ? piece(*balloon) : nullptr;
      // Without a balloon, "close" is the thank-you balloon's close button.
      if (window == nullptr && close) {
        // The search does not stop at the first match, so with several thank-you balloons the last
        // in the port's order wins.
        for (WindowHandle h : port.Windows()) {
          const auto* thanks = dynamic_cast<const CBalloonRecognition*>(port.Find(h)->window);
          if (thanks != nullptr) window = thanks->CloseButton();
        }
      }
      return window ? window->Handle() : WindowHandle{};
    });
  }
}
