#include "feeds/WorkerHttpClient.h"

#include <utility>

WorkerHttpClient::WorkerHttpClient(HttpClient& transport, PostToUi postToUi)
    : transport_(transport), postToUi_(std::move(postToUi)) {}

WorkerHttpClient::~WorkerHttpClient() {
  Cancel();
  Join();
}

bool WorkerHttpClient::StartWork(HttpRequest request, Work work) {
  if (busy_) return false;
  // The thread of the previous request has posted its reply and is ending, or has ended.
  Join();
  busy_ = true;
  flight_ = std::make_shared<Flight>();
  request.cancel = &flight_->cancelled;
  worker_ = std::thread(
      [this, flight = flight_, request = std::move(request), work = std::move(work)]() mutable {
        HttpResponse response = transport_.Send(request);
        if (flight->cancelled) return;
        Task reply = work(std::move(response), flight->cancelled);
        if (flight->cancelled) return;
        // The reply checks the flag again on the user-interface thread: Cancel may come in between,
        // and the client may even be gone by then.
        postToUi_([this, flight, reply = std::move(reply)]() mutable {
          if (flight->cancelled) return;
          busy_ = false;
          reply();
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
