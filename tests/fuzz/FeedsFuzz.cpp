// Feed bytes from any server, read by each of the three readers through the XML service: the
// read never faults, and every field of every item is code page 932 text the balloon can show
// (whole characters, each one the code page assigns) within the fetcher's bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "feeds/Cp932Converter.h"
#include "fuzz/FuzzCheck.h"
#include "newsd/content/StrictCp932.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/LibxmlStreamReader.h"
#include "support/MemoryHttpClient.h"

namespace {

// libxml2 alone, to hold the service's reading to: where both read a document, they read the
// same items.
class LibxmlOnly final : public XmlDocumentFactory {
 public:
  std::unique_ptr<XmlDocument> Create() const override {
    return std::make_unique<LibxmlDocument>();
  }
  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override {
    return stream_.Read(source, handler, encoding);
  }

 private:
  LibxmlStreamReader stream_;
};

void CheckItems(const Codepage& codepage, const std::vector<const FeedItem*>& items) {
  const StrictCp932 strict(codepage);
  FUZZ_CHECK(items.size() <= RssFetcher::kMaxItems, "more items than the fetcher keeps");
  for (const FeedItem* item : items) {
    for (const std::string* field : {&item->title, &item->link, &item->pubDate, &item->category}) {
      FUZZ_CHECK(field->size() <= RssFetcher::kMaxTextBytes, "a field longer than the bound");
      FUZZ_CHECK(strict.ToUtf8(*field).has_value(), "a field that is not code page 932 text");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const IconvCodepage codepage;
  static const LibxmlDocumentFactory xml;
  // Readers share the code page tables only while one of them holds them, and filling them
  // costs more than most inputs: one converter kept for the run holds them for every reader.
  static const Cp932Converter* const held = [] {
    auto* converter = new Cp932Converter(codepage);
    std::string filled;
    converter->ToUtf8("", filled);
    return converter;
  }();
  (void)held;
  MemoryHttpClient http(std::string(reinterpret_cast<const char*>(data), size));

  CNewsRssReader news(http, xml, codepage);
  const bool loaded = news.Fetch("http://news.example/rss");
  FUZZ_CHECK(loaded || news.Items().empty(), "a failed read left items");
  FUZZ_CHECK(loaded || !news.LastError().empty(), "a failed read without its reason");
  CheckItems(codepage, news.Items());

  static const LibxmlOnly libxml;
  CNewsRssReader byLibxml(http, libxml, codepage);
  if (loaded && byLibxml.Fetch("http://news.example/rss")) {
    FUZZ_CHECK(byLibxml.Items().size() == news.Items().size(), "libxml2 read other items");
    for (std::size_t i = 0; i < news.Items().size(); ++i) {
      const FeedItem& mine = *news.Items()[i];
      const FeedItem& theirs = *byLibxml.Items()[i];
      FUZZ_CHECK(mine.title == theirs.title && mine.link == theirs.link &&
                     mine.pubDate == theirs.pubDate && mine.category == theirs.category,
                 "libxml2 read an item otherwise");
    }
  }

  CTwitterRssReader timeline(http, xml, codepage, "http://timeline.example/rss");
  FUZZ_CHECK(timeline.Fetch() == loaded, "the timeline reader judged the document otherwise");
  CheckItems(codepage, timeline.Items());
  for (const FeedItem* item : timeline.Items()) {
    FUZZ_CHECK(item->category.empty(), "a timeline item with a category");
  }

  CBlogRssReader blog(http, xml, codepage, "http://blog.example/rss");
  FUZZ_CHECK(blog.Fetch() == loaded, "the blog reader judged the document otherwise");
  CheckItems(codepage, blog.Items());
  FUZZ_CHECK(blog.Items().size() == news.Items().size(), "the readers found different items");
  return 0;
}
