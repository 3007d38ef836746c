#pragma once
// One feed reader as the behaviour uses it, with its URL already bound: the news and question
// readers are fetched with their server URLs, the blog and timeline readers with their own.
#include <vector>

struct FeedItem;

class FeedReader {
 public:
  virtual ~FeedReader() = default;
  // Replaces the items; false when the feed could not be read. Items handed out before become
  // invalid.
  virtual bool Fetch() = 0;
  // The items in feed order, owned by the reader.
  virtual std::vector<const FeedItem*> Items() const = 0;
};
