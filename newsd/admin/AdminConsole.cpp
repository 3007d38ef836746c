/*
 * Answers the requests for the console under /admin. Handle sets the guard headers, requires a
 * stored password hash, and serves the stylesheet and sign-in page before it asks for a session;
 * later requests need a live session, and a POST also needs that session's form token. What passes
 * goes to the page objects for notices, questions, answers and status, which share one store.
 * SignIn opens the sessions that Handle then looks up by cookie, with throttle_ and verifying_
 * limiting the password checks.
 */
#include "newsd/admin/AdminConsole.h"

#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

#include <chrono>

#include "newsd/admin/AdminAssets.h"
#include "newsd/admin/AdminRequest.h"
#include "newsd/admin/AdminView.h"
#include "newsd/admin/PasswordHash.h"
#include "newsd/admin/Sodium.h"
#include "newsd/http/AddressKey.h"
#include "newsd/http/FormBody.h"

namespace {

constexpr const char* kRoot = "/admin";
constexpr const char* kLoginPath = "/admin/login";
constexpr const char* kHome = "/admin/notices";

// Walks the header piece by piece between semicolons and returns the first match. For "b" in "a=1;
// b=2" the second piece starts at 4, its name at 5 and it ends at 8, so one character from
// position 7 is returned: "2". The test first < end passes over blank pieces.
std::optional<std::string> Cookie(const HttpServerRequest& request, const std::string& name) {
  const std::string header = request.get_header_value("Cookie");
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    std::size_t first = header.find_first_not_of(' ', start);
    if (first < end && header.compare(first, name.size() + 1, name + "=") == 0) {
      return header.substr(first + name.size() + 1, end - first - name.size() - 1);
    }
    start = end + 1;
  }
  return std::nullopt;
}

// An unparsed body and a missing field both read as "", so callers need no case for either.
std::string Field(const std::optional<std::map<std::string, std::string>>& form, const char* name) {
  if (!form) return "";
  const auto found = form->find(name);
  return found == form->end() ? "" : found->second;
}

// Matches whole path segments: "/admin/notices" covers itself and "/admin/notices/5", but not
// "/admin/noticesx".
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 &&
         (text.size() == prefix.size() || text[prefix.size()] == '/');
}

// Pages of the console are private and must not be framed, sniffed, cached or given scripts.
void SetGuardHeaders(HttpServerResponse& response) {
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "same-origin");
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                      "frame-ancestors 'none'; base-uri 'none'");
}

}  // namespace

// The page objects read the time through lambdas that hold this, so the console must stay at one
// address while they live. throttle_ and status_ are built from options_, which therefore has to
// be declared before them in the class.
AdminConsole::AdminConsole(NewsStore& store, AdminOptions options)
    : store_(store),
      options_(std::move(options)),
      throttle_(options_.maxFailures, options_.lockSeconds),
      notices_(store, Feed::kNews, "/admin/notices", [this] { return Now(); }),
      questions_(store, Feed::kQuestion, "/admin/questions", [this] { return Now(); }),
      answers_(store),
      status_(store, options_.store) {}

std::int64_t AdminConsole::Now() const {
  if (options_.now) return options_.now();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Read from the store on each call, so a changed setting counts from the next request. Missing,
// non-numeric or longer than nine digits gives the default, and "0" is raised to 1.
std::int64_t AdminConsole::IdleSeconds() const {
  const auto text = store_.Setting(kIdleSetting);
  if (!text || text->empty() || text->size() > 9 ||
      text->find_first_not_of("0123456789") != std::string::npos) {
    return kDefaultIdleSeconds;
  }
  return std::max<std::int64_t>(1, std::stoll(*text));
}

// To clear a cookie, Max-Age=0 makes the browser drop it; name and Path must equal those it was
// set with, or the old one stays.
void AdminConsole::SetCookie(const HttpServerRequest& request, HttpServerResponse& response,
                             const std::string& name, const std::string& value, bool clear) const {
  std::string cookie = name + "=" + value + "; Path=/admin; HttpOnly; SameSite=Strict";
  // The server itself speaks plain HTTP; https reaches it through a proxy that says so.
  if (request.get_header_value("X-Forwarded-Proto") == "https") cookie += "; Secure";
  if (clear) cookie += "; Max-Age=0";
  response.set_header("Set-Cookie", cookie);
}

void AdminConsole::Handle(const HttpServerRequest& request, HttpServerResponse& response) {
  SetGuardHeaders(response);
  const auto hash = store_.Setting(kPasswordSetting);
  if (!hash || hash->empty()) {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    return;
  }
  const std::string& path = request.path;
  const bool post = request.method == "POST";
  // Served before the session check because the sign-in page is shown without a session.
  if (path == "/admin/admin.css" && !post) {
    response.set_content(std::string(*AdminAssets::Find("admin.css")), "text/css; charset=UTF-8");
    return;
  }
  if (path == kLoginPath) {
    if (post) return SignIn(request, response, *hash);
    return ShowLogin(request, response, 200,
                     request.has_param("expired")
                         ? "セッションが切れました。もう一度ログインしてください。"
                         : "");
  }

  const auto id = Cookie(request, kSessionCookie);
  // Touch gets the password hash as stored now, just as Open got the one in force at sign-in.
  const auto csrf = id ? sessions_.Touch(*id, Now(), IdleSeconds(), *hash) : std::nullopt;
  if (!csrf) {
    if (post) {
      return AdminView::Message(response, 401, {"ログインしてください", "", "", ""},
                                "セッションが切れました。もう一度ログインしてください。",
                                kLoginPath);
    }
    // A browser that still sends a session cookie had a session that has ended: say so.
    return AdminView::Redirect(response, id ? std::string(kLoginPath) + "?expired=1" : kLoginPath);
  }
  AdminRequest admin{request, response, *csrf, {}, ""};
  if (post) {
    auto form = FormBody::Parse(request.body);
    if (!Sodium::SameSecret(Field(form, "csrf"), *csrf)) {
      return AdminView::Message(response, 403, {"送信を受け付けられません", *csrf, "", ""},
                                "このフォームはこの画面から送られたものではありません。"
                                "ページを開き直してからもう一度送ってください。",
                                kHome);
    }
    admin.form = std::move(*form);
  }

  if (path == kRoot || path == "/admin/") return AdminView::Redirect(response, kHome);
  // Signing out takes a POST, so it has passed the token check above; a GET of this path ends in
  // the 404 below.
  if (path == "/admin/logout" && post) return SignOut(request, response);
  if (path == "/admin/status" && !post) return status_.Show(admin, IdleSeconds());
  if (path == "/admin/answers" && !post) return answers_.List(admin);
  if (path == "/admin/answers.csv" && !post) return answers_.Csv(admin);
  for (auto [prefix, pages] :
       {std::pair{"/admin/notices", &notices_}, std::pair{"/admin/questions", &questions_}}) {
    if (StartsWith(path, prefix)) {
      // What follows the prefix: "/7" for "/admin/notices/7", and "" for the list itself.
      admin.rest = path.substr(std::string(prefix).size());
      return pages->Handle(admin);
    }
  }
  AdminView::Message(response, 404, {"見つかりません", *csrf, "", ""}, "このページはありません。",
                     kHome);
}

// Each showing makes a new token and replaces the cookie, so a sign-in form left open in an older
// tab no longer matches and gets the 403 in SignIn.
void AdminConsole::ShowLogin(const HttpServerRequest& request, HttpServerResponse& response,
                             int status, const std::string& error) {
  // The sign-in form carries a token that must match a cookie of this browser, so another site
  // cannot sign a visitor in to an account of its choosing.
  const std::string token = Sodium::RandomHex(32);
  SetCookie(request, response, kLoginCookie, token);
  AdminView::Page(response, status, "login", {"ログイン", "", "", error}, {{"loginToken", token}});
}

void AdminConsole::SignIn(const HttpServerRequest& request, HttpServerResponse& response,
                          const std::string& hash) {
  const auto form = FormBody::Parse(request.body);
  const auto cookie = Cookie(request, kLoginCookie);
  if (!cookie || !Sodium::SameSecret(Field(form, "csrf"), *cookie)) {
    return ShowLogin(request, response, 403,
                     "ログイン画面を開き直してから、もう一度ログインしてください。");
  }
  const std::string address =
      AddressKey::Of(options_.client ? options_.client(request) : request.remote_addr);
  // Asked before the password is verified, so an address that is locked out costs no hash
  // computation.
  if (const std::int64_t wait = throttle_.LockedFor(address, Now()); wait > 0) {
    response.set_header("Retry-After", std::to_string(wait));
    return ShowLogin(
        request, response, 429,
        "パスワードを続けて間違えたため、" + std::to_string(wait) + " 秒間ログインできません。");
  }
  bool right = false;
  {
    // Counted down however the check ends.
    const std::unique_ptr<std::atomic<int>, void (*)(std::atomic<int>*)> counted(
        &verifying_, [](std::atomic<int>* count) { --*count; });
    // Counts itself first and compares afterwards, so two requests cannot both take the last
    // place. A refused one is counted only until it returns, when the deleter, which frees
    // nothing, takes it off again.
    if (++verifying_ > kMaxVerifying) {
      response.set_header("Retry-After", "1");
      return ShowLogin(request, response, 503, "混み合っています。少し待ってからもう一度どうぞ。");
    }
    right = PasswordHash::Verify(hash, Field(form, "password"));
  }
  if (!right) {
    // Only a password that was really checked and found wrong counts; the 403, 429 and 503 answers
    // above do not.
    throttle_.Failed(address, Now());
    return ShowLogin(request, response, 401, "パスワードが違います。");
  }
  throttle_.Succeeded(address);
  const SessionTable::Opened session = sessions_.Open(Now(), hash);
  SetCookie(request, response, kSessionCookie, session.id);
  SetCookie(request, response, kLoginCookie, "", true);
  AdminView::Redirect(response, kHome);
}

// Closes the session on the server as well as clearing the cookie, so the end does not depend on
// the browser dropping it.
void AdminConsole::SignOut(const HttpServerRequest& request, HttpServerResponse& response) {
  if (const auto id = Cookie(request, kSessionCookie)) sessions_.Close(*id);
  SetCookie(request, response, kSessionCookie, "", true);
  AdminView::Redirect(response, kLoginPath);
}
