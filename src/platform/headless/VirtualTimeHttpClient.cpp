/*
 * Sends at once and queues the reply, with a Flight flag for each request to say whether its reply
 * is still wanted.
 */
#include "platform/headless/VirtualTimeHttpClient.h"

#include <utility>

#include "platform/headless/HeadlessPort.h"

VirtualTimeHttpClient::~VirtualTimeHttpClient() { Cancel(); }

bool VirtualTimeHttpClient::StartWork(HttpRequest request, Work work) {
  if (busy_) return false;
  busy_ = true;
  flight_ = std::make_shared<Flight>();
  // The work runs where the transfer did, at once and in no virtual time.
  const std::atomic<bool> running{false};
  Task reply = work(transport_.Send(request), running);
  port_.PostTaskAfter(latencyMs_, [this, flight = flight_, reply = std::move(reply)]() mutable {
    // Tested before any member is touched: the destructor cancels too, so the client may be gone.
    if (flight->cancelled) return;
    // Cleared first, so the reply itself can start another request.
    busy_ = false;
    reply();
  });
  return true;
}

void VirtualTimeHttpClient::Cancel() {
  if (!busy_) return;
  flight_->cancelled = true;
  busy_ = false;
}
