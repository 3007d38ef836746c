#pragma once
// The HTTP service as the user-interface thread uses it: a request runs elsewhere (a worker
// thread on the desktop ports, virtual time on the headless one) and its response comes back to
// the user-interface thread through its message queue, so no read ever stops the tick.
#include <atomic>
#include <functional>
#include <utility>

#include "services/HttpClient.h"

class AsyncHttpClient {
 public:
  using Done = std::function<void(HttpResponse)>;
  // Work on a response where the request ran, away from the user-interface thread (reading a
  // whole feed, say); what it returns then runs on the user-interface thread. `cancelled` turns
  // true when the request is cancelled: long work looks at it now and then and gives up.
  using Task = std::function<void()>;
  using Work = std::function<Task(HttpResponse, const std::atomic<bool>& cancelled)>;

  virtual ~AsyncHttpClient() = default;

  // Starts the request. `done` runs later on the user-interface thread, from its message loop,
  // never inside Start. One request at a time: while one runs, Start refuses (false) and `done`
  // never runs.
  bool Start(HttpRequest request, Done done) {
    return StartWork(std::move(request), [done = std::move(done)](HttpResponse response,
                                                                  const std::atomic<bool>&) {
      return Task([done, response = std::move(response)]() mutable { done(std::move(response)); });
    });
  }
  // The same, with `work` run on the response first, off the user-interface thread; the task it
  // returns runs as `done` would. Neither runs once the request is cancelled; Cancel waits for
  // a `work` that has begun, until it has seen `cancelled`.
  virtual bool StartWork(HttpRequest request, Work work) = 0;
  // A request has been started and its `done` has not run yet.
  virtual bool Busy() const = 0;
  // Abandons the running request, if any: its `done` never runs. Returns once the transfer has
  // let go, which the HTTP limits bound (the transport also stops at once when it can).
  virtual void Cancel() = 0;
};
