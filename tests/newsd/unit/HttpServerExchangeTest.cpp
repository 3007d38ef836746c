// Answers as the bytes a client receives, read and written by the server's own code without a
// network: the status line, the body's length, and whether the connection stays open.
#include <gtest/gtest.h>

#include <string>

#include "newsd/http/HttpServer.h"

namespace {

// Stands in for the server's handler: /same gets a 304 without a body, any other path the same
// five bytes of text.
void Answer(const HttpServerRequest& request, HttpServerResponse& response) {
  if (request.path == "/same") {
    response.status = 304;
    response.set_header("ETag", "\"a\"");
    return;
  }
  // The expected answers hold the tag without this space and tab, so the blanks around a header
  // value must be gone by the time it is written.
  response.set_header("ETag", " \"e\"\t");
  response.set_content("body\n", "text/plain");
}

TEST(HttpServerExchange, WritesEachAnswerWithItsLengthAndTheConnectionsFate) {
  const std::string ok = "HTTP/1.1 200 OK\r\nETag: \"e\"\r\nContent-Type: text/plain\r\n";
  struct Case {
    const char* request;
    std::string answer;
  };
  // HEAD keeps Content-Length: 5 though no body follows, and the 304 has no length at all.
  // HTTP/1.1 stays open, with no Connection line, unless the client says close; HTTP/1.0 closes
  // unless it asks for keep-alive, and the answer names either outcome. Two differing lengths get
  // a 400 without the handler's tag, and the connection closes.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: h\r\n\r\n", ok + "Content-Length: 5\r\n\r\nbody\n"},
      {"HEAD / HTTP/1.1\r\nHost: h\r\n\r\n", ok + "Content-Length: 5\r\n\r\n"},
      {"GET /same HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 304 Not Modified\r\nETag: \"a\"\r\n\r\n"},
      {"GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
       ok + "Content-Length: 5\r\nConnection: close\r\n\r\nbody\n"},
      {"GET / HTTP/1.0\r\n\r\n", ok + "Content-Length: 5\r\nConnection: close\r\n\r\nbody\n"},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
       ok + "Content-Length: 5\r\nConnection: keep-alive\r\n\r\nbody\n"},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nx",
       "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain; charset=UTF-8\r\n"
       "Content-Length: 12\r\nConnection: close\r\n\r\nbad request\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HttpServer::Exchange(c.request, "192.0.2.1", {}, Answer), c.answer) << c.request;
  }
}

TEST(HttpServerExchange, TakesTheQuickAnswerWhereOneIsGivenAndKeepsTheOrder) {
  const HttpServer::QuickHandler quick = [](const HttpServerRequest& request,
                                            HttpServerResponse& response) {
    // False leaves the request to Answer; true sends the response as filled in here.
    if (request.path != "/quick") return false;
    response.set_content("quick\n", "text/plain");
    return true;
  };
  // Three requests arrive in one piece and only the last asks to close, so the exchange has to go
  // on after the first two.
  const std::string sent = HttpServer::Exchange(
      "GET / HTTP/1.1\r\n\r\nGET /quick HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\nConnection: "
      "close\r\n\r\n",
      "192.0.2.1", {}, Answer, quick);
  // Five bytes after the blank line are all of "body\n" but only "quick" of "quick\n".
  const auto body = [&](std::size_t from) {
    const std::size_t end = sent.find("\r\n\r\n", from);
    return end == std::string::npos ? std::string() : sent.substr(end + 4, 5);
  };
  const std::size_t second = sent.find("HTTP/1.1", 1);
  const std::size_t third = sent.find("HTTP/1.1", second + 1);
  ASSERT_NE(third, std::string::npos) << sent;
  EXPECT_EQ(body(0), "body\n");
  EXPECT_EQ(body(second), "quick");
  EXPECT_EQ(body(third), "body\n");
}

}  // namespace
