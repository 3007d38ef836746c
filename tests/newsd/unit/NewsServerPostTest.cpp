// The answer post: what the mascot sends arrives stored byte for byte, and anything else is
// refused whole.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "newsd/unit/ServerFixture.h"

namespace {

constexpr const char* kScript = "/mobbit/02/widjet/rss.php";
constexpr const char* kForm = "application/x-www-form-urlencoded";

class AnswerPost : public ServerFixture, public ::testing::Test {
 protected:
  AnswerPost() { Start(); }

  // Gives -1 when no response came at all, so a lost connection fails the comparison instead of
  // reading an empty result.
  int Post(const std::string& body) {
    auto response = client->Post(kScript, body, kForm);
    return response ? response->status : -1;
  }
};

// Whole seconds since the epoch, the unit of an answer's `received`, so that the two can be
// compared.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST_F(AnswerPost, StoresTheDecodedQuestionAndAnswerWithTimeAndSender) {
  const std::int64_t before = Now();
  // An answer typed "a b", Enter: the mascot keeps the carriage return and sends the line feed
  // as "<NewLine>"; both are kept as sent.
  ASSERT_EQ(Post("mode=write&question=%82%A0&answer=a+b%0D%3CNewLine%3E"), 200);
  // Keys in another order, lower-case escapes, an escaped plus and an empty answer.
  ASSERT_EQ(Post("answer=&question=%8e%bf%96%e2%2B%3F&mode=write"), 200);

  const auto answers = server->Answers();
  ASSERT_EQ(answers.size(), 2u);
  // The bytes 82 A0 are あ in Shift_JIS, the encoding the posts arrive in; answers are read back as
  // UTF-8.
  EXPECT_EQ(answers[0].question, "あ");
  EXPECT_EQ(answers[0].answer, "a b\r<NewLine>");
  EXPECT_EQ(answers[0].from, "127.0.0.1");
  EXPECT_GE(answers[0].received, before);
  EXPECT_LE(answers[0].received, Now());
  // An escaped plus (%2B) stays a plus, whereas the bare one in a+b above became a blank.
  EXPECT_EQ(answers[1].question, "質問+?");
  EXPECT_EQ(answers[1].answer, "");
  // Accepted posts leave the log empty, which lets the refusals further down be counted by its
  // size.
  EXPECT_EQ(LogSize(), 0u);
}

// Sends `request` over a plain socket and returns the whole response: the answer post is
// HTTP/1.0, which the test's HTTP client cannot speak.
std::string Exchange(int port, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string response;
  // A failed connect or a partial send leaves the response empty, and the caller's check of the
  // status line then fails.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buffer[1024];
    // Reads until the server closes the connection, which it does after an HTTP/1.0 request
    // without keep-alive. On a connection kept open this loop would go on waiting.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, n);
  }
  close(fd);
  return response;
}

TEST_F(AnswerPost, TakesTheRequestExactlyAsTheMascotSendsIt) {
  // The mascot's request: HTTP/1.0, its own spelling of the header, and a body without a line end.
  const std::string body = "mode=write&question=%8E%BF%96%E2&answer=ab%0D%3CNewLine%3Ecd";
  const std::string response =
      Exchange(server->Port(),
               "POST /mobbit/02/widjet/rss.php HTTP/1.0\r\nHost: 127.0.0.1\r\n"
               "User-Agent: RssMobbit\r\nContent-Length: " +
                   std::to_string(body.size()) +
                   "\r\nContent-type: application/x-www-form-urlencoded\r\n\r\n" + body);
  // Searching backwards from position 0 can match only at the very start. The status line says
  // HTTP/1.1 even though the request was 1.0.
  EXPECT_EQ(response.rfind("HTTP/1.1 200", 0), 0u) << response;
  const auto answers = server->Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].question, "質問");
  EXPECT_EQ(answers[0].answer, "ab\r<NewLine>cd");
}

TEST_F(AnswerPost, RefusesMalformedPostsAndStoresNothing) {
  // The last bodies decode as escapes but not as text. A blank (20) and '?' (3F) cannot be second
  // bytes, since those begin at 40. In the UTF-8 case E3 81 passes as a pair, and 82 is left as a
  // lead byte with nothing after it.
  const struct {
    const char* why;
    std::string body;
  } cases[] = {
      {"escape cut short", "mode=write&question=%82%A&answer=x"},
      {"escape at the end", "mode=write&question=q&answer=x%"},
      {"escape not hexadecimal", "mode=write&question=%G1&answer=x"},
      {"no question", "mode=write&answer=x"},
      {"no answer", "mode=write&question=q"},
      {"no mode", "question=q&answer=x"},
      {"another mode", "mode=rss&question=q&answer=x"},
      {"question twice", "mode=write&question=q&question=r&answer=x"},
      {"lone lead byte", "mode=write&question=q&answer=%82"},
      {"lead byte before a blank", "mode=write&question=%82+&answer=x"},
      {"lead byte before '?'", "mode=write&question=q&answer=%81%3F"},
      {"unassigned pair", "mode=write&question=q&answer=%85%40"},
      {"byte outside the code page", "mode=write&question=q&answer=%FF"},
      {"UTF-8 text", "mode=write&question=q&answer=%E3%81%82"},
      {"empty body", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post(c.body), 400) << c.why;
  }
  EXPECT_TRUE(server->Answers().empty());
  EXPECT_EQ(LogSize(), std::size(cases)) << "each refusal is reported";
}

TEST_F(AnswerPost, RefusesAnOversizedBody) {
  // The form is correct apart from its 20 KiB answer, so size is the only ground for refusal: 413,
  // not 400.
  std::string body = "mode=write&question=q&answer=" + std::string(20 * 1024, 'a');
  EXPECT_EQ(Post(body), 413);
  EXPECT_TRUE(server->Answers().empty());
}

TEST_F(AnswerPost, GoesOnlyToTheScript) {
  // The body would be accepted at kScript, so the 404 is due to the address alone.
  auto response = client->Post("/mobbit/blog.rss", "mode=write&question=q&answer=a", kForm);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 404);
  EXPECT_TRUE(server->Answers().empty());
}

class LimitedAnswerPost : public ServerFixture, public ::testing::Test {
 protected:
  // Sets limits low enough to reach with a few short posts. A derived fixture can pass in options
  // for other settings, but these three are overwritten. They have to be set before Make, which
  // hands the options to the server.
  explicit LimitedAnswerPost(NewsServerOptions options = {}) {
    options.answersPerMinute = 3;
    options.maxQuestionChars = 3;
    options.maxAnswerChars = 5;
    Make(OpenNewsStore(":memory:"), options);
    Start();
  }
  // Returns the whole result, not just the status, so that tests can read Retry-After.
  httplib::Result Post(const std::string& body) { return client->Post(kScript, body, kForm); }
};

TEST_F(LimitedAnswerPost, RefusesAnAddressPastItsAnswersAMinuteCountingOnlyStoredOnes) {
  // Refused posts do not use up the address's answers.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Post("mode=write&question=q&answer=%FF")->status, 400);
  // Five refusals came before these, more than the limit of three; had they counted, the first
  // post here would already get 429.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("mode=write&question=q&answer=ok")->status, 200);
  const auto refused = Post("mode=write&question=q&answer=ok");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  // A minute divided by the three answers allowed gives 20 seconds.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "20");
  EXPECT_EQ(server->Answers().size(), 3u);
}

class ProxiedAnswerPost : public LimitedAnswerPost {
 protected:
  static NewsServerOptions Proxied() {
    NewsServerOptions options;
    options.clients = ClientAddress({"127.0.0.1"});
    return options;
  }
  // Proxied() is static because it is called before the base class is constructed.
  ProxiedAnswerPost() : LimitedAnswerPost(Proxied()) {}
  int PostFrom(const std::string& forwardedFor) {
    const auto response = client->Post(kScript, {{"X-Forwarded-For", forwardedFor}},
                                       "mode=write&question=q&answer=ok", kForm);
    return response ? response->status : -1;
  }
};

TEST_F(ProxiedAnswerPost, CountsTheClientTheProxyNamesByItsAddressKey) {
  // Behind the proxy each client has its own answers a minute.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PostFrom("198.51.100.1"), 200);
  EXPECT_EQ(PostFrom("198.51.100.1"), 429);
  EXPECT_EQ(PostFrom("203.0.113.9, 198.51.100.1"), 429);  // a hop of the client's own making
  // An IPv4 address written in its IPv6 form is still the same client, with its answers used up.
  EXPECT_EQ(PostFrom("::ffff:198.51.100.1"), 429);
  EXPECT_EQ(PostFrom("198.51.100.2"), 200);
  // Addresses of one IPv6 /64 share theirs.
  for (const char* address : {"2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:2:ffff::3"}) {
    EXPECT_EQ(PostFrom(address), 200) << address;
  }
  // The three addresses above share the prefix 2001:db8:1:2 and have used its three answers;
  // 2001:db8:1:3 below is another /64 and starts afresh.
  EXPECT_EQ(PostFrom("2001:db8:1:2::4"), 429);
  EXPECT_EQ(PostFrom("2001:db8:1:3::1"), 200);
  const auto answers = server->Answers();
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.front().from, "198.51.100.1");
  // The stored sender is the full address, although the counting goes by the /64.
  EXPECT_EQ(answers.back().from, "2001:db8:1:3::1");
}

TEST_F(LimitedAnswerPost, IgnoresForwardedForWhenNoProxyIsTrusted) {
  for (const char* address : {"198.51.100.1", "198.51.100.2", "198.51.100.3"}) {
    EXPECT_EQ(client
                  ->Post(kScript, {{"X-Forwarded-For", address}}, "mode=write&question=q&answer=ok",
                         kForm)
                  ->status,
              200);
  }
  EXPECT_EQ(client
                ->Post(kScript, {{"X-Forwarded-For", "198.51.100.4"}},
                       "mode=write&question=q&answer=ok", kForm)
                ->status,
            429);
  EXPECT_EQ(server->Answers().front().from, "127.0.0.1");
}

TEST_F(LimitedAnswerPost, CapsQuestionAndAnswerInCharactersNotBytes) {
  // The limits are three characters for the question and five for the answer. abcd has four and
  // 123456 has six, as do the six double-byte characters in the last body. Too long is 413, as
  // opposed to 400 for malformed.
  const struct {
    const char* body;
    int status;
  } cases[] = {
      // Three double-byte characters are six bytes and still three characters.
      {"mode=write&question=%82%A0%82%A2%82%A4&answer=12345", 200},
      {"mode=write&question=abcd&answer=1", 413},
      {"mode=write&question=q&answer=123456", 413},
      {"mode=write&question=q&answer=%82%A0%82%A0%82%A0%82%A0%82%A0%82%A0", 413},
  };
  for (const auto& c : cases) EXPECT_EQ(Post(c.body)->status, c.status) << c.body;
  ASSERT_EQ(server->Answers().size(), 1u);
  EXPECT_EQ(server->Answers()[0].question, "あいう");
}

}  // namespace
