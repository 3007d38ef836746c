#pragma once
// A feed reader of the main window seen as the behaviour's FeedReader: its read runs on the
// window's asynchronous HTTP client, and the response is kept until the behaviour takes it up,
// which is also when the trace reports the read.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppTrace.h"
#include "behaviour/FeedReader.h"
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

  bool StartRead(std::function<void()> ended) override {
    response_.reset();
    HttpRequest request;
    request.url = url_;
    return http_.Start(std::move(request), [this, ended = std::move(ended)](HttpResponse response) {
      response_ = std::move(response);
      ended();
      if (afterEnded_) afterEnded_();
    });
  }
  bool Apply() override {
    HttpResponse response = response_ ? std::move(*response_) : HttpResponse{};
    response_.reset();
    trace_.Http("GET", url_, response.status);
    return reader_.Load(response);
  }
  void Abandon() override {
    http_.Cancel();
    response_.reset();
  }
  std::vector<const FeedItem*> Items() const override { return reader_.Items(); }

 private:
  Reader& reader_;
  std::string url_;
  AsyncHttpClient& http_;
  AppTrace& trace_;
  std::function<void()> afterEnded_;
  std::optional<HttpResponse> response_;
};
