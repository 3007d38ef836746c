#pragma once
// An HTTP service that answers every request with one body, as a feed server would: feeds made in
// tests and benchmarks reach the readers without a network.
#include <string>

#include "services/HttpClient.h"

class MemoryHttpClient final : public HttpClient {
 public:
  explicit MemoryHttpClient(std::string body = "") : body(std::move(body)) {}
  HttpResponse Send(const HttpRequest&) override {
    HttpResponse response;
    response.ok = true;
    response.status = 200;
    response.body = body;
    return response;
  }

  std::string body;
};
