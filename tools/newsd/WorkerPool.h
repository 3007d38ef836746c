#pragma once
// The server's connection threads. The HTTP library keeps a thread on each keep-alive
// connection while it waits for the next request, so a fixed pool lets idle mascots block
// active ones; this pool starts another thread whenever none is free (up to a cap) and lets
// threads that stayed idle for a while end.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool : public httplib::TaskQueue {
 public:
  explicit WorkerPool(std::size_t maxThreads,
                      std::chrono::seconds idleEnd = std::chrono::seconds(30));
  ~WorkerPool() override;

  void enqueue(std::function<void()> task) override;
  // Runs what was queued, then joins every thread.
  void shutdown() override;

 private:
  void Work();

  const std::size_t maxThreads_;
  const std::chrono::seconds idleEnd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  std::size_t running_ = 0;
  bool stopping_ = false;
};
