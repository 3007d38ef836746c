// The console over HTTP against a private store: who gets in, what a form must carry, and that
// what the pages write and show is what the operator typed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <regex>

#include "newsd/admin/AdminConsole.h"
#include "newsd/admin/PasswordHash.h"
#include "newsd/http/ClientAddress.h"
#include "newsd/http/HttpServer.h"
#include "newsd/store/NewsStore.h"
#include "text/PercentCodec.h"

namespace {

constexpr const char* kPassword = "春の合言葉です";
constexpr const char* kForm = "application/x-www-form-urlencoded";

std::string Encode(const std::string& text) { return PercentCodec::EncodeQueryValue(text); }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class Console : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { hash_ = new std::string(PasswordHash::Hash(kPassword)); }
  static void TearDownTestSuite() { delete hash_; }

  Console() : store(OpenNewsStore(":memory:")) {
    store->SetSetting(AdminConsole::kPasswordSetting, *hash_);
    AdminOptions options;
    options.store = ":memory:";
    options.now = [this] { return now.load(); };
    options.maxFailures = 3;
    options.lockSeconds = 60;
    // As the news server sets it up behind a proxy on this machine.
    options.client = [](const HttpServerRequest& request) {
      return ClientAddress({"127.0.0.1"})
          .Of(request.remote_addr, request.get_header_value("X-Forwarded-For"));
    };
    console = std::make_unique<AdminConsole>(*store, options);
    server = std::make_unique<HttpServer>(
        "127.0.0.1", 0, HttpServerLimits{},
        [this](const HttpServerRequest& request, HttpServerResponse& response) {
          console->Handle(request, response);
        },
        [](const std::string& message) { ADD_FAILURE() << message; });
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }
  ~Console() override { server->Stop(); }

  struct Signed {
    std::string cookie;  // "mobbit_admin=..."
    std::string csrf;
  };

  // The login form's token and the cookie it must match.
  std::pair<std::string, std::string> LoginForm() {
    const auto page = client->Get("/admin/login");
    std::smatch token;
    const std::string cookie = page->get_header_value("Set-Cookie");
    std::regex_search(page->body, token, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
    return {cookie.substr(0, cookie.find(';')), token[1]};
  }

  httplib::Result PostLogin(const std::string& password, httplib::Headers extra = {}) {
    const auto [cookie, token] = LoginForm();
    extra.emplace("Cookie", cookie);
    return client->Post("/admin/login", extra, "csrf=" + token + "&password=" + Encode(password),
                        kForm);
  }

  Signed SignIn() {
    const auto response = PostLogin(kPassword);
    EXPECT_EQ(response->status, 303);
    const std::string cookie = response->get_header_value("Set-Cookie", 0);
    Signed session{cookie.substr(0, cookie.find(';')), ""};
    const auto page = Get(session, "/admin/notices/new");
    std::smatch token;
    std::regex_search(page->body, token, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
    session.csrf = token[1];
    EXPECT_EQ(session.csrf.size(), 64u);
    return session;
  }

  httplib::Result Get(const Signed& session, const std::string& path) {
    return client->Get(path.c_str(), {{"Cookie", session.cookie}});
  }
  httplib::Result Post(const Signed& session, const std::string& path, const std::string& body) {
    return client->Post(path.c_str(), {{"Cookie", session.cookie}}, body, kForm);
  }
  std::string NoticeForm(const Signed& session, const std::string& title,
                         const std::string& category = "告知", const std::string& link = "",
                         const std::string& date = "2026-12-01T10:00") {
    return "csrf=" + session.csrf + "&category=" + Encode(category) + "&title=" + Encode(title) +
           "&link=" + Encode(link) + "&date=" + date;
  }

  static std::string* hash_;
  std::unique_ptr<NewsStore> store;
  std::atomic<std::int64_t> now{1'800'000'000};
  std::unique_ptr<AdminConsole> console;
  std::unique_ptr<HttpServer> server;
  std::unique_ptr<httplib::Client> client;
};
std::string* Console::hash_ = nullptr;

TEST_F(Console, IsOffWhileNoPasswordIsSet) {
  store->SetSetting(AdminConsole::kPasswordSetting, "");
  EXPECT_EQ(client->Get("/admin/login")->status, 404);
  EXPECT_EQ(client->Get("/admin/notices")->status, 404);
}

TEST_F(Console, WithoutASessionPagesSendToSignInAndPostsAre401) {
  const std::pair<const char*, const char*> routes[] = {
      {"GET", "/admin/"},
      {"GET", "/admin/notices"},
      {"GET", "/admin/notices/new"},
      {"GET", "/admin/questions"},
      {"GET", "/admin/answers"},
      {"GET", "/admin/answers.csv"},
      {"GET", "/admin/status"},
      {"POST", "/admin/notices"},
      {"POST", "/admin/notices/1"},
      {"POST", "/admin/notices/1/delete"},
      {"POST", "/admin/logout"},
  };
  const std::string forged = "mobbit_admin=" + std::string(64, 'a');
  for (const auto& [method, path] : routes) {
    for (const std::string& cookie : {std::string(), forged}) {
      const httplib::Headers headers = {{"Cookie", cookie}};
      const auto response = std::string(method) == "GET"
                                ? client->Get(path, headers)
                                : client->Post(path, headers, "title=x", kForm);
      if (std::string(method) == "GET") {
        EXPECT_EQ(response->status, 303) << path;
        EXPECT_EQ(response->get_header_value("Location"),
                  cookie.empty() ? "/admin/login" : "/admin/login?expired=1")
            << path;
      } else {
        EXPECT_EQ(response->status, 401) << path;
      }
    }
  }
  EXPECT_TRUE(store->Items(Feed::kNews).empty());
}

TEST_F(Console, SignsInWithTheRightPasswordIntoARestrictedCookie) {
  EXPECT_EQ(PostLogin("wrong password")->status, 401);
  const auto response = PostLogin(kPassword);
  ASSERT_EQ(response->status, 303);
  EXPECT_EQ(response->get_header_value("Location"), "/admin/notices");
  const std::string cookie = response->get_header_value("Set-Cookie", 0);
  EXPECT_TRUE(std::regex_match(cookie, std::regex("mobbit_admin=[0-9a-f]{64}; Path=/admin; "
                                                  "HttpOnly; SameSite=Strict")))
      << cookie;
  const auto overHttps = PostLogin(kPassword, {{"X-Forwarded-Proto", "https"}});
  EXPECT_NE(overHttps->get_header_value("Set-Cookie", 0).find("; Secure"), std::string::npos);

  // The sign-in form itself needs the token of the browser's own login cookie.
  const auto [cookie1, token1] = LoginForm();
  const auto [cookie2, token2] = LoginForm();
  const auto crossed = client->Post("/admin/login", {{"Cookie", cookie1}},
                                    "csrf=" + token2 + "&password=" + Encode(kPassword), kForm);
  EXPECT_EQ(crossed->status, 403);
}

TEST_F(Console, LocksOutAfterRepeatedWrongPasswordsEvenForTheRightOne) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PostLogin("wrong password")->status, 401);
  const auto locked = PostLogin(kPassword);
  EXPECT_EQ(locked->status, 429);
  EXPECT_EQ(locked->get_header_value("Retry-After"), "60");
  EXPECT_TRUE(locked->get_header_value("Set-Cookie").find("mobbit_admin=") != 0);
  now += 60;
  EXPECT_EQ(PostLogin(kPassword)->status, 303);
}

TEST_F(Console, LocksOutTheClientBehindATrustedProxyWithItsWholeIpv6Network) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PostLogin("wrong password", {{"X-Forwarded-For", "2001:db8:1:2::1"}})->status, 401);
  }
  EXPECT_EQ(PostLogin(kPassword, {{"X-Forwarded-For", "2001:db8:1:2::99"}})->status, 429);
  EXPECT_EQ(PostLogin(kPassword, {{"X-Forwarded-For", "2001:db8:1:3::1"}})->status, 303);
  // Other clients of the same proxy, and the proxy itself, may still sign in.
  EXPECT_EQ(PostLogin(kPassword, {{"X-Forwarded-For", "198.51.100.1"}})->status, 303);
  EXPECT_EQ(PostLogin(kPassword)->status, 303);
}

TEST_F(Console, RefusesAFormWithoutItsSessionsToken) {
  const Signed session = SignIn();
  const Signed other = SignIn();
  std::string form = NoticeForm(session, "forged");
  EXPECT_EQ(Post(session, "/admin/notices", form.substr(form.find('&') + 1))->status, 403);
  EXPECT_EQ(Post(other, "/admin/notices", form)->status, 403);  // another session's token
  EXPECT_EQ(Post(session, "/admin/logout", "")->status, 403);
  EXPECT_TRUE(store->Items(Feed::kNews).empty());
  EXPECT_EQ(Post(session, "/admin/notices", form)->status, 303);
  EXPECT_EQ(store->Items(Feed::kNews).size(), 1u);
}

TEST_F(Console, SessionsExpireWhenUnusedAndEndOnSignOut) {
  store->SetSetting(AdminConsole::kIdleSetting, "100");
  const Signed session = SignIn();
  now += 100;
  EXPECT_EQ(Get(session, "/admin/status")->status, 200);
  now += 101;
  EXPECT_EQ(Get(session, "/admin/status")->status, 303);

  const Signed again = SignIn();
  EXPECT_EQ(Post(again, "/admin/logout", "csrf=" + again.csrf)->status, 303);
  EXPECT_EQ(Get(again, "/admin/status")->status, 303);
}

TEST_F(Console, SettingThePasswordAgainEndsEverySession) {
  const Signed first = SignIn();
  const Signed second = SignIn();
  // What set-password stores, here from another process: a new salt even for the same password.
  store->SetSetting(AdminConsole::kPasswordSetting, PasswordHash::Hash(kPassword));
  for (const Signed* session : {&first, &second}) {
    EXPECT_EQ(Get(*session, "/admin/status")->status, 303);
    EXPECT_EQ(Post(*session, "/admin/notices", NoticeForm(*session, "新作"))->status, 401);
  }
  EXPECT_TRUE(store->Items(Feed::kNews).empty());
  EXPECT_EQ(Get(SignIn(), "/admin/status")->status, 200);
}

TEST_F(Console, AddsEditsAndDeletesNoticesWithTheirTextKeptAndEscaped) {
  const Signed session = SignIn();
  const std::string title = "<script>alert(\"x\")</script>「春」&新作";
  const std::int64_t before = store->Version();
  ASSERT_EQ(Post(session, "/admin/notices",
                 NoticeForm(session, title, "発売", "https://mobbit.test/?a=1&b=2"))
                ->status,
            303);
  auto items = store->Items(Feed::kNews);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, title);
  EXPECT_EQ(items[0].category, "発売");
  EXPECT_EQ(items[0].link, "https://mobbit.test/?a=1&b=2");
  EXPECT_EQ(items[0].published, 1796086800);  // 2026-12-01 10:00 in Japan
  EXPECT_GT(store->Version(), before);

  const std::string list = Get(session, "/admin/notices")->body;
  EXPECT_EQ(list.find("<script>"), std::string::npos);
  EXPECT_NE(list.find("&lt;script&gt;alert(&quot;x&quot;)&lt;&#x2F;script&gt;「春」&amp;新作"),
            std::string::npos);

  const std::string path = "/admin/notices/" + std::to_string(items[0].id);
  EXPECT_NE(Get(session, path)->body.find("value=\"2026-12-01T10:00\""), std::string::npos);
  ASSERT_EQ(
      Post(session, path, NoticeForm(session, "告知の変更", "イベント", "", "2026-12-02T08:15"))
          ->status,
      303);
  items = store->Items(Feed::kNews);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, "告知の変更");
  EXPECT_EQ(items[0].category, "イベント");
  EXPECT_EQ(items[0].link, "");

  EXPECT_EQ(Post(session, path + "/delete", "csrf=" + session.csrf)->status, 303);
  EXPECT_TRUE(store->Items(Feed::kNews).empty());
  EXPECT_EQ(Post(session, path + "/delete", "csrf=" + session.csrf)->status, 404);
}

TEST_F(Console, RefusesItemsItCannotServeAndKeepsWhatWasTyped) {
  const Signed session = SignIn();
  struct Case {
    const char* what;
    std::string title, category, link, date;
  };
  const Case cases[] = {
      {"blank title", "\u3000 ", "告知", "", "2026-12-01T10:00"},
      {"unknown category", "新作", "質問", "", "2026-12-01T10:00"},
      {"script link", "新作", "告知", "javascript:alert(1)", "2026-12-01T10:00"},
      {"line break in title", "新作\n2行目", "告知", "", "2026-12-01T10:00"},
      {"no date", "新作", "告知", "", ""},
      {"impossible date", "新作", "告知", "", "2026-02-30T10:00"},
      {"not UTF-8", "\x82\xA0", "告知", "", "2026-12-01T10:00"},
      {"U+FFFE in title", "新作\uFFFE", "告知", "", "2026-12-01T10:00"},
      {"unpaired surrogate in title", "新作\xED\xA0\x80", "告知", "", "2026-12-01T10:00"},
      {"U+FFFF in link", "新作", "告知", "https://mobbit.test/\uFFFF", "2026-12-01T10:00"},
  };
  for (const Case& c : cases) {
    const auto response =
        Post(session, "/admin/notices", NoticeForm(session, c.title, c.category, c.link, c.date));
    EXPECT_EQ(response->status, 400) << c.what;
    EXPECT_NE(response->body.find("class=\"error\""), std::string::npos) << c.what;
  }
  EXPECT_TRUE(store->Items(Feed::kNews).empty());

  // A question is not edited through the notices' pages.
  const std::int64_t question = store->AddItem(Feed::kQuestion, "質問", "好きな季節は？", "", 0);
  const std::string path = "/admin/notices/" + std::to_string(question);
  EXPECT_EQ(Get(session, path)->status, 404);
  EXPECT_EQ(Post(session, path + "/delete", "csrf=" + session.csrf)->status, 404);
  EXPECT_TRUE(store->Item(question));
  EXPECT_EQ(Get(session, "/admin/questions/" + std::to_string(question))->status, 200);
}

// The console once stored any http or https link, and the mascot then would not open it: each
// such link is refused now with what is wrong with it, and one the mascot opens is stored.
TEST_F(Console, RefusesLinksTheMascotWouldNotOpenSayingWhy) {
  const Signed session = SignIn();
  const struct {
    const char* link;
    const char* reason;
  } cases[] = {
      {"ftp://mobbit.test/", "で始まるアドレス"},
      {"https://mobbit.test/a\"b", "空白や制御文字"},
      {"https://mobbit.test/あ", "空白や制御文字"},
      {"https://mobbit.test/100%", "16 進数 2 桁"},
      {"https://user:secret@mobbit.test/", "ユーザー名やパスワード"},
      {"https://mobbit_test/", "ホスト名"},
      {"https://mobbit.test:http/", "ポート番号"},
  };
  for (const auto& c : cases) {
    const auto response = Post(session, "/admin/notices",
                               NoticeForm(session, "新作", "告知", c.link, "2026-12-01T10:00"));
    EXPECT_EQ(response->status, 400) << c.link;
    EXPECT_NE(response->body.find(c.reason), std::string::npos) << c.link;
  }
  EXPECT_TRUE(store->Items(Feed::kNews).empty());

  const std::string opened = "https://mobbit.test:8443/news/%E6%96%B0?id=1&p=2#top";
  EXPECT_EQ(Post(session, "/admin/notices",
                 NoticeForm(session, "新作", "告知", opened, "2026-12-01T10:00"))
                ->status,
            303);
  const auto items = store->Items(Feed::kNews);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].link, opened);
}

TEST_F(Console, PagesAndFiltersTheAnswersAndExportsThemAll) {
  store->AddItem(Feed::kQuestion, "質問", "好きな季節は？", "", 0);
  for (int i = 0; i < 60; ++i) {
    store->AddAnswer({i % 2 ? "好きな季節は？" : "好きな色は？", "答え" + std::to_string(i),
                      1'800'000'000 + i, "192.0.2.1"});
  }
  const Signed session = SignIn();
  const std::string first = Get(session, "/admin/answers")->body;
  EXPECT_EQ(Count(first, "<div class=\"answer\">"), 50u);
  EXPECT_NE(first.find("60 件"), std::string::npos);
  EXPECT_LT(first.find("答え59"), first.find("答え58"));  // newest first
  const std::string second = Get(session, "/admin/answers?page=2")->body;
  EXPECT_EQ(Count(second, "<div class=\"answer\">"), 10u);
  EXPECT_NE(second.find("答え0<"), std::string::npos);

  const std::string filter = "?question=" + Encode("好きな季節は？") + "&text=" + Encode("答え5");
  const std::string filtered = Get(session, "/admin/answers" + filter)->body;
  // 5, 51, 53, 55, 57, 59 are odd: answers to that question.
  EXPECT_NE(filtered.find("6 件"), std::string::npos);
  EXPECT_EQ(Count(filtered, "<div class=\"answer\">"), 6u);

  const auto csv = Get(session, "/admin/answers.csv" + filter);
  EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=UTF-8");
  EXPECT_EQ(Count(csv->body, "\r\n"), 7u);
  const auto all = Get(session, "/admin/answers.csv");
  EXPECT_EQ(all->body.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(Count(all->body, "\r\n"), 61u);
}

}  // namespace
