// The HTTP service over WinINet against the loopback server of tests/windows/http_server.py,
// whose base URL the runner gives in MOBBIT_TEST_HTTP.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdlib>

#include "feeds/ConditionalGetClient.h"
#include "platform/win32/WinInetHttpClient.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("MOBBIT_TEST_HTTP");
    if (base == nullptr || *base == '\0') GTEST_SKIP() << "MOBBIT_TEST_HTTP names no server";
    base_ = base;
  }
  std::string Url(const std::string& path) const { return base_ + path; }

  std::string base_;
  WinInetHttpClient http;
};

TEST_F(HttpClientTest, GetsABody) {
  HttpResponse response = http.Get(Url("/plain"));
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "plain body");
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailure) {
  HttpResponse response = http.Get(Url("/status/404"));
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.errorCode, 404);
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimitAndOnlyToHttp) {
  HttpResponse five = http.Get(Url("/redirect/5"));
  EXPECT_TRUE(five.ok) << five.error;
  EXPECT_EQ(five.body, "arrived");
  HttpResponse six = http.Get(Url("/redirect/6"));
  EXPECT_FALSE(six.ok);
  HttpResponse ftp = http.Get(Url("/to-ftp"));
  EXPECT_FALSE(ftp.ok);
  HttpResponse file = http.Get("file:///c:/windows/win.ini");
  EXPECT_FALSE(file.ok);
}

TEST_F(HttpClientTest, AskingAgainOnlyIfChangedServesTheLastBodyOn304) {
  // The transport reports the validators; the polite layer above it asks again with them.
  ConditionalGetClient polite(http);
  HttpResponse first = polite.Get(Url("/etag"));
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.etag, "\"v1\"");
  HttpResponse second = polite.Get(Url("/etag"));
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.status, 304);
  EXPECT_EQ(second.body, first.body);
}

TEST_F(HttpClientTest, ACancelledRequestEndsWithoutWaitingForTheServer) {
  std::atomic<bool> cancel{true};
  HttpRequest request;
  request.url = Url("/hang");
  request.cancel = &cancel;
  HttpResponse response = http.Send(request);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.errorCode, ERROR_INTERNET_OPERATION_CANCELLED) << response.error;
}

TEST_F(HttpClientTest, TheSizeCapHoldsBeforeAndAfterDecompression) {
  HttpLimits limits;
  limits.maxBodyBytes = 1000;
  http.SetLimits(limits);
  EXPECT_TRUE(http.Get(Url("/bytes/1000")).ok);
  EXPECT_FALSE(http.Get(Url("/bytes/1001")).ok);
  // 100 000 bytes that travel as a few hundred.
  HttpResponse zipped = http.Get(Url("/gzip/100000"));
  EXPECT_FALSE(zipped.ok);
  limits.maxBodyBytes = 200000;
  http.SetLimits(limits);
  zipped = http.Get(Url("/gzip/100000"));
  ASSERT_TRUE(zipped.ok) << zipped.error;
  EXPECT_EQ(zipped.body, std::string(100000, 'z'));
}

TEST_F(HttpClientTest, SlowServersEndInATimeout) {
  HttpLimits limits;
  limits.totalTimeoutMs = 1500;
  http.SetLimits(limits);
  // One answers only after ten seconds; the other sends a byte every half second for ten
  // seconds, so only the overall deadline ends it.
  for (const char* path : {"/hang", "/drip"}) {
    HttpResponse response = http.Get(Url(path));
    EXPECT_FALSE(response.ok) << path;
    // Windows says timeout; Wine's WinINet reports the timed-out socket as an aborted
    // connection. Either way the server never got to answer within the deadline.
    EXPECT_TRUE(response.errorCode == ERROR_INTERNET_TIMEOUT ||
                response.errorCode == ERROR_INTERNET_CONNECTION_ABORTED)
        << path << ": " << response.errorCode << " " << response.error;
  }
}

TEST_F(HttpClientTest, TheAnswerPostIsHttp10WithItsHeaderAndBody) {
  HttpRequest request;
  request.method = "POST";
  request.url = Url("/echo");
  request.http10 = true;
  request.headers = {"Content-type: application/x-www-form-urlencoded"};
  request.body = "mode=write&question=%82%A0&answer=a+b";
  HttpResponse response = http.Send(request);
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body,
            "POST /echo HTTP/1.0\n"
            "content-type: application/x-www-form-urlencoded\n"
            "content-length: 37\n"
            "mode=write&question=%82%A0&answer=a+b");
}

TEST_F(HttpClientTest, HeadersCannotSmuggleLines) {
  HttpRequest request;
  request.method = "POST";
  request.url = Url("/echo");
  request.headers = {"X-A: 1\r\nX-B: 2"};
  EXPECT_FALSE(http.Send(request).ok);
}

TEST(WinInetHttpClient, ANameThatResolvesNowhereFails) {
  WinInetHttpClient http;
  HttpResponse response = http.Get("http://nowhere.invalid/feed");
  EXPECT_FALSE(response.ok);
  EXPECT_NE(response.errorCode, 0);
  EXPECT_FALSE(response.error.empty());
}

}  // namespace
