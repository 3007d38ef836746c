// The feed checks: a read starts on one tick and its step (the item chosen, its draws, the
// animation) finishes when the result comes back, which may be several ticks later.
#include "behaviour/MascotBehaviour.h"
#include "behaviour/TextSearch.h"
#include "skin/AnimationType.h"
#include "text/Literals.h"

void MascotBehaviour::CheckFeeds() {
  switch (random_.Rand() % 3) {
    case 0:
      StartRead(Read::kNews);
      break;
    case 1:
      StartRead(Read::kBlog);
      break;
    default:
      StartRead(Read::kTimeline);
      break;
  }
}

void MascotBehaviour::StartRead(Read which) {
  FeedReader* reader = &news_;
  if (which == Read::kBlog) reader = &blog_;
  if (which == Read::kTimeline) reader = &timeline_;
  if (which == Read::kQuestion) reader = &questions_;
  reading_ = which;
  interrupted_ = false;
  // Set before starting: a reader that waits for its read ends it inside StartRead.
  if (!reader->StartRead([this] { OnReadEnded(); }) && reading_ == which) reading_ = Read::kNone;
}

void MascotBehaviour::OnReadEnded() {
  const Read which = reading_;
  reading_ = Read::kNone;
  switch (which) {
    case Read::kNews:
      FinishNews();
      break;
    case Read::kBlog:
      FinishBlog();
      break;
    case Read::kTimeline:
      FinishTimeline();
      break;
    case Read::kQuestion:
      FinishQuestion();
      break;
    case Read::kHistory:
      historyReady_ = true;
      break;
    case Read::kNone:
      break;
  }
  interrupted_ = false;
  if (historyWanted_) {
    historyWanted_ = false;
    StartRead(Read::kHistory);
  }
}

void MascotBehaviour::RequestHistoryRead() {
  if (reading_ == Read::kHistory) return;
  if (ReadInFlight()) {
    // Never two reads at once: the history's waits for the running one, whose presentation
    // would only be replaced by the sleep.
    interrupted_ = true;
    historyWanted_ = true;
    return;
  }
  StartRead(Read::kHistory);
}

void MascotBehaviour::AbandonReads() {
  historyWanted_ = false;
  historyReady_ = false;
  switch (reading_) {
    case Read::kNews:
    case Read::kHistory:
      news_.Abandon();
      break;
    case Read::kBlog:
      blog_.Abandon();
      break;
    case Read::kTimeline:
      timeline_.Abandon();
      break;
    case Read::kQuestion:
      questions_.Abandon();
      break;
    case Read::kNone:
      break;
  }
  reading_ = Read::kNone;
}

void MascotBehaviour::FinishNews() {
  newsLoaded_ = news_.Apply();
  if (!newsLoaded_) return;
  historyPage_ = 0;
  std::vector<const FeedItem*> items = news_.Items();
  if (items.empty()) return;

  // Newest first; stable so that items of one date keep their feed order from check to check.
  std::stable_sort(items.begin(), items.end(), [](const FeedItem* a, const FeedItem* b) {
    return IsLaterThan(a->pubDate, b->pubDate);
  });

  // From the oldest up: the item after the one presented last, else the first one newer than the
  // last date. The title rule needs a title presented in this run: an empty one would match any
  // item without a title and re-present the older items after a restart.
  const FeedItem* chosen = nullptr;
  for (std::size_t i = items.size(); i-- > 0;) {
    if (!lastNewsTitle_.empty() && items[i]->title == lastNewsTitle_ && i >= 1) {
      chosen = items[i - 1];
      break;
    }
    if (IsLaterThan(items[i]->pubDate, remembered_.lastNewsDate)) {
      chosen = items[i];
      break;
    }
  }
  if (chosen == nullptr) return;

  currentItem_ = chosen;
  remembered_.lastNewsDate = chosen->pubDate;
  lastNewsTitle_ = chosen->title;
  BeginPresentation(PRINT, chosen->category);
}

void MascotBehaviour::FinishBlog() {
  if (!blog_.Apply()) return;
  const std::vector<const FeedItem*> items = blog_.Items();
  if (items.empty()) return;
  const FeedItem* first = items.front();
  if (first->title == lastBlogTitle_) return;

  currentItem_ = first;
  remembered_.lastBlogDate = first->pubDate;
  lastBlogTitle_ = first->title;
  BeginPresentation(PRINT, literals::kPrintTypeNotice);
}

void MascotBehaviour::FinishTimeline() {
  if (!timeline_.Apply()) return;
  const std::vector<const FeedItem*> items = timeline_.Items();
  if (items.empty()) return;
  const FeedItem* first = items.front();
  // Replies are not news.
  if (ContainsText(first->title, "@")) return;
  if (first->title == lastTimelineTitle_) return;

  currentItem_ = first;
  remembered_.lastTimelineDate = first->pubDate;
  lastTimelineTitle_ = first->title;
  BeginPresentation(PRINT, literals::kPrintTypeTimeline);
}

void MascotBehaviour::AskQuestion() { StartRead(Read::kQuestion); }

void MascotBehaviour::FinishQuestion() {
  if (!questions_.Apply()) return;
  const std::vector<const FeedItem*> items = questions_.Items();
  if (items.empty()) return;
  const FeedItem* chosen = items[static_cast<std::size_t>(random_.Rand()) % items.size()];
  currentItem_ = chosen;
  currentQuestion_ = chosen->title;
  if (IsAnswered(currentQuestion_)) return;
  BeginPresentation(QUESTION, chosen->category);
}
