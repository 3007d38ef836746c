#pragma once
// The headless port's way of running requests "elsewhere": the blocking transport answers at
// once, in no virtual time, and the response reaches the program through the port's queue after
// a settable virtual latency. So every race between a read and the user is a repeatable script,
// and with latency 0 the program sees its responses exactly where it used to wait for them.
#include <cstdint>
#include <memory>

#include "services/AsyncHttpClient.h"

class HeadlessPort;

class VirtualTimeHttpClient final : public AsyncHttpClient {
 public:
  VirtualTimeHttpClient(HeadlessPort& port, HttpClient& transport, std::int64_t latencyMs = 0)
      : port_(port), transport_(transport), latencyMs_(latencyMs) {}
  ~VirtualTimeHttpClient() override;
  VirtualTimeHttpClient(const VirtualTimeHttpClient&) = delete;
  VirtualTimeHttpClient& operator=(const VirtualTimeHttpClient&) = delete;

  bool StartWork(HttpRequest request, Work work) override;
  bool Busy() const override { return busy_; }
  void Cancel() override;

  // Applies to the requests started afterwards.
  void SetLatency(std::int64_t ms) { latencyMs_ = ms < 0 ? 0 : ms; }
  std::int64_t Latency() const { return latencyMs_; }

 private:
  struct Flight {
    bool cancelled = false;
  };

  HeadlessPort& port_;
  HttpClient& transport_;
  std::int64_t latencyMs_;
  std::shared_ptr<Flight> flight_;
  bool busy_ = false;
};
