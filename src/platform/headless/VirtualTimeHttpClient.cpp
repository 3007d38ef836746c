#include "platform/headless/VirtualTimeHttpClient.h"

#include <utility>

#include "platform/headless/HeadlessPort.h"

VirtualTimeHttpClient::~VirtualTimeHttpClient() { Cancel(); }

bool VirtualTimeHttpClient::Start(HttpRequest request, Done done) {
  if (busy_) return false;
  busy_ = true;
  flight_ = std::make_shared<Flight>();
  HttpResponse response = transport_.Send(request);
  port_.PostTaskAfter(latencyMs_, [this, flight = flight_, response = std::move(response),
                                   done = std::move(done)]() mutable {
    if (flight->cancelled) return;
    busy_ = false;
    done(std::move(response));
  });
  return true;
}

void VirtualTimeHttpClient::Cancel() {
  if (!busy_) return;
  flight_->cancelled = true;
  busy_ = false;
}
