#pragma once
// A CNewsRssReader with the URL it is fetched with: the main window has two, one for the news
// feed and one for the question feed of the same script.
#include <string>
#include <utility>

#include "behaviour/FeedReader.h"
#include "feeds/CNewsRssReader.h"

class NewsReaderFeed final : public FeedReader {
 public:
  NewsReaderFeed(CNewsRssReader& reader, std::string url) : reader_(reader), url_(std::move(url)) {}

  bool Fetch() override { return reader_.Fetch(url_); }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  CNewsRssReader& reader_;
  std::string url_;
};
