/*
 * Makes validators for a response body, tests a request's conditional headers against them, and
 * compresses bodies for clients that accept gzip. Both list headers go through one splitter that
 * hands over trimmed entries. Dates are written and read in UTC, and the first format the parser
 * tries is the one the formatter writes. The functions keep no state between calls.
 */
#include "newsd/http/HttpCaching.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower needs a value in the range of unsigned char, and a plain char may be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

template <typename Visit>
void EachListed(std::string_view list, Visit visit) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // Empty entries are visited too: "a,,b" gives three visits, the second with empty text.
    visit(Trim(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string HttpCaching::EntityTag(const std::string& body, const std::string& variant) {
  // FNV-1a over the bytes, with the length: not a secret, only a name for this content.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : body) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Room for two quotes, 16 hash digits, a dash, up to 16 length digits, a variant of up to 12
  // characters and the terminating zero.
  char text[48];
  std::snprintf(text, sizeof text, "\"%016llx-%zx%s\"", static_cast<unsigned long long>(hash),
                body.size(), variant.c_str());
  return text;
}

bool HttpCaching::NotModified(const std::string& ifNoneMatch, const std::string& ifModifiedSince,
                              const std::string& etag, const std::string& gzipEtag,
                              std::int64_t lastModified) {
  if (!Trim(ifNoneMatch).empty()) {
    bool match = false;
    EachListed(ifNoneMatch, [&](std::string_view tag) {
      // A weak comparison, as If-None-Match asks for.
      if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
      match = match || tag == "*" || tag == etag || tag == gzipEtag;
    });
    // Returned even when nothing matched, so a stale tag is not rescued by a date that still fits.
    return match;
  }
  if (Trim(ifModifiedSince).empty()) return false;
  const std::int64_t since = ParseHttpDate(std::string(Trim(ifModifiedSince)));
  // An unreadable date gives -1 and so counts as no condition; equal times count as not modified.
  return since >= 0 && lastModified <= since;
}

bool HttpCaching::AcceptsGzip(const std::string& acceptEncoding) {
  bool accepts = false;
  EachListed(acceptEncoding, [&](std::string_view coding) {
    const std::size_t semicolon = coding.find(';');
    const std::string_view name = Trim(coding.substr(0, semicolon));
    if (!SameLetters(name, "gzip") && !SameLetters(name, "x-gzip") && name != "*") return;
    // An entry without a q counts as 1, "gzip;q=0.5" gives 0.5, and "gzip;q=0" gives 0, which is
    // no acceptance.
    double quality = 1;
    if (semicolon != std::string_view::npos) {
      const std::string_view param = Trim(coding.substr(semicolon + 1));
      if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
        quality = std::atof(std::string(param.substr(2)).c_str());
      }
    }
    accepts = accepts || quality > 0;
  });
  return accepts;
}

std::string HttpCaching::Gzip(const std::string& body) {
  z_stream stream{};
  // 16 + 15: a gzip wrapper around a full-size window.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("zlib: cannot start compressing");
  }
  // Asked after the initialisation, because the bound depends on its settings. With this much room
  // a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&stream, body.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&stream, Z_FINISH);
  // The size is taken before deflateEnd, and the stream is released before the result is judged,
  // so a failed compression does not keep zlib's memory.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) throw std::runtime_error("zlib: cannot compress");
  return out;
}

std::string HttpCaching::HttpDate(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

std::int64_t HttpCaching::ParseHttpDate(const std::string& text) {
  // IMF-fixdate, the obsolete RFC 850 form and asctime's, all in GMT.
  for (const char* format :
       {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %e %H:%M:%S %Y"}) {
    // Fresh for each format, since a failed attempt may already have filled in some fields.
    std::tm utc{};
    const char* end = strptime(text.c_str(), format, &utc);
    // Text left over after the format fails the match. timegm reads the fields as UTC whatever the
    // server's time zone.
    if (end && *end == '\0') return static_cast<std::int64_t>(timegm(&utc));
  }
  return -1;
}
