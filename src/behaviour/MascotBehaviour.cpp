#include "behaviour/MascotBehaviour.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "behaviour/BalloonEvent.h"
#include "behaviour/IdleRoll.h"
#include "behaviour/QuestionText.h"
#include "skin/AnimationType.h"
#include "text/Literals.h"

namespace {

bool IsOneOf(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

MascotBehaviour::MascotBehaviour(const MascotParts& parts)
    : skin_(parts.skin),
      window_(parts.window),
      balloons_(parts.balloons),
      news_(parts.news),
      questions_(parts.questions),
      blog_(parts.blog),
      timeline_(parts.timeline),
      clock_(parts.clock),
      random_(parts.random),
      lastCheckTime_(parts.clock.SecondsSince1970()) {}

bool MascotBehaviour::OnTick() {
  if (skin_.IsSwitching()) return false;
  if (skin_.IsFrameDue()) window_.Redraw();
  if (balloons_.HasBalloon() || !window_.IsVisible()) return false;

  const std::int64_t now = clock_.SecondsSince1970();
  if (skin_.CurrentType() == WAIT && !ReadInFlight()) {
    // A check held back while the user must not be interrupted stays due, and runs at the
    // first tick after, as one held back by a hidden window does. A said notice goes first: the
    // check stays due and follows it.
    if (!said_.Empty() && !window_.IsQuiet()) {
      PresentSaid();
    } else if (now - lastCheckTime_ > checkInterval_ && !window_.IsQuiet()) {
      CheckFeeds();
      lastCheckTime_ = now;
    } else {
      IdleTick();
    }
  }

  const int type = skin_.CurrentType();
  if (!skin_.IsLooping() && skin_.IsFinished() &&
      !IsOneOf(type, {PRINT, SLEEP, QUESTION, REVERENCE})) {
    Play(WAIT);
    window_.Redraw();
  }

  if (skin_.CurrentType() == SLEEP && skin_.IsFinished() && PrepareHistory()) {
    Play(SLEEPING);
    window_.Redraw();
  }

  // Also reopens the history after a page arrow closed it, with the page the arrow chose.
  if (!balloons_.HasBalloon() && skin_.CurrentType() == SLEEPING) OpenHistoryBalloon();

  if (skin_.IsFrameDue()) {
    window_.Redraw();
    return true;
  }
  OpenPresentationBalloon();
  return true;
}

void MascotBehaviour::IdleTick() {
  if (swaggerPending_) {
    if (swaggerCountdown_ > 0) {
      --swaggerCountdown_;
    } else {
      Play(SWAGGERING);
      swaggerPending_ = false;
      swaggerCountdown_ = 0;
    }
  }

  // Rolled even in the tick that struck the pose, so an act or a question can replace it.
  const int roll = idleroll::Roll(random_.Rand());
  if (roll < idleroll::kActRollsPerVariant * idleroll::kActVariants) {
    Play(RANDAM, roll / idleroll::kActRollsPerVariant);
  } else if (idleroll::Acts(roll) && !window_.IsQuiet()) {
    AskQuestion();
  }
}

bool MascotBehaviour::Say(FeedItem notice) {
  return said_.Offer(std::move(notice), clock_.MillisecondsSinceStart());
}

void MascotBehaviour::PresentSaid() {
  presentedSaid_ = said_.Take();
  currentItem_ = &presentedSaid_;
  if (onSaidPresented_) onSaidPresented_(presentedSaid_);
  BeginPresentation(PRINT, presentedSaid_.category);
}

void MascotBehaviour::OpenPresentationBalloon() {
  const int type = skin_.CurrentType();
  if (!skin_.IsFinished() || currentItem_ == nullptr) return;
  // A finished presentation waits for its balloon while the user must not be interrupted; the
  // history, which the user asked for, does not.
  if ((type == PRINT || type == QUESTION) && !balloons_.HasBalloon()) {
    if (window_.IsQuiet()) return;
    balloons_.OpenBalloon(0, type == PRINT ? BALLOON : ANSWERBALLOON, {currentItem_});
  } else if (type == REVERENCE && !balloons_.HasThankYouBalloon()) {
    if (window_.IsQuiet()) return;
    balloons_.OpenThankYouBalloon(literals::kThankYou);
  }
}

int MascotBehaviour::OnBalloonEvent(int code) {
  switch (code) {
    case kBalloonClosed:
      DestroyBalloon();
      if (skin_.CurrentType() == SLEEPING) {
        Play(WAKE);
      } else if (skin_.CurrentType() == PRINT) {
        Play(PRINTEND);
      }
      window_.Redraw();
      break;
    case kHistoryNextPage:
    case kHistoryPreviousPage:
      // No redraw: the next tick reopens the history at the new page, wrapped there.
      DestroyBalloon();
      window_.RunIdlePass();
      historyPage_ += code == kHistoryNextPage ? 1 : -1;
      break;
    case kAnswerBalloonClicked:
      break;
    case kAnswerSent:
      DestroyBalloon();
      RecordCurrentQuestion();
      Play(REVERENCE);
      window_.Redraw();
      break;
    case kThankYouBalloonClosed:
      if (balloons_.HasThankYouBalloon()) balloons_.DestroyThankYouBalloon();
      Play(REVERENCEEND);
      window_.Redraw();
      break;
    case kQuestionDismissed:
      // Dismissed by a drag or the history command, it arrives in MOVE or SLEEP and is not taken
      // as an answer.
      DestroyBalloon();
      if (skin_.CurrentType() == QUESTION) {
        RecordCurrentQuestion();
        Play(WAIT);
      }
      window_.Redraw();
      break;
    case kQuestionClosedByHide:
      DestroyBalloon();
      if (skin_.CurrentType() == QUESTION) Play(WAIT);
      window_.Redraw();
      break;
    default:
      throw std::runtime_error(std::string(literals::kUnknownBalloonEvent));
  }
  return 0;
}

void MascotBehaviour::SetCheckSchedule(std::int64_t firstAfter, std::int64_t interval) {
  checkInterval_ = interval;
  lastCheckTime_ = clock_.SecondsSince1970() - interval + firstAfter;
}

void MascotBehaviour::OnHide() {
  const int type = skin_.CurrentType();
  if (balloons_.HasBalloon()) {
    if (type == PRINT || type == SLEEPING) {
      balloons_.CloseBalloon(false);
    } else if (type == QUESTION) {
      balloons_.CloseBalloon(true);
    }
  }
  if ((type == REVERENCEEND || type == REVERENCE) && balloons_.HasThankYouBalloon()) {
    balloons_.CloseThankYouBalloon();
  }
  window_.Redraw();
}

void MascotBehaviour::OnHistoryCommand() {
  if (balloons_.HasBalloon()) balloons_.CloseBalloon(false);
  Play(SLEEP);
  // Read while falling asleep, so the cloud opens without a pause when the read is quick.
  historyReady_ = false;
  RequestHistoryRead();
}

void MascotBehaviour::OnPress() {
  dragging_ = true;
  dragMoved_ = false;
}

void MascotBehaviour::OnDragMove() {
  const int type = skin_.CurrentType();
  if (!IsOneOf(type, {WAIT, PRINT, RELEAS, SLEEP, SLEEPING, QUESTION, REVERENCE, REVERENCEEND})) {
    return;
  }
  dragMoved_ = true;
  if (IsOneOf(type, {QUESTION, PRINT, SLEEPING}) && balloons_.HasBalloon()) {
    balloons_.CloseBalloon(false);
  }
  if ((type == REVERENCEEND || type == REVERENCE) && balloons_.HasThankYouBalloon()) {
    balloons_.CloseThankYouBalloon();
  }
  if (ReadInFlight()) interrupted_ = true;
  Play(MOVE);
  window_.Redraw();
}

void MascotBehaviour::OnDrop() {
  if (dragMoved_) {
    Play(RELEAS);
    window_.Redraw();
  }
  dragging_ = false;
}

void MascotBehaviour::BeginPresentation(int type, std::string_view printType) {
  // Counting every animation of the printType, whatever its type, would let a notice without a
  // PRINT animation of its own start a looping one that never finishes.
  const int count = skin_.CountAnimations(type, printType);
  if (count <= 0) return;
  random_.Srand(static_cast<std::uint32_t>(clock_.SecondsSince1970()));
  const int index = random_.Rand() % count;
  if (!interrupted_) skin_.SetAnimation(type, printType, index);
  if (type == PRINT) {
    swaggerPending_ = true;
    swaggerCountdown_ = kSwaggerDelay;
  }
}

bool MascotBehaviour::PrepareHistory() {
  if (!historyReady_ && !historyWanted_) RequestHistoryRead();
  if (!historyReady_) return false;
  historyReady_ = false;
  newsLoaded_ = news_.Apply();
  historyPage_ = 0;
  return true;
}

void MascotBehaviour::OpenHistoryBalloon() {
  std::vector<const FeedItem*> items;
  if (newsLoaded_) {
    items = news_.Items();
  } else {
    historyMessage_ = FeedItem{std::string(literals::kHistoryFetchFailed), {}, {}, {}};
    items.push_back(&historyMessage_);
  }
  if (items.empty()) {
    historyMessage_ = FeedItem{std::string(literals::kHistoryEmpty), {}, {}, {}};
    items.push_back(&historyMessage_);
  }

  const auto count = static_cast<std::int64_t>(items.size());
  if (historyPage_ < 0) historyPage_ = static_cast<int>((count - 1) / kHistoryPageSize);
  if (static_cast<std::int64_t>(historyPage_) * kHistoryPageSize >= count) historyPage_ = 0;
  balloons_.OpenBalloon(historyPage_, SLEEPBALLOON, items);
}

void MascotBehaviour::DestroyBalloon() {
  if (balloons_.HasBalloon()) balloons_.DestroyBalloon();
}

void MascotBehaviour::RecordCurrentQuestion() {
  remembered_.answeredQuestions.push_back(OneLineQuestion(currentQuestion_));
}

bool MascotBehaviour::IsAnswered(std::string_view question) const {
  const std::string line = OneLineQuestion(question);
  const auto& answered = remembered_.answeredQuestions;
  return std::find(answered.begin(), answered.end(), line) != answered.end();
}

void MascotBehaviour::Play(int type, int index) { skin_.SetAnimation(type, {}, index); }
