#pragma once
// Passes every request on to the real client and reports it to the trace.
#include "main/headless/JsonTrace.h"
#include "services/HttpClient.h"

class TracingHttpClient final : public HttpClient {
 public:
  TracingHttpClient(HttpClient& inner, JsonTrace& trace) : inner_(inner), trace_(trace) {}
  HttpResponse Send(const HttpRequest& request) override {
    HttpResponse response = inner_.Send(request);
    trace_.Http(request.method, request.url, response.status);
    return response;
  }

 private:
  HttpClient& inner_;
  JsonTrace& trace_;
};
