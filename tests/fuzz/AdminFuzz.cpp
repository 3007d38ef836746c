// Requests to the operator's console from a signed-in browser. The input is a raw request in
// which "@S" stands for the session's cookie value and "@T" for its form token, so that the
// fuzzer reaches the forms behind the sign-in. Only a post carrying both can change the store,
// it changes at most one row, and a post that changed it is answered with the redirect to a page.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/NewsdHarness.h"
#include "newsd/admin/AdminConsole.h"

namespace {

constexpr const char* kPassword = "fuzz-password";
// The harness signs in from its own address, so that inputs that fail to sign in from theirs
// never lock it out.
constexpr const char* kHarnessAddress = "192.0.2.2";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The request with its placeholders filled in. A Content-Length that was right for the body with
// placeholders is made right for the filled body; a wrong one stays as wrong.
std::string Filled(const std::string& raw, const std::string& session, const std::string& csrf) {
  std::string request = Replaced(Replaced(raw, "@S", session), "@T", csrf);
  const std::size_t rawBody = raw.find("\r\n\r\n");
  const std::size_t body = request.find("\r\n\r\n");
  const std::string header = "\r\nContent-Length: ";
  const std::size_t at = request.find(header);
  if (rawBody == std::string::npos || at == std::string::npos || at > body) return request;
  const std::size_t digits = at + header.size();
  const std::size_t end = request.find_first_not_of("0123456789", digits);
  if (end == std::string::npos || end == digits || end - digits > 6) return request;
  if (std::stoul(request.substr(digits, end - digits)) != raw.size() - rawBody - 4) return request;
  return request.replace(digits, end - digits, std::to_string(request.size() - body - 4));
}

std::string CookieValue(const std::string& response, const std::string& name) {
  std::smatch found;
  const std::regex pattern("Set-Cookie: " + name + "=([^;\r]*)");
  return std::regex_search(response, found, pattern) ? found[1].str() : std::string();
}

struct Console {
  Console() {
    FUZZ_CHECK(sodium_init() >= 0, "libsodium did not start");
    // The least costs the hash form allows: verifying stays cheap at every sign-in.
    char hash[crypto_pwhash_STRBYTES];
    FUZZ_CHECK(crypto_pwhash_str(hash, kPassword, std::strlen(kPassword),
                                 crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) == 0,
               "no password hash");
    newsd.store->SetSetting(AdminConsole::kPasswordSetting, hash);
    SignIn();
  }

  void SignIn() {
    const auto login = newsd.Send("GET /admin/login HTTP/1.1\r\nHost: a\r\n\r\n", kHarnessAddress);
    const std::string token = CookieValue(login.response, AdminConsole::kLoginCookie);
    const std::string body = "csrf=" + token + "&password=" + kPassword;
    const auto signedIn =
        newsd.Send("POST /admin/login HTTP/1.1\r\nHost: a\r\nCookie: " +
                       std::string(AdminConsole::kLoginCookie) + "=" + token +
                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body,
                   kHarnessAddress);
    session = CookieValue(signedIn.response, AdminConsole::kSessionCookie);
    FUZZ_CHECK(!session.empty(), "the harness could not sign in");
    const auto home =
        newsd.Send("GET /admin/notices HTTP/1.1\r\nHost: a\r\nCookie: " +
                       std::string(AdminConsole::kSessionCookie) + "=" + session + "\r\n\r\n",
                   kHarnessAddress);
    std::smatch found;
    const std::regex field(R"re(name="csrf" value="([0-9a-f]+)")re");
    FUZZ_CHECK(std::regex_search(home.response, found, field), "no form token on the home page");
    csrf = found[1].str();
  }

  fuzz::Newsd newsd;
  std::string session;
  std::string csrf;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Console console;
  if (console.newsd.store->writes > 1000) console.newsd.store->Renew();
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const std::string request = Filled(raw, console.session, console.csrf);
  const int writes = console.newsd.store->writes;
  const auto exchange = console.newsd.Send(request);
  const int changed = console.newsd.store->writes - writes;

  // A connection that ends before its request line is closed without an answer.
  FUZZ_CHECK(exchange.response.empty() || (exchange.status >= 200 && exchange.status <= 599),
             "an answer without a status");
  if (changed > 0) {
    FUZZ_CHECK(exchange.method == "POST", "a request other than a post changed the store");
    FUZZ_CHECK(raw.find("@S") != std::string::npos && raw.find("@T") != std::string::npos,
               "a change without the session and its form token");
    FUZZ_CHECK(changed == 1, "one post changed more than one row");
    FUZZ_CHECK(exchange.status == 303 || exchange.status == 302, "a change not followed by a page");
  }
  // A post may have signed the session out; the next input gets a new one.
  if (exchange.method == "POST" && exchange.path.find("logout") != std::string::npos) {
    console.SignIn();
  }
  return 0;
}
