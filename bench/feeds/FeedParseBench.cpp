// How long the news reader takes to turn a large feed into items: as many items as it keeps, in
// about 1 MiB, served from memory so that only parsing, item reading and code page conversion
// are measured.
#include <benchmark/benchmark.h>

#include <string>

#include "feeds/CNewsRssReader.h"
#include "feeds/Cp932Converter.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "support/MemoryHttpClient.h"

namespace {

constexpr auto kItems = static_cast<int>(RssFetcher::kMaxItems);
constexpr std::size_t kFeedBytes = 1024 * 1024;

std::string MakeFeed() {
  const std::string categories[] = {"告知", "イベント", "発売"};
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
      "<title>Mobbit</title><link>http://news.mobbit.example/</link>\n";
  // Each item carries a description sized so that the whole feed comes to about 1 MiB, as a
  // feed with article summaries would.
  const std::size_t itemBytes = kFeedBytes / kItems;
  for (int i = 0; i < kItems; ++i) {
    std::string item =
        "<item><title>新しいお知らせ その" + std::to_string(i) +
        "：モビットの夏祭り</title><link>http://news.mobbit.example/item/" + std::to_string(i) +
        "</link><pubDate>Sun, 07 Oct 2012 08:" + std::to_string(10 + i % 50) +
        ":00 +0900</pubDate><category>" + categories[i % 3] + "</category><description>";
    const std::string tail = "</description></item>\n";
    const std::string words = "本文 text ";
    while (item.size() + words.size() + tail.size() <= itemBytes) item += words;
    feed += item + tail;
  }
  return feed + "</channel></rss>\n";
}

void BM_NewsReaderParsesOneMegabyteFeed(benchmark::State& state) {
  const std::string feed = MakeFeed();
  MemoryHttpClient http(feed);
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  CNewsRssReader reader(http, xml, codepage);
  for (auto _ : state) {
    if (!reader.Fetch("http://news.mobbit.example/feed") ||
        reader.Items().size() != RssFetcher::kMaxItems) {
      state.SkipWithError("the feed did not read into its items");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  state.counters["feed_bytes"] = static_cast<double>(feed.size());
}
BENCHMARK(BM_NewsReaderParsesOneMegabyteFeed)->Unit(benchmark::kMillisecond);

// What the first read of each reader pays once: the code page 932 tables read from the code
// page service, both ways.
void BM_Cp932TablesRead(benchmark::State& state) {
  IconvCodepage codepage;
  std::string out;
  for (auto _ : state) {
    const Cp932Converter converter(codepage);
    converter.ToUtf8("\x82\xa0", out);
    if (out != "\xe3\x81\x82") {
      state.SkipWithError("the tables do not convert");
      break;
    }
  }
}
BENCHMARK(BM_Cp932TablesRead)->Unit(benchmark::kMillisecond);

}  // namespace
