#pragma once
// The program's feed readers seen through the behaviour's FeedReader, each bound to its URL.
#include <string>
#include <vector>

#include "behaviour/FeedReader.h"
#include "feeds/CNewsRssReader.h"

// The news and question readers are fetched with a URL built from the news server setting.
class BoundNewsReader final : public FeedReader {
 public:
  BoundNewsReader(CNewsRssReader& reader, std::string url)
      : reader_(reader), url_(std::move(url)) {}
  bool Fetch() override { return reader_.Fetch(url_); }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  CNewsRssReader& reader_;
  std::string url_;
};

// The blog and timeline readers know their own URL.
template <typename Reader>
class BoundFeedReader final : public FeedReader {
 public:
  explicit BoundFeedReader(Reader& reader) : reader_(reader) {}
  bool Fetch() override { return reader_.Fetch(); }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  Reader& reader_;
};
