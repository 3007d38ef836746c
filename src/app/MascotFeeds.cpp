/*
 * Builds four readers on the same services and gives each to an asynchronous wrapper with its
 * address. Members are initialised in declaration order, so the readers must stay declared before
 * the wrappers. News and questions share a reader type and differ by address.
 */
#include "app/MascotFeeds.h"

MascotFeeds::MascotFeeds(const AppServices& services, const FeedUrls& urls, AppTrace& trace,
                         const std::function<void()>& afterEnded)
    : newsReader_(services.http, services.xml, services.codepage),
      questionReader_(services.http, services.xml, services.codepage),
      blogReader_(services.http, services.xml, services.codepage, urls.blogFeed),
      timelineReader_(services.http, services.xml, services.codepage, urls.timelineFeed),
      boundNews_(newsReader_, urls.NewsUrl(), services.reads, trace, afterEnded),
      boundQuestions_(questionReader_, urls.QuestionUrl(), services.reads, trace, afterEnded),
      boundBlog_(blogReader_, urls.blogFeed, services.reads, trace, afterEnded),
      boundTimeline_(timelineReader_, urls.timelineFeed, services.reads, trace, afterEnded) {}
