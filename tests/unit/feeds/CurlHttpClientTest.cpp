/*
 * Runs the curl-based HTTP client against a real server on the loopback interface and checks
 * status handling, size and time limits, redirects, cancelling and posting. The fixture registers
 * one route for each server behaviour, starts the server and then gives the client short limits.
 * Two tests put the conditional-GET layer on top of the same client; for these the handlers record
 * the validator headers they receive, so a test can see what was sent as well as what came back.
 * That shared state is guarded by a mutex because handlers run outside the test's thread.
 */
#include "feeds/ConditionalGetClient.h"
#include "platform/posix/CurlHttpClient.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackServer.h"

namespace {

// Compresses in a single deflate call, which works because the output buffer is sized for the
// worst case beforehand. Throws if zlib cannot be initialised.
std::string Gzip(const std::string& data) {
  z_stream stream{};
  // 15 + 16: a gzip wrapper rather than a bare zlib stream.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound depends on the parameters given to deflateInit2, so it has to come after it. With
  // that much room, one Z_FINISH call can write the whole stream.
  std::string out(deflateBound(&stream, data.size()), '\0');
  // zlib declares next_in without const, hence the cast; deflate only reads the input.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the worst-case buffer down to the bytes really written; otherwise the body would end in
  // zero bytes.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The body limit given to the client, 262144 bytes. Test bodies are sized from it, so changing it
// moves the boundary cases along.
constexpr std::size_t kCap = 256 * 1024;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = server_.Routes();
    routes.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello", "text/plain");
    });
    // The number in the path becomes the status. No Location header is set, so /status/302 gives
    // the client nothing to follow.
    routes.Get(R"(/status/(\d+))",
               [](const httplib::Request& request, httplib::Response& response) {
                 response.status = std::stoi(request.matches[1]);
                 response.set_content("body of an error", "text/plain");
               });
    routes.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(std::string(std::stoul(request.matches[1]), 'x'),
                           "application/octet-stream");
    });
    // Sends 64 KiB chunks for as long as the connection accepts them. Four chunks fill the cap
    // exactly and the fifth goes over it, so the transfer ends only because the client gives up.
    routes.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream",
                                            [](std::size_t, httplib::DataSink& sink) {
                                              static const std::string chunk(65536, 'x');
                                              return sink.write(chunk.data(), chunk.size());
                                            });
    });
    // Small on the wire, far over the cap once decompressed.
    static const std::string bomb = Gzip(std::string(4 * kCap, 'x'));
    static const std::string small = Gzip("compressed text");
    routes.Get("/gzip/bomb", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content(bomb, "application/octet-stream");
    });
    routes.Get("/gzip/small", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content(small, "application/octet-stream");
    });
    // Counts down one redirect at a time: /hops/2 leads to /hops/1, then /hops/0, which answers
    // "arrived". The number in the first path is therefore the number of redirects.
    routes.Get(R"(/hops/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      int left = std::stoi(request.matches[1]);
      if (left == 0) {
        response.set_content("arrived", "text/plain");
      } else {
        response.set_redirect("/hops/" + std::to_string(left - 1));
      }
    });
    routes.Post("/post-moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/hops/0");  // a page that answers a read with success
    });
    // Whatever follows the prefix, scheme and slashes included, becomes the redirect target.
    routes.Get(R"(/redirect-to/(.+))",
               [](const httplib::Request& request, httplib::Response& response) {
                 response.set_redirect(request.matches[1].str());
               });
    routes.Get("/etag", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++etagRequests_;
      // A missing header reads as an empty string. etag_ must therefore never be empty, or a
      // first, unconditional request would match and get a 304 without a body.
      conditional_ = request.get_header_value("If-None-Match");
      if (conditional_ == etag_) {
        response.status = 304;
        return;
      }
      response.set_header("ETag", etag_);
      response.set_content(etagBody_, "text/plain");
    });
    routes.Get("/last-modified",
               [this](const httplib::Request& request, httplib::Response& response) {
                 std::lock_guard lock(mutex_);
                 conditional_ = request.get_header_value("If-Modified-Since");
                 // Compares the header as text, so the client has to return the date exactly as it
                 // was sent.
                 if (conditional_ == kModified) {
                   response.status = 304;
                   return;
                 }
                 response.set_header("Last-Modified", kModified);
                 response.set_content("dated body", "text/plain");
               });
    routes.Get("/no-validators",
               [this](const httplib::Request& request, httplib::Response& response) {
                 std::lock_guard lock(mutex_);
                 // Joins both validators, so the result is empty only if neither header was sent.
                 conditional_ = request.get_header_value("If-None-Match") +
                                request.get_header_value("If-Modified-Since");
                 response.set_content("plain", "text/plain");
               });
    // Echoes method, protocol version, content type and body, which lets a test check the request
    // as the server saw it.
    routes.Post("/post", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.method + " " + request.version + " " +
                               request.get_header_value("Content-Type") + " " + request.body,
                           "text/plain");
    });
    // Routes are registered before the server starts to answer. The 2 s limit keeps a stuck
    // transfer from holding up the run.
    server_.Start();
    HttpLimits limits;
    limits.totalTimeoutMs = 2000;
    limits.maxBodyBytes = kCap;
    http_.SetLimits(limits);
  }

  static constexpr const char* kModified = "Sun, 07 Oct 2012 08:30:00 GMT";
  LoopbackServer server_;
  CurlHttpClient http_;
  // Held by the handlers that use the fields below, and by a test when it changes the ETag between
  // requests.
  std::mutex mutex_;
  int etagRequests_ = 0;
  std::string etag_ = "\"v1\"";
  std::string etagBody_ = "first body";
  // The validator from the latest request to a recording route; each such request overwrites it.
  // Empty means the client sent none.
  std::string conditional_;
};

TEST_F(CurlHttpClientTest, OnlyA2xxStatusIsASuccess) {
  // 299 and 300 lie on either side of the success boundary.
  struct Case {
    std::string path;
    bool ok;
    int status;
  } cases[] = {
      {"/ok", true, 200},          {"/status/201", true, 201},  {"/status/299", true, 299},
      {"/status/404", false, 404}, {"/status/500", false, 500}, {"/status/302", false, 302},
      {"/status/300", false, 300},
  };
  for (const auto& c : cases) {
    HttpResponse response = http_.Get(server_.Url(c.path));
    EXPECT_EQ(response.ok, c.ok) << c.path;
    EXPECT_EQ(response.status, c.status) << c.path;
    if (!c.ok) {
      // For an HTTP failure the error code is the status itself; the transport failures tested
      // further down carry a curl code instead.
      EXPECT_EQ(response.errorCode, c.status) << c.path;
      EXPECT_NE(response.error.find(std::to_string(c.status)), std::string::npos) << response.error;
    }
  }
  EXPECT_EQ(http_.Get(server_.Url("/ok")).body, "hello");
}

TEST_F(CurlHttpClientTest, BodiesAreCappedAlsoAfterDecompression) {
  struct Case {
    std::string path;
    bool ok;
  } cases[] = {
      {"/bytes/" + std::to_string(kCap), true},
      {"/bytes/" + std::to_string(kCap + 1), false},
      {"/endless", false},
      {"/gzip/bomb", false},
  };
  for (const auto& c : cases) {
    HttpResponse response = http_.Get(server_.Url(c.path));
    EXPECT_EQ(response.ok, c.ok) << c.path << ": " << response.error;
    if (c.ok) {
      // Holds because the only successful row has a body of exactly kCap bytes; another successful
      // row would need its own size.
      EXPECT_EQ(response.body.size(), kCap);
    } else {
      EXPECT_EQ(response.errorCode, CURLE_FILESIZE_EXCEEDED) << c.path;
      // A body over the limit is dropped entirely, not cut off at the cap.
      EXPECT_TRUE(response.body.empty());
    }
  }
  // Shows that gzip is really decoded, and that the bomb above fails for its size and not for its
  // encoding.
  HttpResponse gzip = http_.Get(server_.Url("/gzip/small"));
  EXPECT_TRUE(gzip.ok) << gzip.error;
  EXPECT_EQ(gzip.body, "compressed text");
}

TEST_F(CurlHttpClientTest, FollowsAtMostFiveRedirectsAndOnlyToHttp) {
  HttpResponse five = http_.Get(server_.Url("/hops/5"));
  EXPECT_TRUE(five.ok) << five.error;
  EXPECT_EQ(five.body, "arrived");
  EXPECT_FALSE(http_.Get(server_.Url("/hops/6")).ok);

  // The first two reach a forbidden scheme through a redirect from HTTP, the others ask for one
  // directly. Both ways must fail with a message and no body.
  const std::string refused[] = {
      server_.Url("/redirect-to/file:///etc/passwd"),
      server_.Url("/redirect-to/ftp://127.0.0.1/feed.xml"),
      "file:///etc/passwd",
      "ftp://127.0.0.1/feed.xml",
      "gopher://127.0.0.1/",
  };
  for (const std::string& url : refused) {
    HttpResponse response = http_.Get(url);
    EXPECT_FALSE(response.ok) << url;
    EXPECT_TRUE(response.body.empty()) << url;
    EXPECT_FALSE(response.error.empty()) << url;
  }
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
  // Starts from the limits already set, so only the timeout changes and the body cap stays.
  HttpLimits limits = http_.Limits();
  limits.totalTimeoutMs = 300;
  http_.SetLimits(limits);
  // A listening socket that nobody accepts from: the connection opens, the answer never comes.
  httplib::Server idle;
  int port = idle.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  HttpResponse response = http_.Get("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.errorCode, CURLE_OPERATION_TIMEDOUT) << response.error;
}

// The conditional-GET layer over this transport.
TEST_F(CurlHttpClientTest, EtagTurnsARepeatedGetIntoA304ThatServesTheLastBody) {
  ConditionalGetClient polite(http_);
  HttpResponse first = polite.Get(server_.Url("/etag"));
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.body, "first body");
  // Nothing is stored yet, so the first request goes out without a validator.
  EXPECT_EQ(conditional_, "");

  HttpResponse again = polite.Get(server_.Url("/etag"));
  EXPECT_EQ(conditional_, "\"v1\"");
  EXPECT_TRUE(again.ok);
  // The 304 stays visible in the status, although the request counts as a success and carries the
  // stored body.
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "first body");

  {
    std::lock_guard lock(mutex_);
    etag_ = "\"v2\"";
    etagBody_ = "second body";
  }
  HttpResponse changed = polite.Get(server_.Url("/etag"));
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "second body");
  // The new ETag and body must have replaced the old pair: this request sends "v2", gets a 304 and
  // is served the second body.
  EXPECT_EQ(polite.Get(server_.Url("/etag")).body, "second body");
  EXPECT_EQ(conditional_, "\"v2\"");
  // All four calls reached the server; a stored body is used only after the server has confirmed
  // it.
  EXPECT_EQ(etagRequests_, 4);
}

TEST_F(CurlHttpClientTest, LastModifiedIsSentBackAndUnvalidatedBodiesAreNotConditional) {
  ConditionalGetClient polite(http_);
  ASSERT_TRUE(polite.Get(server_.Url("/last-modified")).ok);
  HttpResponse again = polite.Get(server_.Url("/last-modified"));
  EXPECT_EQ(conditional_, kModified);
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "dated body");

  ASSERT_TRUE(polite.Get(server_.Url("/no-validators")).ok);
  // The second request is the one that matters: a body that came without validators must not make
  // it conditional.
  ASSERT_TRUE(polite.Get(server_.Url("/no-validators")).ok);
  EXPECT_EQ(conditional_, "");
}

TEST_F(CurlHttpClientTest, ARaisedCancelFlagStopsAHangingTransfer) {
  // Nobody accepts from this socket: without the flag the transfer would wait out its 15 s.
  httplib::Server idle;
  const int port = idle.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // Atomic because the canceller thread writes it while the transfer reads it. It is declared
  // before the request and the thread, so it outlives both.
  std::atomic<bool> cancel{false};
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
  request.cancel = &cancel;
  std::thread canceller([&] {
    // The delay lets the transfer get under way, so the flag is raised during it and not before.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  const HttpResponse response = http_.Send(request);
  // Must run before any check that could leave the test early: destroying a thread that is still
  // joinable ends the program.
  canceller.join();
  EXPECT_FALSE(response.ok);
  // A timeout would also leave ok false; the code proves that the flag ended the transfer.
  EXPECT_EQ(response.errorCode, CURLE_ABORTED_BY_CALLBACK) << response.error;
}

TEST_F(CurlHttpClientTest, PostSendsBodyAndHeadersOverHttp10WhenAsked) {
  HttpRequest request;
  request.method = "POST";
  request.url = server_.Url("/post");
  // Already percent-encoded; the echo below shows that the client sends it unchanged.
  request.body = "mode=write&answer=%82%A0";
  request.headers = {"Content-Type: application/x-www-form-urlencoded"};
  request.http10 = true;
  HttpResponse response = http_.Send(request);
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body,
            "POST HTTP/1.0 application/x-www-form-urlencoded mode=write&answer=%82%A0");

  request.http10 = false;
  EXPECT_EQ(http_.Send(request).body.substr(0, 13), "POST HTTP/1.1");

  // A post answered by a redirect was not taken where it was sent: a failure, not a read of the
  // page it points to.
  request.url = server_.Url("/post-moved");
  HttpResponse moved = http_.Send(request);
  EXPECT_FALSE(moved.ok);
  EXPECT_EQ(moved.status, 302);
  EXPECT_NE(moved.body, "arrived");

  request.url = server_.Url("/post");
  // The line break would turn one header into two and add a second Host. The route itself would
  // answer with success, so the failure has to come from the client refusing the header.
  request.headers = {"X-Injected: a\r\nHost: elsewhere"};
  HttpResponse injected = http_.Send(request);
  EXPECT_FALSE(injected.ok);
  EXPECT_FALSE(injected.error.empty());
}

}  // namespace
