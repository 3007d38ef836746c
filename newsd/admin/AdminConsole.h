#pragma once
// The operator's console at /admin/: signed-in pages to write notices and questions and to read
// the answers, served by the news server itself. Off (404) while no password is set; every page
// but the sign-in page answers 401, or sends a browser to sign in, without a session.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "newsd/admin/AnswerPages.h"
#include "newsd/admin/ItemPages.h"
#include "newsd/admin/LoginThrottle.h"
#include "newsd/admin/SessionTable.h"
#include "newsd/admin/StatusPage.h"
#include "newsd/store/NewsStore.h"

struct HttpServerRequest;
struct HttpServerResponse;

struct AdminOptions {
  // How the status page names the store: the database path or URL.
  std::string store;
  // Seconds since 1970; the system clock when empty.
  std::function<std::int64_t()> now;
  // Wrong passwords in a row from one address before it must wait `lockSeconds`.
  int maxFailures = 5;
  std::int64_t lockSeconds = 60;
  // The address of the client behind a request, which the lockout counts (by AddressKey); the
  // peer's when empty.
  std::function<std::string(const HttpServerRequest&)> client;
};

class AdminConsole {
 public:
  // Settings in the store: the password's hash (see PasswordHash), and how long a session may
  // stay unused, in seconds. Both are read at every request, so a password set while the server
  // runs takes effect at once, on every server sharing the store, and ends every session opened
  // under the one before.
  static constexpr const char* kPasswordSetting = "admin.password-hash";
  static constexpr const char* kIdleSetting = "admin.session-idle-seconds";
  static constexpr std::int64_t kDefaultIdleSeconds = 30 * 60;
  static constexpr const char* kSessionCookie = "mobbit_admin";
  static constexpr const char* kLoginCookie = "mobbit_admin_login";

  AdminConsole(NewsStore& store, AdminOptions options);
  AdminConsole(const AdminConsole&) = delete;
  AdminConsole& operator=(const AdminConsole&) = delete;

  // How the status page names the store, when it was not known at construction; call before
  // the server starts.
  void NameStore(const std::string& store) { status_.NameStore(store); }

  // Answers a GET, HEAD or POST under /admin. The console must outlive the server's handling
  // of requests.
  void Handle(const HttpServerRequest& request, HttpServerResponse& response);

 private:
  void ShowLogin(const HttpServerRequest& request, HttpServerResponse& response, int status,
                 const std::string& error);
  void SignIn(const HttpServerRequest& request, HttpServerResponse& response,
              const std::string& hash);
  void SignOut(const HttpServerRequest& request, HttpServerResponse& response);
  // Sets a cookie confined to the console: HttpOnly, SameSite=Strict, and Secure when the
  // request came over https. An empty value with `clear` removes it.
  void SetCookie(const HttpServerRequest& request, HttpServerResponse& response,
                 const std::string& name, const std::string& value, bool clear = false) const;
  std::int64_t IdleSeconds() const;
  std::int64_t Now() const;

  NewsStore& store_;
  AdminOptions options_;
  SessionTable sessions_;
  LoginThrottle throttle_;
  ItemPages notices_;
  ItemPages questions_;
  AnswerPages answers_;
  StatusPage status_;
  // Password checks running now: each takes 64 MiB, so a flood of sign-in posts is turned away
  // beyond a few at once instead of exhausting the host's memory.
  std::atomic<int> verifying_{0};
  static constexpr int kMaxVerifying = 2;
};
