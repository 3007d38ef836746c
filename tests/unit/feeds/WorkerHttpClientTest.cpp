// Requests on a worker thread, their responses through the user-interface thread's queue.
#include "feeds/WorkerHttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Holds every request until the test opens the gate, or until the request is cancelled.
class GateTransport final : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest& request) override {
    std::unique_lock lock(mutex_);
    while (!open_ && !(request.cancel != nullptr && *request.cancel)) {
      changed_.wait_for(lock, 5ms);
    }
    HttpResponse response;
    response.ok = open_;
    response.status = open_ ? 200 : 0;
    response.body = request.url;
    return response;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// The user-interface thread's message queue, as seen by the test's thread.
class UiQueue {
 public:
  void Post(WorkerHttpClient::Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    arrived_.notify_all();
  }
  void WaitForOne() {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(arrived_.wait_for(lock, 10s, [&] { return !tasks_.empty(); }));
  }
  // Runs every task posted so far after waiting for at least one.
  void RunArrived() {
    WaitForOne();
    std::deque<WorkerHttpClient::Task> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<WorkerHttpClient::Task> tasks_;
};

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

class WorkerHttpClientTest : public ::testing::Test {
 protected:
  GateTransport transport;
  UiQueue ui;
  WorkerHttpClient client{transport,
                          [this](WorkerHttpClient::Task task) { ui.Post(std::move(task)); }};
  std::vector<std::string> answered;
  WorkerHttpClient::Done Record() {
    return [this](HttpResponse response) { answered.push_back(response.body); };
  }
};

TEST_F(WorkerHttpClientTest, OneRequestAtATimeAnsweredOnlyFromTheQueue) {
  ASSERT_TRUE(client.Start(Get("first"), Record()));
  EXPECT_TRUE(client.Busy());
  EXPECT_FALSE(client.Start(Get("second"), Record())) << "never two at once";
  transport.Open();
  EXPECT_TRUE(answered.empty()) << "only the user-interface thread hears the answer";
  ui.RunArrived();
  EXPECT_EQ(answered, std::vector<std::string>{"first"});
  EXPECT_FALSE(client.Busy());
  ASSERT_TRUE(client.Start(Get("third"), Record()));
  ui.RunArrived();
  EXPECT_EQ(answered, (std::vector<std::string>{"first", "third"}));
}

TEST_F(WorkerHttpClientTest, CancelledRequestNeverAnswersWhetherHangingOrAlreadyQueued) {
  // Hanging: the transport sees the flag and lets go, so Cancel returns.
  ASSERT_TRUE(client.Start(Get("hanging"), Record()));
  client.Cancel();
  EXPECT_FALSE(client.Busy());

  // Answered, its reply waiting in the queue when the cancel comes.
  transport.Open();
  ASSERT_TRUE(client.Start(Get("queued"), Record()));
  ui.WaitForOne();
  client.Cancel();
  ui.RunArrived();
  EXPECT_TRUE(answered.empty());
}

TEST_F(WorkerHttpClientTest, WorkRunsOnTheWorkerAndOnlyItsResultReachesTheQueue) {
  transport.Open();
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::thread::id worked_on;
  ASSERT_TRUE(client.StartWork(Get("feed"), [&](HttpResponse response, const std::atomic<bool>&) {
    worked_on = std::this_thread::get_id();
    const std::string read = response.body + " read";
    return AsyncHttpClient::Task([this, read] { answered.push_back(read); });
  }));
  ui.RunArrived();
  EXPECT_NE(worked_on, ui_thread);
  EXPECT_NE(worked_on, std::thread::id());
  EXPECT_EQ(answered, std::vector<std::string>{"feed read"});
  EXPECT_FALSE(client.Busy());

  // Cancelled while its work runs: the work sees the flag and gives up, Cancel returns once it
  // has, and its result never arrives.
  std::atomic<bool> working{false};
  std::atomic<bool> gaveUp{false};
  ASSERT_TRUE(client.StartWork(Get("slow"), [&](HttpResponse, const std::atomic<bool>& cancelled) {
    working = true;
    while (!cancelled) std::this_thread::sleep_for(1ms);
    gaveUp = true;
    return AsyncHttpClient::Task([this] { answered.push_back("slow"); });
  }));
  while (!working) std::this_thread::sleep_for(1ms);
  client.Cancel();
  EXPECT_TRUE(gaveUp) << "Cancel returned before the work ended";
  EXPECT_EQ(answered, std::vector<std::string>{"feed read"});
}

}  // namespace
