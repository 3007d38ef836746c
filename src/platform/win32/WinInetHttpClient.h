#pragma once
// The HTTP transport over WinINet: per-phase timeouts under one overall deadline, a size cap on
// the decoded body, http and https only with redirects followed here (so each hop is checked),
// the response's validators reported (ConditionalGetClient keeps them), and the request's cancel
// flag looked at between the phases and the reads. The answer post speaks HTTP/1.0 on an
// existing connection where one is open, as the program always has.
#include <string>

#include "services/HttpClient.h"

class WinInetHttpClient final : public HttpClient {
 public:
  explicit WinInetHttpClient(HttpLimits limits = {});
  ~WinInetHttpClient() override;
  WinInetHttpClient(const WinInetHttpClient&) = delete;
  WinInetHttpClient& operator=(const WinInetHttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request) override;

  void SetLimits(const HttpLimits& limits) { limits_ = limits; }

 private:
  HttpLimits limits_;
  void* session_ = nullptr;  // HINTERNET of InternetOpen, for the client's life
};
