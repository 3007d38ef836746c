#pragma once
// The HTTP service as a plain transport. Every call blocks its thread (the program runs it away
// from the user-interface thread, see AsyncHttpClient) and is bounded: connect and whole-transfer
// timeouts, a size cap that also holds after decompression, http and https only, a few
// redirects. A status outside 200-299 is a failure; the polite polling of feeds (ETag,
// Last-Modified, 304) is ConditionalGetClient's, over any transport.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBodyBytes = 8u * 1024u * 1024u;
  int maxRedirects = 5;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;
  // Whole header lines, for example "Content-type: application/x-www-form-urlencoded".
  std::vector<std::string> headers;
  // Speak HTTP/1.0, as the answer post does.
  bool http10 = false;
  // When set, the transport gives up as soon as it sees it true (another thread sets it).
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  // True only for a 2xx answer whose whole body arrived within the limits, or for a 304 to a
  // conditional GET, which serves the body of the last 2xx again.
  bool ok = false;
  // The last status received, 0 when no response arrived.
  int status = 0;
  std::string body;
  // A platform error number (or the status for an HTTP error) and a readable reason, when !ok.
  int errorCode = 0;
  std::string error;
  // The validators of the last response, whatever its status, empty when it had none.
  std::string etag;
  std::string lastModified;
  // The address the body came from, after redirects; relative links in it resolve against it.
  // Empty when the transport does not say.
  std::string url;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse Send(const HttpRequest& request) = 0;

  HttpResponse Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return Send(request);
  }
};
