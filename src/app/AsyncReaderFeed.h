#pragma once
// A feed reader of the main window seen as the behaviour's FeedReader: its read runs on the
// window's asynchronous HTTP client, which also reads the feed into items where the download
// ran; those are kept until the behaviour takes them up, which is also when the trace reports the
// read.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppTrace.h"
#include "behaviour/FeedReader.h"
#include "feeds/RssFetcher.h"
#include "services/AsyncHttpClient.h"

template <class Reader>
class AsyncReaderFeed final : public FeedReader {
 public:
  // `afterEnded` runs once the behaviour has handled a read's end (the window keeps its settings
  // then, as it does after a tick).
  AsyncReaderFeed(Reader& reader, std::string url, AsyncHttpClient& http, AppTrace& trace,
                  std::function<void()> afterEnded = {})
      : reader_(reader),
        url_(std::move(url)),
        http_(http),
        trace_(trace),
        afterEnded_(std::move(afterEnded)) {}

  ~AsyncReaderFeed() override {
    // The read's work uses the reader, which goes with this feed's owner.
    if (inFlight_) http_.Cancel();
  }
  AsyncReaderFeed(const AsyncReaderFeed&) = delete;
  AsyncReaderFeed& operator=(const AsyncReaderFeed&) = delete;

  bool StartRead(std::function<void()> ended) override {
    read_.reset();
    HttpRequest request;
    // Where the address was a page's, the feed it named.
    request.url = reader_.FeedAddress(url_);
    const Reader& reader = reader_;
    // Set before starting: a client that waits for its read ends it inside StartWork.
    inFlight_ = true;
    const bool started = http_.StartWork(std::move(request), [this, &reader,
                                                              ended = std::move(ended)](
                                                                 HttpResponse response,
                                                                 const std::atomic<bool>&
                                                                     cancelled) {
      // Where the download ran: only the reader's const reading is used here.
      auto read = std::make_shared<Read>(Read{response.status, reader.Parse(response, &cancelled)});
      return AsyncHttpClient::Task([this, ended, read] {
        inFlight_ = false;
        read_ = std::move(*read);
        ended();
        if (afterEnded_) afterEnded_();
      });
    });
    if (!started) inFlight_ = false;
    return started;
  }
  bool Apply() override {
    Read read = read_ ? std::move(*read_) : Read{};
    read_.reset();
    trace_.Http("GET", url_, read.status);
    return reader_.Adopt(std::move(read.items));
  }
  void Abandon() override {
    http_.Cancel();
    inFlight_ = false;
    read_.reset();
  }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  Reader& reader_;
  std::string url_;
  AsyncHttpClient& http_;
  AppTrace& trace_;
  std::function<void()> afterEnded_;
  struct Read {
    int status = 0;
    RssFetcher::Result items;
  };
  std::optional<Read> read_;
  bool inFlight_ = false;
};
