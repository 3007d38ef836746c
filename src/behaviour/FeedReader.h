#pragma once
// One feed reader as the behaviour uses it, with its URL already bound. A read runs away from
// the user-interface thread; what it brought replaces the items only when the behaviour takes it
// up, so items that a balloon still shows stay valid while a read is in flight.
#include <functional>
#include <vector>

struct FeedItem;

class FeedReader {
 public:
  virtual ~FeedReader() = default;
  // Starts reading the feed. `ended` runs once on the user-interface thread when the read has
  // ended, successful or not (a reader that waits for its read may run it before returning).
  // False when the read could not start; `ended` then never runs.
  virtual bool StartRead(std::function<void()> ended) = 0;
  // Replaces the items with what the ended read brought; false when it failed. Items handed out
  // before become invalid.
  virtual bool Apply() = 0;
  // Forgets the running read: its `ended` never runs and nothing of it is applied.
  virtual void Abandon() = 0;
  // The items in feed order, owned by the reader.
  virtual std::vector<const FeedItem*> Items() const = 0;
};
