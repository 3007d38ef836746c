/*
 * Carries out each HTTP request as one blocking libcurl transfer, with the library loaded at first
 * use. Send checks the request, builds the header list, resets the kept handle, sets its options
 * anew and runs it. Meanwhile OnBody and OnHeader fill a Transfer on Send's stack, and OnProgress
 * reads the cancel flag through it. Send then makes an HttpResponse from the curl result, the
 * status and that Transfer. The handle is shared by all calls on a client, so they must not
 * overlap.
 */
#include "platform/posix/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <string_view>

#include "platform/posix/FindSymbol.h"

namespace {

// libcurl, opened at the first transfer: linked, it and the twenty libraries under it (TLS,
// Kerberos, LDAP, SSH...) would be mapped into the mascot from its start, while its first feed
// check comes minutes later.
struct CurlLibrary {
  // decltype takes only the types from curl's prototypes and evaluates nothing, so these lines do
  // not make the program link to libcurl.
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_reset) easyReset = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_strerror) errorText = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  // Why it cannot be used; empty once it is ready.
  std::string error;
};

// Opened and started once for the process, and kept: libcurl cannot be shut down while another
// client may still hold a handle.
const CurlLibrary& Curl() {
  // A local static is initialised once even when threads race for it. A failure is kept too: later
  // calls get the same error without another attempt.
  static const CurlLibrary library = [] {
    CurlLibrary curl;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      curl.error = std::string("libcurl cannot be loaded: ") + (reason != nullptr ? reason : "");
      return curl;
    }
    // The chain stops at the first missing name and leaves the later pointers null, so callers
    // must find error empty before using any of them.
    const bool found = FindSymbol(handle, curl.globalInit, "curl_global_init") &&
                       FindSymbol(handle, curl.easyInit, "curl_easy_init") &&
                       FindSymbol(handle, curl.easyCleanup, "curl_easy_cleanup") &&
                       FindSymbol(handle, curl.easyReset, "curl_easy_reset") &&
                       FindSymbol(handle, curl.setopt, "curl_easy_setopt") &&
                       FindSymbol(handle, curl.perform, "curl_easy_perform") &&
                       FindSymbol(handle, curl.getinfo, "curl_easy_getinfo") &&
                       FindSymbol(handle, curl.errorText, "curl_easy_strerror") &&
                       FindSymbol(handle, curl.slistAppend, "curl_slist_append") &&
                       FindSymbol(handle, curl.slistFreeAll, "curl_slist_free_all");
    if (!found) {
      curl.error = "libcurl lacks a function the program needs";
      return curl;
    }
    const CURLcode result = curl.globalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
      curl.error = std::string("libcurl cannot start: ") + curl.errorText(result);
    }
    return curl;
  }();
  return library;
}

// What the callbacks of one transfer collect.
struct Transfer {
  const std::atomic<bool>* cancel = nullptr;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool overCap = false;
  std::string etag;
  std::string lastModified;
};

// libcurl calls this at least once a second even while nothing arrives.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // A nonzero return makes perform end with CURLE_ABORTED_BY_CALLBACK, which Send reports as a
  // cancelled request.
  return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

// The body never grows past the cap, so the subtraction cannot wrap. With a cap of 1000 and 900
// bytes held, a piece of 100 is kept and one of 101 is refused whole. Returning 0 makes libcurl
// stop with a general write error, so overCap records the real cause.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  // libcurl hands over decoded bytes, so this cap also holds for a compressed body.
  if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
    transfer->overCap = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Folds ASCII letters only, so the locale cannot change which header names match.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// The line comes with its length and no terminating zero, and usually with its CR LF, which Trim
// removes. Returning less than the full size would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (StartsWithNoCase(line, "HTTP/")) {
    // A new response begins (after a redirect or an interim 1xx): only the last one counts.
    transfer->etag.clear();
    transfer->lastModified.clear();
  } else if (StartsWithNoCase(line, "etag:")) {
    // 5 is the length of "etag:", so a line ETag: "a1" leaves "a1" with its quotes, which are part
    // of the validator.
    transfer->etag = Trim(line.substr(5));
  } else if (StartsWithNoCase(line, "last-modified:")) {
    transfer->lastModified = Trim(line.substr(14));
  }
  return size * count;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { Curl().slistFreeAll(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

bool Append(Slist& list, const std::string& line) {
  // On failure the old list is untouched and still owned by list. On success the result is usually
  // the same head pointer, so it is released before reset; otherwise reset would free the list it
  // is about to hold.
  curl_slist* grown = Curl().slistAppend(list.get(), line.c_str());
  if (grown == nullptr) return false;
  list.release();
  list.reset(grown);
  return true;
}

HttpResponse Failure(int status, int code, std::string error) {
  HttpResponse response;
  response.status = status;
  response.errorCode = code;
  response.error = std::move(error);
  return response;
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

CurlHttpClient::~CurlHttpClient() {
  // curl_ is set only after the library loaded, so easyCleanup is valid here, and a client that
  // never sent anything does not load libcurl in order to die.
  if (curl_ != nullptr) Curl().easyCleanup(static_cast<CURL*>(curl_));
}

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
  // The match is exact, so "get" is refused. Failures before the transfer carry status 0 and code
  // 0.
  const bool isGet = request.method == "GET";
  if (!isGet && request.method != "POST") {
    return Failure(0, 0, "unsupported HTTP method " + request.method);
  }
  const CurlLibrary& lib = Curl();
  if (!lib.error.empty()) return Failure(0, 0, lib.error);
  if (curl_ == nullptr) curl_ = lib.easyInit();
  if (curl_ == nullptr) return Failure(0, 0, "libcurl cannot create a transfer handle");
  Slist headers;
  for (const std::string& header : request.headers) {
    // A line break inside a header would let the caller's text write further header lines.
    if (header.find_first_of("\r\n") != std::string::npos) {
      return Failure(0, 0, "a request header holds a line break");
    }
    if (!Append(headers, header)) return Failure(0, 0, "out of memory for request headers");
  }
  CURL* curl = static_cast<CURL*>(curl_);
  // Drops the last request's options, among them pointers to locals of that call, but keeps live
  // connections for reuse.
  lib.easyReset(curl);
  Transfer transfer;
  transfer.cancel = request.cancel;
  transfer.maxBodyBytes = limits_.maxBodyBytes;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  lib.setopt(curl, CURLOPT_URL, request.url.c_str());
  lib.setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Only reads follow redirects: a post answered by one has not been taken where it was sent
  // (and following it would turn it into a read of another page that looks like success).
  lib.setopt(curl, CURLOPT_FOLLOWLOCATION, isGet ? 1L : 0L);
  // setopt is variadic and converts nothing, so each value must already have the type libcurl
  // reads: long for plain numbers and flags, curl_off_t for the LARGE options.
  lib.setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
  lib.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  lib.setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  // Stops a body whose announced length is over the cap; OnBody catches those that announce none.
  lib.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  // Also makes libcurl decode the answer, so OnBody receives plain bytes.
  lib.setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  lib.setopt(curl, CURLOPT_USERAGENT, "RssMobbit");
  lib.setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib.setopt(curl, CURLOPT_WRITEDATA, &transfer);
  lib.setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  lib.setopt(curl, CURLOPT_HEADERDATA, &transfer);
  if (request.cancel != nullptr) {
    lib.setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib.setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  // libcurl does not copy the list, so headers has to live until perform returns.
  if (headers) lib.setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  if (!isGet) {
    lib.setopt(curl, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once; without it
    // the copy would end at the first zero byte.
    lib.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    lib.setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  if (request.http10) lib.setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);

  CURLcode result = lib.perform(curl);
  long status = 0;
  lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const int code = static_cast<int>(status);

  // Tested before the general failure, since a refusal by OnBody would otherwise be reported as a
  // write error.
  if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
    return Failure(
        code, CURLE_FILESIZE_EXCEEDED,
        "the response is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
  }
  if (result != CURLE_OK) {
    // The buffer starts empty, so an empty one means libcurl left no details and the general text
    // for the code is used.
    std::string reason = errorBuffer[0] != '\0' ? errorBuffer : lib.errorText(result);
    if (result == CURLE_ABORTED_BY_CALLBACK) reason = "the request was cancelled";
    return Failure(code, static_cast<int>(result), reason);
  }
  HttpResponse response;
  if (status < 200 || status > 299) {
    // A transfer can succeed and still bring an error status; here the HTTP status serves as the
    // error code too.
    response =
        Failure(code, code, "the server answered with HTTP status " + std::to_string(status));
  } else {
    response.ok = true;
    response.status = code;
    response.body = std::move(transfer.body);
    // The address after any redirects. The string belongs to the handle, so it is copied into the
    // response.
    char* effective = nullptr;
    lib.getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    response.url = effective != nullptr ? effective : request.url;
  }
  // Set for refused statuses as well, so a 304 still hands on its validators.
  response.etag = std::move(transfer.etag);
  response.lastModified = std::move(transfer.lastModified);
  return response;
}
