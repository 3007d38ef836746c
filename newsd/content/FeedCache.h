#pragma once
// The rendered feeds, kept in memory until the store's change counter moves: a feed is
// rendered (and compressed) once per change, not once per request. Keyed by feed and by the
// folder URL the links in a feed name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "newsd/store/NewsStore.h"

struct RenderedFeed {
  std::string body;
  std::string gzipped;
  std::string etag;
  std::string gzipEtag;
  std::int64_t lastModified = 0;  // seconds since 1970
  std::string lastModifiedText;   // as HTTP writes it
  std::int64_t version = 0;       // the store's counter it was rendered at
};

class FeedCache {
 public:
  // The feed as of `changes`, rendered by `render` when what is kept is older, and dated with
  // the store's change time: a rendering after an eviction or on another server gets the date
  // the first one had.
  std::shared_ptr<const RenderedFeed> Get(Feed feed, const std::string& folderUrl,
                                          const ItemChanges& changes,
                                          const std::function<std::string()>& render);
  // The feed as of `version` when it is kept; never renders, never waits on a rendering.
  std::shared_ptr<const RenderedFeed> Find(Feed feed, const std::string& folderUrl,
                                           std::int64_t version);

 private:
  // Past this many renderings the oldest are dropped rather than letting the memory grow
  // without end.
  static constexpr std::size_t kMaxEntries = 64;

  std::mutex mutex_;
  // One rendering at a time, so a burst of requests after a change renders the feed once.
  std::mutex renderMutex_;
  std::map<std::pair<Feed, std::string>, std::shared_ptr<const RenderedFeed>> entries_;
};
