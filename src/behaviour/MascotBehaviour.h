#pragma once
// The mascot's behaviour as the main window runs it: the 33 ms tick, the balloons' events, the
// hide, history and drag actions, and the choice of what to present (notices, questions, the
// history of notices). The state is the type of the skin's current animation; this class keeps
// the flags and remembered texts around it and reaches everything else through MascotParts.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "behaviour/BalloonHost.h"
#include "behaviour/FeedReader.h"
#include "behaviour/MascotSkin.h"
#include "behaviour/MascotWindow.h"
#include "behaviour/Random.h"
#include "behaviour/SaidNoticeQueue.h"
#include "feeds/FeedItem.h"
#include "services/Clock.h"

// Everything the behaviour works with; all of it outlives the behaviour.
struct MascotParts {
  MascotSkin& skin;
  MascotWindow& window;
  BalloonHost& balloons;
  FeedReader& news;
  FeedReader& questions;
  FeedReader& blog;
  FeedReader& timeline;
  const Clock& clock;
  Random& random;
};

// What survives a restart through the settings file.
struct RememberedState {
  std::string lastNewsDate;
  std::string lastBlogDate;
  std::string lastTimelineDate;
  // One line each (see OneLineQuestion), oldest first; only grows.
  std::vector<std::string> answeredQuestions;
};

class MascotBehaviour {
 public:
  static constexpr std::int64_t kCheckInterval = 600;
  static constexpr int kSwaggerDelay = 5;
  static constexpr int kHistoryPageSize = 5;

  // The first feed check comes only after kCheckInterval seconds from now.
  explicit MascotBehaviour(const MascotParts& parts);
  MascotBehaviour(const MascotBehaviour&) = delete;
  MascotBehaviour& operator=(const MascotBehaviour&) = delete;

  // The body of timer 1. Returns false on the early returns that skip the framework's default
  // processing of the timer message, true when that processing should follow.
  bool OnTick();
  // How many ticks from the one just run until the first that may do more than an idle roll
  // that leaves the mascot standing and the pose countdown: the current frame's end, the act or
  // question a coming roll draws, the pose, the feed check. 1 when the next tick matters (a
  // balloon, a drag, a finished animation, a read). Ticks before it can be skipped with
  // SkipTicks, so the window sleeps until it instead of waking every `tickMs`. `sinceBeatMs`: how
  // long after its beat the tick just run came (and drew its frame); the ticks counted are beats.
  int TicksUntilDue(int tickMs, int sinceBeatMs = 0) const;
  // Accounts for `count` ticks that were not run, all before the due one: their draws and the
  // countdown, exactly as OnTick would have made them.
  void SkipTicks(int count);
  // Message 0x468; returns the message result, 0. Throws std::runtime_error carrying the code
  // page 932 text "エラーです" for a code outside BalloonEvent.
  int OnBalloonEvent(int code);

  // After the window has been hidden by "隠す".
  void OnHide();
  // "履歴": fall asleep and show the past notices.
  void OnHistoryCommand();
  // Left button down on the mascot.
  void OnPress();
  // A mouse move while dragging, away from the press point, before the window moves.
  void OnDragMove();
  // Left button released; ends the drag.
  void OnDrop();
  bool IsDragging() const { return dragging_; }
  // A different feed schedule (the demo's): the first check more than `firstAfter` seconds from
  // now, then one every `interval` seconds. Without it, every kCheckInterval seconds.
  void SetCheckSchedule(std::int64_t firstAfter, std::int64_t interval);

  // The feed-dependent actions the tick starts; public so the window can run them from a demo
  // or a test as the tick would. CheckFeeds and AskQuestion start a read; the rest of their step
  // runs when it ends.
  void CheckFeeds();
  void AskQuestion();
  // Takes up the history's read, started when the mascot began to fall asleep (starts it now if
  // none is running): true once the news items are in place, false while the read is in flight.
  bool PrepareHistory();
  void OpenHistoryBalloon();
  // A read has been started and has not ended yet. Meanwhile the tick keeps the frames moving but
  // makes no idle roll and starts no check, so no draw slips between a read and its result.
  bool ReadInFlight() const { return reading_ != Read::kNone; }
  // The program is ending: the running read is dropped, and nothing of it is applied.
  void AbandonReads();
  // Starts a PRINT or QUESTION animation of that printType, a variant chosen at random after a
  // reseed from the clock. Does nothing when the skin has no animation of that type and printType.
  void BeginPresentation(int type, std::string_view printType);

  // A notice another program of the user's asks the mascot to say (code page 932, its pubDate
  // the day it was said). It waits for the first tick at which a feed check could start, the
  // schedule aside, and is presented as a news item, with none of the feeds' bookkeeping. False
  // when refused by the flood rule.
  bool Say(FeedItem notice);
  std::size_t SaidWaiting() const { return said_.Waiting(); }
  // Called when a said notice's presentation begins.
  void SetOnSaidPresented(std::function<void(const FeedItem&)> onPresented) {
    onSaidPresented_ = std::move(onPresented);
  }

  RememberedState& Remembered() { return remembered_; }
  const RememberedState& Remembered() const { return remembered_; }

  const FeedItem* CurrentItem() const { return currentItem_; }
  const std::string& CurrentQuestion() const { return currentQuestion_; }
  int HistoryPage() const { return historyPage_; }
  bool SwaggerPending() const { return swaggerPending_; }
  int SwaggerCountdown() const { return swaggerCountdown_; }
  std::int64_t LastCheckTime() const { return lastCheckTime_; }

 private:
  // Which read is in flight.
  enum class Read { kNone, kNews, kBlog, kTimeline, kQuestion, kHistory };

  void IdleTick();
  void StartRead(Read which);
  void OnReadEnded();
  void RequestHistoryRead();
  void FinishQuestion();
  bool RollsWhileStanding() const;
  void OpenPresentationBalloon();
  void PresentSaid();
  void FinishNews();
  void FinishBlog();
  void FinishTimeline();
  void DestroyBalloon();
  void RecordCurrentQuestion();
  bool IsAnswered(std::string_view question) const;
  void Play(int type, int index = 0);

  MascotSkin& skin_;
  MascotWindow& window_;
  BalloonHost& balloons_;
  FeedReader& news_;
  FeedReader& questions_;
  FeedReader& blog_;
  FeedReader& timeline_;
  const Clock& clock_;
  Random& random_;

  RememberedState remembered_;
  std::string lastNewsTitle_;
  std::string lastBlogTitle_;
  std::string lastTimelineTitle_;
  std::string currentQuestion_;
  const FeedItem* currentItem_ = nullptr;
  // The result of the news reader's last fetch: the history shows its items only then.
  bool newsLoaded_ = false;
  // The single entry of a history that has no items to show; it belongs to no reader, so it lives
  // here, and is only rewritten when no balloon can be showing it.
  FeedItem historyMessage_;

  SaidNoticeQueue said_;
  // The said notice presented last: it belongs to no reader, and is only replaced in WAIT with no
  // balloon open, when nothing can be showing it.
  FeedItem presentedSaid_;
  std::function<void(const FeedItem&)> onSaidPresented_;

  bool swaggerPending_ = false;
  int swaggerCountdown_ = 0;
  int historyPage_ = 0;
  std::int64_t lastCheckTime_;
  std::int64_t checkInterval_ = kCheckInterval;
  bool dragging_ = false;
  bool dragMoved_ = false;

  Read reading_ = Read::kNone;
  // A drag or the history command replaced the state the running read started from: its result
  // is recorded and drawn as if it had come at once, but no presentation starts over the user.
  bool interrupted_ = false;
  // The history was asked for while another read ran; its read follows that one.
  bool historyWanted_ = false;
  // The history's read has ended and waits for the mascot to be asleep.
  bool historyReady_ = false;
};
