/*
 * Sends one GET or POST over a WinINet session that the client opens once and keeps until it is
 * destroyed. Each pass of the loop in Send splits the current URL, opens a connection and a
 * request on it, and then either takes a redirect's target into the next pass or reads the body
 * piece by piece. One deadline, fixed before the first pass, bounds the waits of all passes.
 * Failures of a request come back as a filled HttpResponse; the constructor throws when no session
 * can be opened.
 */
#include "platform/win32/WinInetHttpClient.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Owns one WinINet handle and closes it when the scope ends, so every early return and every
// redirect in Send releases what it opened. It cannot be copied, or the same handle would be
// closed twice.
class Handle {
 public:
  explicit Handle(HINTERNET h = nullptr) : h_(h) {}
  ~Handle() {
    if (h_ != nullptr) InternetCloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

struct Url {
  bool secure = false;
  std::string host;
  INTERNET_PORT port = 0;
  std::string object;  // path and query
};

// WinINet's own codes have their texts in wininet.dll, so that module is asked first and the
// system's table second. Inserts are ignored because no arguments are passed for them. Message
// texts end in a line break, which is trimmed; with no text at all the bare number is reported.
std::string LastErrorText(DWORD code) {
  char buffer[512] = {};
  DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                     GetModuleHandleA("wininet.dll"), code, 0, buffer, sizeof buffer, nullptr);
  if (length == 0) {
    length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            code, 0, buffer, sizeof buffer, nullptr);
  }
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? "WinINet error " + std::to_string(code) : text;
}

// The code tells the kinds of failure apart: a WinINet or system error, the HTTP status itself
// when the server's answer is the reason, or 0 when the request was turned down before anything
// was sent.
HttpResponse Failure(int status, int code, std::string error) {
  HttpResponse response;
  response.status = status;
  response.errorCode = code;
  response.error = std::move(error);
  return response;
}

HttpResponse Cancelled(int status) {
  return Failure(status, ERROR_INTERNET_OPERATION_CANCELLED, "the request was cancelled");
}

// A null flag means the request cannot be cancelled. Send looks here before each hop and each
// read, so a WinINet call already waiting is not interrupted.
bool IsCancelled(const HttpRequest& request) {
  return request.cancel != nullptr && request.cancel->load();
}

// The error code is read before anything else can overwrite it. In Send the handles close only
// after this result is built, so closing them does not disturb it.
HttpResponse LastErrorFailure(int status = 0) {
  const DWORD code = GetLastError();
  return Failure(status, static_cast<int>(code), LastErrorText(code));
}

// Leaves `url` untouched when it returns false. User name and password are not asked for, so they
// are not passed on.
bool ParseUrl(const std::string& text, Url& url) {
  char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
  // Neither part can be longer than the whole text, so its length plus the terminator is enough
  // for each.
  std::vector<char> path(text.size() + 1);
  std::vector<char> extra(text.size() + 1);
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (text.empty() ||
      !InternetCrackUrlA(text.c_str(), static_cast<DWORD>(text.size()), 0, &parts)) {
    return false;
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  if (parts.dwHostNameLength == 0) return false;
  url.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  url.host.assign(host, parts.dwHostNameLength);
  url.port = parts.nPort;
  // WinINet returns the path and the rest separately: /a and ?b=1#c are joined to /a?b=1#c, and
  // the cut leaves /a?b=1.
  url.object.assign(path.data(), parts.dwUrlPathLength);
  url.object.append(extra.data(), parts.dwExtraInfoLength);
  // A fragment is the browser's business, never sent.
  url.object = url.object.substr(0, url.object.find('#'));
  if (url.object.empty()) url.object = "/";
  return true;
}

// Where a redirect points, as an absolute URL.
std::string Resolve(const std::string& base, const std::string& location) {
  char buffer[INTERNET_MAX_URL_LENGTH] = {};
  DWORD length = sizeof buffer;
  if (InternetCombineUrlA(base.c_str(), location.c_str(), buffer, &length,
                          ICU_NO_ENCODE | ICU_NO_META)) {
    return std::string(buffer, length);
  }
  // A location that cannot be combined goes back as it came; ParseUrl then decides on it in the
  // next pass.
  return location;
}

// Gives an empty string for a header that is absent, unreadable or over the size cap; callers
// cannot tell these apart.
std::string QueryHeader(HINTERNET request, DWORD which) {
  std::vector<char> buffer(256);
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length = static_cast<DWORD>(buffer.size());
    DWORD index = 0;
    if (HttpQueryInfoA(request, which, buffer.data(), &length, &index)) {
      return std::string(buffer.data(), length);
    }
    // When the buffer is too small, `length` comes back as the size needed, so the second attempt
    // fits. The cap keeps a server from dictating the allocation.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length > 65536) return "";
    buffer.resize(length + 1);
  }
  return "";
}

// Milliseconds left, 0 once the deadline is reached: deadline 5000 at time 4200 gives 800. The
// comparison comes first because the unsigned difference would wrap to a huge wait.
DWORD Remaining(ULONGLONG deadline) {
  ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 0x7FFFFFFF));
}

void SetTimeout(HINTERNET handle, DWORD option, DWORD ms) {
  InternetSetOptionA(handle, option, &ms, sizeof ms);
}

}  // namespace

WinInetHttpClient::WinInetHttpClient(HttpLimits limits) : limits_(limits) {
  // The application's name as agent, and the system's own proxy settings.
  session_ = InternetOpenA("RssMobbit", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session_ == nullptr) throw std::runtime_error("WinINet cannot open a session");
}

WinInetHttpClient::~WinInetHttpClient() { InternetCloseHandle(static_cast<HINTERNET>(session_)); }

HttpResponse WinInetHttpClient::Send(const HttpRequest& request) {
  const bool isGet = request.method == "GET";
  if (!isGet && request.method != "POST") {
    return Failure(0, 0, "unsupported HTTP method " + request.method);
  }
  std::string headers;
  for (const std::string& header : request.headers) {
    // A line break inside a header would let the caller's text write further header lines.
    if (header.find_first_of("\r\n") != std::string::npos) {
      return Failure(0, 0, "a request header holds a line break");
    }
    if (!headers.empty()) headers += "\r\n";
    headers += header;
  }
  // Taken once, outside the loop, so a chain of redirects shares the time instead of starting it
  // anew.
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limits_.totalTimeoutMs);
  HINTERNET session = static_cast<HINTERNET>(session_);
  std::string url = request.url;
  for (int hop = 0;; ++hop) {
    if (IsCancelled(request)) return Cancelled(0);
    Url parts;
    // Checked on each pass, so a redirect to another scheme ends here as well.
    if (!ParseUrl(url, parts)) return Failure(0, 0, "not an http or https URL: " + url);

    Handle connection(InternetConnectA(session, parts.host.c_str(), parts.port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 1));
    if (!connection) return LastErrorFailure();
    // The shorter limit wins: a connect limit of 10 s with 3 s left waits 3 s.
    SetTimeout(connection.Get(), INTERNET_OPTION_CONNECT_TIMEOUT,
               std::min<DWORD>(static_cast<DWORD>(limits_.connectTimeoutMs), Remaining(deadline)));

    // WinINet's cache and cookie jar stay out of it: the validators are kept here, and a feed
    // never sets anything in the user's browser state.
    DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD |
                  INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    if (parts.secure) flags |= INTERNET_FLAG_SECURE;
    if (!isGet) flags |= INTERNET_FLAG_EXISTING_CONNECT;
    const char* version = request.http10 ? "HTTP/1.0" : nullptr;
    // Declared after the connection, so it is destroyed first: the request closes before the
    // connection it belongs to.
    Handle file(HttpOpenRequestA(connection.Get(), request.method.c_str(), parts.object.c_str(),
                                 version, nullptr, nullptr, flags, 1));
    if (!file) return LastErrorFailure();
    const DWORD phase =
        std::min<DWORD>(static_cast<DWORD>(limits_.totalTimeoutMs), Remaining(deadline));
    SetTimeout(file.Get(), INTERNET_OPTION_SEND_TIMEOUT, phase);
    SetTimeout(file.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, phase);
    BOOL decode = TRUE;
    // A fresh copy for each hop, or the encoding header would be added again after every redirect.
    std::string allHeaders = headers;
    if (isGet &&
        InternetSetOptionA(file.Get(), INTERNET_OPTION_HTTP_DECODING, &decode, sizeof decode)) {
      // Asked for only where WinINet will undo it, so the body is always the plain bytes.
      allHeaders += allHeaders.empty() ? "" : "\r\n";
      allHeaders += "Accept-Encoding: gzip";
    }

    const void* body = request.body.empty() ? nullptr : request.body.data();
    if (!HttpSendRequestA(file.Get(), allHeaders.empty() ? nullptr : allHeaders.c_str(),
                          static_cast<DWORD>(allHeaders.size()), const_cast<void*>(body),
                          static_cast<DWORD>(request.body.size()))) {
      return LastErrorFailure();
    }
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!HttpQueryInfoA(file.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                        &statusSize, nullptr)) {
      return LastErrorFailure();
    }
    const int code = static_cast<int>(status);

    // Only a GET is followed. A redirected POST is not sent again; it falls through and is
    // reported as a failure with its status.
    if (isGet &&
        (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)) {
      const std::string location = QueryHeader(file.Get(), HTTP_QUERY_LOCATION);
      if (location.empty()) return Failure(code, code, "a redirect without a Location");
      // With a limit of 2, hops 0 and 1 may redirect and a redirect at hop 2 fails, so three
      // requests are sent at most.
      if (hop >= limits_.maxRedirects) return Failure(code, code, "too many redirects");
      url = Resolve(url, location);
      continue;
    }
    std::string received;
    char buffer[16384];
    for (;;) {
      if (IsCancelled(request)) return Cancelled(code);
      const DWORD left = Remaining(deadline);
      if (left == 0) return Failure(code, ERROR_INTERNET_TIMEOUT, "the transfer took too long");
      // Set again before each wait, since the time left shrinks with every piece received.
      SetTimeout(file.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, left);
      // A synchronous read waits until its whole buffer is filled; asking for only what has
      // arrived keeps a server that drips bytes from holding the thread past the deadline.
      DWORD available = 0;
      if (!InternetQueryDataAvailable(file.Get(), &available, 0, 0)) {
        return LastErrorFailure(code);
      }
      if (available == 0) break;
      DWORD read = 0;
      if (!InternetReadFile(file.Get(), buffer, std::min<DWORD>(available, sizeof buffer), &read)) {
        return LastErrorFailure(code);
      }
      if (read == 0) break;
      // `received` never exceeds the limit, so the subtraction cannot wrap. With a limit of 100
      // and 90 held, 10 more bytes pass and 11 fail before they are appended.
      if (read > limits_.maxBodyBytes - received.size()) {
        return Failure(
            code, ERROR_INTERNET_DISCONNECTED,
            "the response is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
      }
      received.append(buffer, read);
    }
    HttpResponse response;
    // A 304 lands here too, as a failure with code 304. The body of such an answer has been read
    // but is dropped.
    if (status < 200 || status > 299) {
      response =
          Failure(code, code, "the server answered with HTTP status " + std::to_string(status));
    } else {
      response.ok = true;
      response.status = code;
      response.body = std::move(received);
      // The address the caller asked for, even when redirects led elsewhere.
      response.url = request.url;
    }
    // Filled in for failures by status as well, and read while the request handle is still open.
    response.etag = QueryHeader(file.Get(), HTTP_QUERY_ETAG);
    response.lastModified = QueryHeader(file.Get(), HTTP_QUERY_LAST_MODIFIED);
    return response;
  }
}
