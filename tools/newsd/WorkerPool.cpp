/*
 * Runs queued tasks on threads that start on demand and end after idleEnd_ without work. enqueue
 * either notifies a waiting thread or starts one in Work, which takes the oldest task first. The
 * queue, the counters and the thread list change only under mutex_.
 */
#include "newsd/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(std::size_t maxThreads, std::chrono::seconds idleEnd)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)), idleEnd_(idleEnd) {}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  // The new task is already counted: with one idle thread and two queued tasks, 1 >= 2 fails and a
  // thread starts, unless the cap is reached.
  if (idle_ >= tasks_.size() || running_ >= maxThreads_) {
    wake_.notify_one();
    return;
  }
  ++running_;
  // Threads that ended on their own leave their objects here; joining them is immediate.
  threads_.erase(std::remove_if(threads_.begin(), threads_.end(),
                                [](std::thread& thread) { return !thread.joinable(); }),
                 threads_.end());
  threads_.emplace_back([this] { Work(); });
}

void WorkerPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads) {
    if (thread.joinable()) thread.join();
  }
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    const bool woken = wake_.wait_for(lock, idleEnd_, [&] { return stopping_ || !tasks_.empty(); });
    --idle_;
    if (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    // Reached only with an empty queue, so stopping still drains the tasks.
    if (stopping_ || !woken) break;
  }
  --running_;
  // An idle end detaches itself, since nobody else will join it; at shutdown the owner joins.
  if (!stopping_) {
    for (std::thread& thread : threads_) {
      if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
        break;
      }
    }
  }
}
