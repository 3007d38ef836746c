#include "platform/posix/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace {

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
  return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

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

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (StartsWithNoCase(line, "HTTP/")) {
    // A new response begins (after a redirect or an interim 1xx): only the last one counts.
    transfer->etag.clear();
    transfer->lastModified.clear();
  } else if (StartsWithNoCase(line, "etag:")) {
    transfer->etag = Trim(line.substr(5));
  } else if (StartsWithNoCase(line, "last-modified:")) {
    transfer->lastModified = Trim(line.substr(14));
  }
  return size * count;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

bool Append(Slist& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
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

void InitialiseCurlOnce() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl cannot start: ") + curl_easy_strerror(result));
  }
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
  InitialiseCurlOnce();
  curl_ = curl_easy_init();
  if (curl_ == nullptr) throw std::runtime_error("libcurl cannot create a transfer handle");
}

CurlHttpClient::~CurlHttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
  const bool isGet = request.method == "GET";
  if (!isGet && request.method != "POST") {
    return Failure(0, 0, "unsupported HTTP method " + request.method);
  }
  Slist headers;
  for (const std::string& header : request.headers) {
    // A line break inside a header would let the caller's text write further header lines.
    if (header.find_first_of("\r\n") != std::string::npos) {
      return Failure(0, 0, "a request header holds a line break");
    }
    if (!Append(headers, header)) return Failure(0, 0, "out of memory for request headers");
  }
  CURL* curl = static_cast<CURL*>(curl_);
  curl_easy_reset(curl);
  Transfer transfer;
  transfer.cancel = request.cancel;
  transfer.maxBodyBytes = limits_.maxBodyBytes;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Only reads follow redirects: a post answered by one has not been taken where it was sent
  // (and following it would turn it into a read of another page that looks like success).
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, isGet ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "RssMobbit");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  if (request.cancel != nullptr) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  if (!isGet) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  if (request.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);

  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const int code = static_cast<int>(status);

  if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
    return Failure(
        code, CURLE_FILESIZE_EXCEEDED,
        "the response is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
  }
  if (result != CURLE_OK) {
    std::string reason = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
    if (result == CURLE_ABORTED_BY_CALLBACK) reason = "the request was cancelled";
    return Failure(code, static_cast<int>(result), reason);
  }
  HttpResponse response;
  if (status < 200 || status > 299) {
    response =
        Failure(code, code, "the server answered with HTTP status " + std::to_string(status));
  } else {
    response.ok = true;
    response.status = code;
    response.body = std::move(transfer.body);
  }
  response.etag = std::move(transfer.etag);
  response.lastModified = std::move(transfer.lastModified);
  return response;
}
