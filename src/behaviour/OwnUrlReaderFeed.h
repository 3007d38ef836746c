#pragma once
// A reader that knows its own URL (CBlogRssReader, CTwitterRssReader) seen as a FeedReader.
#include <vector>

#include "behaviour/FeedReader.h"

template <class Reader>
class OwnUrlReaderFeed final : public FeedReader {
 public:
  explicit OwnUrlReaderFeed(Reader& reader) : reader_(reader) {}

  bool Fetch() override { return reader_.Fetch(); }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  Reader& reader_;
};
