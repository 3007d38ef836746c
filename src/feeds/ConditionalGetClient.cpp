#include "feeds/ConditionalGetClient.h"

#include <optional>

HttpResponse ConditionalGetClient::Send(const HttpRequest& request) {
  if (request.method != "GET") return transport_.Send(request);

  std::optional<Validators> known;
  {
    std::lock_guard lock(mutex_);
    auto found = validators_.find(request.url);
    if (found != validators_.end()) known = found->second;
  }
  HttpRequest conditional = request;
  if (known) {
    if (!known->etag.empty()) conditional.headers.push_back("If-None-Match: " + known->etag);
    if (!known->lastModified.empty()) {
      conditional.headers.push_back("If-Modified-Since: " + known->lastModified);
    }
  }
  HttpResponse response = transport_.Send(conditional);

  std::lock_guard lock(mutex_);
  // A transport reports a whole 304 answer as the failure "status 304"; anything else that came
  // with that status (a broken transfer) stays a failure.
  if (known && response.status == 304 && response.errorCode == 304) {
    response.ok = true;
    response.body = known->body;
    response.errorCode = 0;
    response.error.clear();
    return response;
  }
  if (!response.ok) return response;
  if (!response.etag.empty() || !response.lastModified.empty()) {
    validators_[request.url] = Validators{response.etag, response.lastModified, response.body};
  } else {
    // Without validators a later 304 cannot refer to this body; keep nothing stale around.
    validators_.erase(request.url);
  }
  return response;
}
