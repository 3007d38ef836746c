/*
 * Runs a balloon as a small state machine driven by one timer. Creation places the window and
 * starts the clock; the first tick with no opening effect left to play builds the pieces, after
 * which the clock stops. A close request destroys the pieces, then either closes at once (a
 * question) or resumes the clock for an effect, whose end is reported to the owner before the
 * window closes. The state is read from the pointers and `closing_`: no close button while not
 * closing means that nothing is built yet.
 */
#include "balloons/CBalloon.h"

#include "answers/AnswerWindow.h"
#include "balloonparts/BalloonLayout.h"
#include "balloonparts/CArrow.h"
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CMiddleBalloon.h"
#include "balloonparts/CloseButton.h"
#include "behaviour/BalloonEvent.h"
#include "services/Clock.h"
#include "sharing/TwitterButton.h"
#include "text/Literals.h"
#include "text/WebLink.h"
#include "window/Messages.h"

namespace {

constexpr std::uintptr_t kClockTimer = 1;
constexpr int kClockPeriodMs = 100;

// Takes the pointer by reference so that the member itself becomes null. A piece that was never
// built, such as the arrows of a news balloon, is passed over.
template <class Piece>
void DestroyPiece(Piece*& piece) {
  if (piece != nullptr) piece->DestroyWindow();
  piece = nullptr;
}

}  // namespace

CBalloon::CBalloon(Port& port, const BalloonServices& services, int page, int kind,
                   WindowHandle owner, std::vector<const FeedItem*> items)
    : Window(port),
      services_(services),
      owner_(owner),
      items_(std::move(items)),
      kind_(kind),
      page_(page),
      skin_(services.skin) {
  // WAIT is neither of the two closing animations OnTimer looks for, so a news or question balloon
  // can tick without being taken for one that has finished closing.
  skin_.SetAnimation(WAIT, "", 0);
}

CBalloon::~CBalloon() {
  // While the skin still exists: the effect window draws it until it is gone.
  DestroyWindow();
}

bool CBalloon::Open() { return Create(WindowKind::kLayeredPopup, owner_, true); }

// OnInitDialog sizes the window by this number and the layouts later build that many lines, so
// both calls must give the same result. They do because the items, kind and page stay as
// constructed.
int CBalloon::lineCount() const {
  if (kind_ == SLEEPBALLOON) return balloonlayout::CloudLineCount(items_.size(), page_);
  return balloonlayout::SpeechLineCount(items_.front()->title);
}

bool CBalloon::OnInitDialog() {
  const Rect mascot = GetPort().WindowRect(owner_);
  const Rect placed =
      balloonlayout::PlaceBalloon(kind_, mascot, lineCount(), GetPort().VirtualScreen());
  MoveWindow(placed.left, placed.top, placed.Width(), placed.Height());
  if (kind_ == SLEEPBALLOON) {
    const Rect effect = balloonlayout::HistoryEffectRect(GetWindowRect());
    skin_.SetAnimation(SLEEPBALLOON, "", 0);
    effect_ = new CBaceLayeredDialog(GetPort(), &skin_, effect.left, effect.top, effect.right,
                                     effect.bottom);
    // The picture is the `skin_` member, not a heap object, so the handler that would delete it
    // with the window is removed.
    effect_->onDestroy = nullptr;
    effect_->Create(*this);
  }
  SetTimer(kClockTimer, kClockPeriodMs);
  clockRunning_ = true;
  // Taken together with the timer's start, as the origin from which ResumeClock works out the old
  // beat.
  clockOrigin_ = GetPort().GetClock().MillisecondsSinceStart();
  return true;
}

// The order of the steps matters. A news balloon has no effect window, so its first tick builds
// the content and, in the same call, reaches the last test and stops the clock. A history balloon
// keeps ticking until its cloud has opened, and only then builds.
void CBalloon::OnTimer(std::uintptr_t) {
  if (effect_ != nullptr) effect_->Present();
  if (closeButton_ == nullptr && !closing_ && (effect_ == nullptr || skin_.IsFinished())) {
    BuildContent();
  }
  const int type = skin_.CurrentType();
  // The animation type tells a finished closing effect from a finished opening one. Both the
  // report and the close are posted, so this window still exists for the rest of the handler.
  if ((type == SLEEPBALLOON2 || type == ERASEBALLOON) && skin_.IsFinished()) {
    if (effect_ != nullptr) {
      effect_->onDestroy = nullptr;
      DestroyPiece(effect_);
    }
    Report(kBalloonClosed);
    PostMessage(kWmClose);
  }
  // The first tick after a resume came after a shortened wait; from here the timer returns to its
  // full period.
  if (clockResuming_) {
    clockResuming_ = false;
    SetTimer(kClockTimer, kClockPeriodMs);
  }
  // Built and still: nothing moves until the balloon closes.
  if (closeButton_ != nullptr && !closing_ && (effect_ == nullptr || skin_.IsFinished())) {
    KillTimer(kClockTimer);
    clockRunning_ = false;
  }
  Default();
}

void CBalloon::ResumeClock() {
  // A clock that is still running, as during the cloud's opening, keeps its timer and its beat.
  if (clockRunning_) return;
  clockRunning_ = true;
  clockResuming_ = true;
  const std::int32_t since =
      Clock::Elapsed(clockOrigin_, GetPort().GetClock().MillisecondsSinceStart());
  // Waits only for what is left of the current period: 1234 ms after the origin gives 100 - 34 =
  // 66, so the tick falls at 1300. Exactly 1200 gives a full 100, not 0.
  SetTimerFirstAfter(kClockTimer, kClockPeriodMs - since % kClockPeriodMs);
}

// The layout comes first because the close button is owned by the top piece it creates. A history
// that fits on one page gets no arrows.
void CBalloon::BuildContent() {
  if (kind_ == SLEEPBALLOON) {
    BuildCloudLayout();
  } else {
    BuildSpeechLayout();
  }
  AddCloseButton();
  const Rect r = GetWindowRect();
  if (kind_ == ANSWERBALLOON) {
    answerWindow_ = new AnswerWindow(GetPort(), services_, items_.front()->title, r);
    answerWindow_->Create(Handle());
  } else if (kind_ == BALLOON) {
    tweetButton_ = new TwitterButton(GetPort(), services_, *items_.front(), r);
    tweetButton_->Create(Handle());
  } else if (items_.size() > static_cast<std::size_t>(balloonlayout::kEntriesPerPage)) {
    AddPageArrows();
  }
}

void CBalloon::Underline(CMiddleBalloon& line, bool underlined) {
  // Mouse moves arrive in quick succession, so a line is repainted only when its state really
  // changes.
  if (line.viewer.underlined == underlined) return;
  line.viewer.underlined = underlined;
  line.viewer.Repaint();
}

void CBalloon::UnderlineAll(bool underlined) {
  for (CMiddleBalloon* line : lines_) Underline(*line, underlined);
}

void CBalloon::BuildSpeechLayout() {
  const Rect r = GetWindowRect();
  // `page_` is used as an index here, so it must lie within the items: 0 for a balloon with a
  // single item.
  const FeedItem& item = *items_[static_cast<std::size_t>(page_)];
  const int count = lineCount();
  const std::vector<std::string> texts =
      balloonlayout::SpeechLines(services_.skin.codepage, item.title, count);
  const balloonlayout::SpeechRects rects = balloonlayout::SpeechLayout(r, count);
  const SkinServices& skin = services_.skin;

  auto* plateImage =
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageDatePlate), 0);
  datePlate_ =
      new CBaceLayeredDialog(GetPort(), plateImage, rects.datePlate.left, rects.datePlate.top,
                             rects.datePlate.right, rects.datePlate.bottom);
  auto* dateViewer = new CTextViewer(GetPort(), FormatDate(item.pubDate), false);
  // The date viewer is kept in no member, so the plate's handler is what frees it, together with
  // the plate's picture.
  datePlate_->onDestroy = [plateImage, dateViewer] {
    delete plateImage;
    delete dateViewer;
  };

  topPiece_ = new CBaceLayeredDialog(
      GetPort(),
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageBalloonTop), 0),
      rects.top.left, rects.top.top, rects.top.right, rects.top.bottom);

  middleImage_ =
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageBalloonMiddle), 0);
  for (int i = 0; i < count; ++i) {
    const Rect& lr = rects.lines[static_cast<std::size_t>(i)];
    auto* line = new CMiddleBalloon(GetPort(), middleImage_, texts[static_cast<std::size_t>(i)],
                                    item.link, lr.left, lr.top, lr.right, lr.bottom, false);
    if (!item.link.empty()) {
      line->onMouseMove = [this](unsigned, Point) { UnderlineAll(true); };
      line->onMouseLeave = [this] { UnderlineAll(false); };
      line->onSetCursor = [this](WindowHandle, unsigned, MessageId) {
        GetPort().SetCursor(CursorShape::kHand);
      };
    }
    // Only the first line keeps its handler. Otherwise the one shared picture would be deleted
    // once per line, three times for a title of three lines.
    if (i > 0) line->onDestroy = nullptr;
    lines_.push_back(line);
  }

  bottomPiece_ = new CBaceLayeredDialog(
      GetPort(),
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageBalloonBottom), 0),
      rects.bottom.left, rects.bottom.top, rects.bottom.right, rects.bottom.bottom);

  for (CMiddleBalloon* line : lines_) line->Create(*this);
  topPiece_->Create(*this);
  bottomPiece_->Create(*this);
  // The plate is owned by the top piece and the date text by the plate, so each owner's window
  // must exist before the next is created.
  datePlate_->Create(*topPiece_);
  dateViewer->Create(datePlate_->Handle());
}

void CBalloon::BuildCloudLayout() {
  const Rect r = GetWindowRect();
  const int count = lineCount();
  const balloonlayout::CloudRects rects = balloonlayout::CloudLayout(r, count);
  const SkinServices& skin = services_.skin;

  topPiece_ = new CBaceLayeredDialog(
      GetPort(),
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageCloudTop), 0),
      rects.top.left, rects.top.top, rects.top.right, rects.top.bottom);

  middleImage_ =
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageCloudMiddle), 0);
  // A page past either end of the list still has five entries (lineCount); they stay empty
  // rather than reading outside the list.
  static const FeedItem kNoItem;
  for (int k = 0; k < count; ++k) {
    // Signed and wide, so that a negative page stays negative instead of wrapping round. With five
    // entries a page, page 1 covers 5 to 9 and page -1 covers -5 to -1, which lies wholly outside
    // the list.
    const long long index = static_cast<long long>(page_) * balloonlayout::kEntriesPerPage + k;
    const bool inList = index >= 0 && index < static_cast<long long>(items_.size());
    const FeedItem& item = inList ? *items_[static_cast<std::size_t>(index)] : kNoItem;
    const Rect& lr = rects.lines[static_cast<std::size_t>(k)];
    auto* line = new CMiddleBalloon(GetPort(), middleImage_, balloonlayout::CloudEntryText(item),
                                    item.link, lr.left, lr.top, lr.right, lr.bottom, true);
    // Every entry underlines alone, the link-less message entry too.
    line->onMouseMove = [line](unsigned, Point) { Underline(*line, true); };
    line->onMouseLeave = [line] { Underline(*line, false); };
    line->onSetCursor = [this](WindowHandle, unsigned, MessageId) {
      GetPort().SetCursor(CursorShape::kHand);
    };
    if (k > 0) line->onDestroy = nullptr;
    lines_.push_back(line);
  }

  bottomPiece_ = new CBaceLayeredDialog(
      GetPort(),
      new AnimationColunm(skin.resources, skin.png, std::string(literals::kImageCloudBottom), 0),
      rects.bottom.left, rects.bottom.top, rects.bottom.right, rects.bottom.bottom);

  for (CMiddleBalloon* line : lines_) line->Create(*this);
  topPiece_->Create(*this);
  bottomPiece_->Create(*this);
}

void CBalloon::AddCloseButton() {
  const Rect at = balloonlayout::CloseButtonRect(GetWindowRect());
  closeButton_ = MakeCloseButton(GetPort(), services_.skin, Handle(), at.left, at.top);
  // The top piece owns the window, but the press is posted to the balloon, whose handle was passed
  // above.
  closeButton_->Create(topPiece_ != nullptr ? topPiece_->Handle() : Handle());
}

void CBalloon::AddPageArrows() {
  rightArrow_ = new CArrow(GetPort(), services_.skin, 1);
  rightArrow_->Create(Handle());
  leftArrow_ = new CArrow(GetPort(), services_.skin, 0);
  leftArrow_->Create(Handle());
}

void CBalloon::Report(BalloonEvent event) {
  GetPort().Post(owner_, UM_BALLOON_EVENT, static_cast<WParam>(event), 0);
}

// The left arrow leads to the next history page and the right one to the previous. Arrows and a
// sent answer close the balloon without going through Close, so no closing effect plays.
LResult CBalloon::OnUserMessage(MessageId msg, WParam w, LParam l) {
  switch (msg) {
    case UM_CLOSE_BALLOON:
      Close(w == 1);
      return 0;
    case UM_LEFT_ARROW:
    case UM_RIGHT_ARROW:
    case UM_ANSWER_SENT:
      Report(msg == UM_LEFT_ARROW    ? kHistoryNextPage
             : msg == UM_RIGHT_ARROW ? kHistoryPreviousPage
                                     : kAnswerSent);
      PostMessage(kWmClose);
      return 0;
    default:
      return Window::OnUserMessage(msg, w, l);
  }
}

void CBalloon::Close(bool hiding) {
  // Set before the close button goes: OnTimer would otherwise take the missing button for a
  // balloon not yet built and build everything again.
  closing_ = true;
  // The close button and the date plate are owned by the top piece, so they are destroyed before
  // it, while their pointers are still good.
  DestroyPiece(closeButton_);
  DestroyPiece(tweetButton_);
  DestroyPiece(leftArrow_);
  DestroyPiece(rightArrow_);
  DestroyPiece(datePlate_);
  DestroyPiece(topPiece_);
  DestroyPiece(bottomPiece_);
  // The first line owns the shared image, so it goes last.
  while (!lines_.empty()) {
    lines_.back()->DestroyWindow();
    lines_.pop_back();
  }
  middleImage_ = nullptr;

  // Only a question tells hiding from dismissal, and it closes without an effect.
  if (kind_ == ANSWERBALLOON) {
    Report(hiding ? kQuestionClosedByHide : kQuestionDismissed);
    PostMessage(kWmClose);
  } else if (kind_ == SLEEPBALLOON) {
    // The effect window from the opening still shows this skin, so changing the animation is
    // enough. A news balloon has no such window and gets one below, over its whole rectangle.
    skin_.SetAnimation(SLEEPBALLOON2, "", 0);
    ResumeClock();
  } else {
    ResumeClock();
    const Rect r = GetWindowRect();
    skin_.SetAnimation(ERASEBALLOON, "", 0);
    // An earlier effect window (a second close request) stays until the balloon goes.
    effect_ = new CBaceLayeredDialog(GetPort(), &skin_, r.left, r.top, r.right, r.bottom);
    effect_->onDestroy = nullptr;
    effect_->Create(*this);
  }
}

bool CBalloon::OnSetCursor(WindowHandle, unsigned, MessageId) {
  GetPort().SetCursor(CursorShape::kHand);
  return true;
}

// A click closes a news balloon at once, without the erase effect. A question stays open and only
// reports the click; a history balloon does neither.
void CBalloon::OnLButtonDown(unsigned, Point) {
  const std::string& link = items_.front()->link;
  if (WebLink::Accepts(link)) GetPort().OpenUrl(link);
  if (kind_ == BALLOON) {
    Report(kBalloonClosed);
    PostMessage(kWmClose);
  } else if (kind_ == ANSWERBALLOON) {
    Report(kAnswerBalloonClicked);
  }
  Default();
}

void CBalloon::OnDestroy() {
  // Every piece is owned by this window and goes with it; none may be reached afterwards.
  closeButton_ = nullptr;
  tweetButton_ = nullptr;
  answerWindow_ = nullptr;
  leftArrow_ = rightArrow_ = nullptr;
  topPiece_ = bottomPiece_ = datePlate_ = nullptr;
  effect_ = nullptr;
  lines_.clear();
  middleImage_ = nullptr;
  Default();
}
