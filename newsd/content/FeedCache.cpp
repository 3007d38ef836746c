#include "newsd/content/FeedCache.h"

#include <algorithm>

#include "newsd/http/HttpCaching.h"

std::shared_ptr<const RenderedFeed> FeedCache::Get(Feed feed, const std::string& folderUrl,
                                                   const ItemChanges& changes,
                                                   const std::function<std::string()>& render) {
  const std::int64_t version = changes.version;
  const auto key = std::make_pair(feed, folderUrl);
  const auto lookup = [&]() -> std::shared_ptr<const RenderedFeed> {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : found->second;
  };
  auto kept = lookup();
  if (kept && kept->version == version) return kept;

  std::lock_guard rendering(renderMutex_);
  kept = lookup();
  if (kept && kept->version == version) return kept;
  auto fresh = std::make_shared<RenderedFeed>();
  fresh->body = render();
  fresh->version = version;
  if (kept && kept->body == fresh->body) {
    // A change to another feed: the same bytes keep their tags, and are not compressed again.
    fresh->gzipped = kept->gzipped;
    fresh->etag = kept->etag;
    fresh->gzipEtag = kept->gzipEtag;
  } else {
    fresh->gzipped = HttpCaching::Gzip(fresh->body);
    fresh->etag = HttpCaching::EntityTag(fresh->body);
    fresh->gzipEtag = HttpCaching::EntityTag(fresh->body, "-gzip");
  }
  fresh->lastModified = changes.changedAt;
  fresh->lastModifiedText = HttpCaching::HttpDate(fresh->lastModified);

  std::lock_guard lock(mutex_);
  if (entries_.size() >= kMaxEntries && !entries_.count(key)) entries_.clear();
  entries_[key] = fresh;
  return fresh;
}

std::shared_ptr<const RenderedFeed> FeedCache::Find(Feed feed, const std::string& folderUrl,
                                                    std::int64_t version) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(std::make_pair(feed, folderUrl));
  if (found == entries_.end() || found->second->version != version) return nullptr;
  return found->second;
}
