// Reads on a worker thread under the Win32 port: while a read against a server that never answers
// in time (/hang) or drips its body (/drip) is out, the 33 ms timer of the user-interface thread
// keeps firing, and the response comes back through the port's queue on that thread. The longest
// gap between two ticks is printed for the closing figures; the check is that ticks went on.
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "feeds/ConditionalGetClient.h"
#include "feeds/WorkerHttpClient.h"
#include "platform/win32/Win32Port.h"
#include "platform/win32/WinInetHttpClient.h"

namespace {

constexpr UINT kTickMs = 33;

struct Ticks {
  ULONGLONG last = 0;
  ULONGLONG longest = 0;
  int count = 0;
};
Ticks* theTicks = nullptr;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  const ULONGLONG now = GetTickCount64();
  if (theTicks->count > 0) theTicks->longest = std::max(theTicks->longest, now - theTicks->last);
  theTicks->last = now;
  ++theTicks->count;
}

class WorkerReadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("MOBBIT_TEST_HTTP");
    if (base == nullptr || *base == '\0') GTEST_SKIP() << "MOBBIT_TEST_HTTP names no server";
    base_ = base;
    HttpLimits limits;
    limits.totalTimeoutMs = 3000;
    transport_.SetLimits(limits);
  }

  Win32Port port_{GetModuleHandleW(nullptr)};
  WinInetHttpClient transport_;
  ConditionalGetClient polite_{transport_};
  WorkerHttpClient reads_{polite_,
                          [this](WorkerHttpClient::Task task) { port_.PostTask(std::move(task)); }};
  std::string base_;
};

class SlowServerTest : public WorkerReadsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SlowServerTest, TheTickGoesOnWhileAReadIsOut) {
  Ticks ticks;
  theTicks = &ticks;
  const DWORD uiThread = GetCurrentThreadId();
  bool done = false;
  DWORD doneOn = 0;
  int ticksWhenStarted = 0;
  HttpRequest request;
  request.url = base_ + GetParam();
  const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, OnTick);
  ASSERT_NE(timer, 0u);
  // Let the timer settle before the read starts.
  MSG msg;
  while (ticks.count < 3 && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  ticksWhenStarted = ticks.count;
  ASSERT_TRUE(reads_.Start(request, [&](HttpResponse) {
    done = true;
    doneOn = GetCurrentThreadId();
  }));
  EXPECT_FALSE(reads_.Start(request, [](HttpResponse) {})) << "two reads at once";
  while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  KillTimer(nullptr, timer);
  theTicks = nullptr;

  EXPECT_EQ(doneOn, uiThread);
  EXPECT_FALSE(reads_.Busy());
  // /hang and /drip take seconds (until the 3 s deadline); a read inside the tick would have let
  // no tick through meanwhile.
  EXPECT_GT(ticks.count - ticksWhenStarted, 10) << GetParam();
  std::printf("[ figures  ] %s: %d ticks while the read was out, longest gap %llu ms\n", GetParam(),
              ticks.count - ticksWhenStarted, ticks.longest);
}

INSTANTIATE_TEST_SUITE_P(Reads, SlowServerTest, ::testing::Values("/hang", "/drip"));

TEST_F(WorkerReadsTest, ACancelledReadNeverAnswersAndTheNextOneRuns) {
  bool first = false;
  bool second = false;
  HttpRequest hang;
  hang.url = base_ + "/hang";
  ASSERT_TRUE(reads_.Start(hang, [&](HttpResponse) { first = true; }));
  reads_.Cancel();
  HttpRequest plain;
  plain.url = base_ + "/plain";
  std::string body;
  ASSERT_TRUE(reads_.Start(plain, [&](HttpResponse response) {
    second = true;
    body = response.body;
  }));
  MSG msg;
  while (!second && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  EXPECT_FALSE(first);
  EXPECT_EQ(body, "plain body");
}

}  // namespace
