#pragma once
// The four feeds the mascot reads (news, questions, the blog, the timeline), each reader with the
// asynchronous read that hands it to the behaviour as a FeedReader.
#include <functional>

#include "app/AppServices.h"
#include "app/AppTrace.h"
#include "app/AsyncReaderFeed.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "feeds/FeedUrls.h"

class MascotFeeds {
 public:
  // `afterEnded` runs once the behaviour has handled the end of any feed's read.
  MascotFeeds(const AppServices& services, const FeedUrls& urls, AppTrace& trace,
              const std::function<void()>& afterEnded);
  MascotFeeds(const MascotFeeds&) = delete;
  MascotFeeds& operator=(const MascotFeeds&) = delete;

  FeedReader& News() { return boundNews_; }
  FeedReader& Questions() { return boundQuestions_; }
  FeedReader& Blog() { return boundBlog_; }
  FeedReader& Timeline() { return boundTimeline_; }

 private:
  CNewsRssReader newsReader_;
  CNewsRssReader questionReader_;
  CBlogRssReader blogReader_;
  CTwitterRssReader timelineReader_;
  AsyncReaderFeed<CNewsRssReader> boundNews_;
  AsyncReaderFeed<CNewsRssReader> boundQuestions_;
  AsyncReaderFeed<CBlogRssReader> boundBlog_;
  AsyncReaderFeed<CTwitterRssReader> boundTimeline_;
};
