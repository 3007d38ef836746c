#pragma once
// The HTTP service as the user-interface thread uses it: a request runs elsewhere (a worker
// thread on the desktop ports, virtual time on the headless one) and its response comes back to
// the user-interface thread through its message queue, so no read ever stops the tick.
#include <functional>

#include "services/HttpClient.h"

class AsyncHttpClient {
 public:
  using Done = std::function<void(HttpResponse)>;

  virtual ~AsyncHttpClient() = default;

  // Starts the request. `done` runs later on the user-interface thread, from its message loop,
  // never inside Start. One request at a time: while one runs, Start refuses (false) and `done`
  // never runs.
  virtual bool Start(HttpRequest request, Done done) = 0;
  // A request has been started and its `done` has not run yet.
  virtual bool Busy() const = 0;
  // Abandons the running request, if any: its `done` never runs. Returns once the transfer has
  // let go, which the HTTP limits bound (the transport also stops at once when it can).
  virtual void Cancel() = 0;
};
