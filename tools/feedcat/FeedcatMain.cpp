// mobbit-feedcat [--reader news|timeline|blog] URL-or-FILE
// Prints the items that one of the mascot's feed readers takes from a feed, one JSON object a
// line in UTF-8, so that a feed can be checked the way the mascot will see it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileHttpClient.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "text/JsonString.h"

namespace {

constexpr std::string_view kUsage =
    "usage: mobbit-feedcat [--reader news|timeline|blog] URL-or-FILE";

bool IsUrl(std::string_view text) { return text.find("://") != std::string_view::npos; }

int Fail(std::string_view reason) {
  // The reason comes from a server or a parser: keep it to the promised single line.
  std::string line(reason);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::cerr << "mobbit-feedcat: " << line << '\n';
  return 1;
}

void Print(const std::vector<const FeedItem*>& items, const Codepage& codepage) {
  for (const FeedItem* item : items) {
    std::cout << "{\"title\":" << JsonString(codepage.ToUtf8(item->title))
              << ",\"link\":" << JsonString(codepage.ToUtf8(item->link))
              << ",\"pubDate\":" << JsonString(codepage.ToUtf8(item->pubDate))
              << ",\"category\":" << JsonString(codepage.ToUtf8(item->category)) << "}\n";
  }
}

// Prints what the reader took, while the reader still owns its items.
template <typename Reader>
int Report(const Reader& reader, bool fetched, const Codepage& codepage) {
  if (!fetched) return Fail(reader.LastError());
  Print(reader.Items(), codepage);
  if (!std::cout.flush()) return Fail("cannot write the items");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string_view kind = "news";
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << '\n';
    return 0;
  }
  if (args.size() == 3 && args[0] == "--reader") {
    kind = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1 || (kind != "news" && kind != "timeline" && kind != "blog")) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  const std::string source(args[0]);

  try {
    std::unique_ptr<HttpClient> http;
    if (IsUrl(source)) {
      http = std::make_unique<CurlHttpClient>();
    } else {
      http = std::make_unique<FileHttpClient>(source, HttpLimits().maxBodyBytes);
    }
    LibxmlDocumentFactory xml;
    IconvCodepage codepage;
    if (kind == "timeline") {
      CTwitterRssReader reader(*http, xml, codepage, source);
      return Report(reader, reader.Fetch(), codepage);
    }
    if (kind == "blog") {
      CBlogRssReader reader(*http, xml, codepage, source);
      return Report(reader, reader.Fetch(), codepage);
    }
    CNewsRssReader reader(*http, xml, codepage);
    return Report(reader, reader.Fetch(source), codepage);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
