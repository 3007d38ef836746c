#pragma once
// The event codes balloons post to the main window with message 0x468 (UM_BALLOON_EVENT).
enum BalloonEvent : int {
  kBalloonClosed = 0,
  kHistoryNextPage = 1,
  kHistoryPreviousPage = 2,
  kAnswerBalloonClicked = 3,
  kAnswerSent = 4,
  kThankYouBalloonClosed = 5,
  kQuestionDismissed = 6,
  kQuestionClosedByHide = 7,
};
