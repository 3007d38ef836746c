/*
 * Queues tasks under one mutex and hands them to threads that sleep on a condition variable until
 * a task or the stop flag arrives.
 */
#include "newsd/http/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(std::size_t threads) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    threads_.emplace_back([this] { Work(); });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
    // Empty here means stopping, so a stopping pool still drains its queue before the threads
    // leave.
    if (tasks_.empty()) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Tasks run unlocked, so others can enqueue and take work meanwhile.
    lock.unlock();
    task();
    lock.lock();
  }
}
