#include "feeds/WorkerHttpClient.h"

#include <utility>

WorkerHttpClient::WorkerHttpClient(HttpClient& transport, PostToUi postToUi)
    : transport_(transport), postToUi_(std::move(postToUi)) {}

WorkerHttpClient::~WorkerHttpClient() {
  Cancel();
  Join();
}

bool WorkerHttpClient::Start(HttpRequest request, Done done) {
  if (busy_) return false;
  // The thread of the previous request has posted its reply and is ending, or has ended.
  Join();
  busy_ = true;
  flight_ = std::make_shared<Flight>();
  request.cancel = &flight_->cancelled;
  worker_ = std::thread(
      [this, flight = flight_, request = std::move(request), done = std::move(done)]() mutable {
        HttpResponse response = transport_.Send(request);
        if (flight->cancelled) return;
        // The reply checks the flag again on the user-interface thread: Cancel may come in between,
        // and the client may even be gone by then.
        postToUi_([this, flight, response = std::move(response), done = std::move(done)]() mutable {
          if (flight->cancelled) return;
          busy_ = false;
          done(std::move(response));
        });
      });
  return true;
}

void WorkerHttpClient::Cancel() {
  if (!busy_) return;
  flight_->cancelled = true;
  busy_ = false;
  Join();
}

void WorkerHttpClient::Join() {
  if (worker_.joinable()) worker_.join();
}
