#pragma once
// Runs each request of a blocking HTTP client on a thread of its own and hands the response to
// the user-interface thread through the port's queue (PostToUi must accept calls from any
// thread). The transport is only ever used by one request at a time.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "services/AsyncHttpClient.h"

class WorkerHttpClient final : public AsyncHttpClient {
 public:
  using Task = std::function<void()>;
  using PostToUi = std::function<void(Task)>;

  WorkerHttpClient(HttpClient& transport, PostToUi postToUi);
  ~WorkerHttpClient() override;
  WorkerHttpClient(const WorkerHttpClient&) = delete;
  WorkerHttpClient& operator=(const WorkerHttpClient&) = delete;

  bool StartWork(HttpRequest request, Work work) override;
  bool Busy() const override { return busy_; }
  void Cancel() override;

 private:
  // What one request's thread and its queued reply share; the reply may outlive the client.
  struct Flight {
    std::atomic<bool> cancelled{false};
  };

  void Join();

  HttpClient& transport_;
  PostToUi postToUi_;
  std::thread worker_;
  std::shared_ptr<Flight> flight_;
  bool busy_ = false;
};
