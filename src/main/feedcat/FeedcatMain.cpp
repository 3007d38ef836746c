// mobbit-feedcat [--reader news|timeline|blog] [--show-feed] URL-or-FILE (FeedcatOptions)
// Prints the items that one of the mascot's feed readers takes from a feed, one JSON object a
// line in UTF-8, so that a feed can be checked the way the mascot will see it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FeedcatOptions.h"
#include "FileHttpClient.h"
#include "cli/CommandLine.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "text/JsonString.h"

namespace {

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
int Report(const Reader& reader, bool fetched, const Codepage& codepage, bool showFeed) {
  if (!fetched) return Fail(reader.LastError());
  if (showFeed) {
    std::cout << "{\"format\":" << JsonString(reader.LastFormat())
              << ",\"address\":" << JsonString(reader.LastAddress()) << "}\n";
  }
  Print(reader.Items(), codepage);
  if (!std::cout.flush()) return Fail("cannot write the items");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Prints the items a reader of the mascot takes from a feed, one JSON a line.",
               "mobbit-feedcat");
  AddVersionFlag(app);
  FeedcatCommand command;
  AddFeedcatOptions(app, command);
  if (auto status = ParseCommandLine(app, argc, argv)) return *status;
  const std::string& kind = command.reader;
  const std::string& source = command.source;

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
      return Report(reader, reader.Fetch(), codepage, command.showFeed);
    }
    if (kind == "blog") {
      CBlogRssReader reader(*http, xml, codepage, source);
      return Report(reader, reader.Fetch(), codepage, command.showFeed);
    }
    CNewsRssReader reader(*http, xml, codepage);
    return Report(reader, reader.Fetch(source), codepage, command.showFeed);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
