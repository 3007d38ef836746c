// The worst feeds we know of, each read by the news reader from memory: a flat entity expansion,
// items nested around a 4 MiB title, a title of a million characters, a Shift_JIS feed of almost
// 8 MiB, a feed of 100,000 items, one element of 80,000 attributes, 8 MiB of elements of as many
// attributes as are let through, as many of them as the attribute budget lets through before
// 8 MiB of text, 8 MiB of empty elements (what 8 KB of gzip inflates to), as many empty elements
// as the element budget lets through before 8 MiB of text, an 8 MiB comment and an 8 MiB
// attribute value (both refused), 8 MiB of comments and attribute values of almost a megabyte;
// and the teardown of as many line windows as a title of a million characters
// once made. Each reports its time and the most heap it held at once (peak_MB): at most 100 ms of
// CPU and 16 MB for any feed within the 8 MiB download cap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "HeapPeak.h"
#include "feeds/CNewsRssReader.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "support/MemoryHttpClient.h"
#include "window/Window.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string Rss(const std::string& items, const std::string& encoding = "UTF-8",
                const std::string& doctype = "") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + doctype +
         "<rss version=\"2.0\"><channel>" + items + "</channel></rss>\n";
}

void ReportPeak(benchmark::State& state, std::size_t feedBytes) {
  state.counters["peak_MB"] = static_cast<double>(heappeak::PeakSinceReset()) / 1e6;
  state.counters["feed_MB"] = static_cast<double>(feedBytes) / 1e6;
}

// Reads `feed` once per iteration; `expected` items, or a refusal when it is -1. The response is
// the download's, made before the measurement: the peak is what the read adds to it.
void ReadFeed(benchmark::State& state, const std::string& feed, long expected) {
  MemoryHttpClient http(feed);
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  CNewsRssReader reader(http, xml, codepage);
  const HttpResponse response = http.Get("http://feed.example/");
  heappeak::Reset();
  for (auto _ : state) {
    const bool read = reader.Load(response);
    const long items = read ? static_cast<long>(reader.Items().size()) : -1;
    if (items != expected) {
      state.SkipWithError("the feed did not read as expected");
      break;
    }
  }
  ReportPeak(state, feed.size());
}

// One entity of 10,000 characters named 100,000 times in one title: a gigabyte once expanded.
void BM_FlatEntityExpansion(benchmark::State& state) {
  const std::string doctype = "<!DOCTYPE rss [<!ENTITY e \"" + std::string(10000, 'x') + "\">]>\n";
  ReadFeed(state,
           Rss("<item><title>" + Repeat("&e;", 100000) + "</title></item>", "UTF-8", doctype), -1);
}
BENCHMARK(BM_FlatEntityExpansion)->Unit(benchmark::kMillisecond);

// 60 items nested around one title of 4 MiB: every item takes that title.
void BM_NestedItemsAroundAHugeTitle(benchmark::State& state) {
  const std::string items = Repeat("<item>", 60) + "<title>" + std::string(4 << 20, 't') +
                            "</title>" + Repeat("</item>", 60);
  ReadFeed(state, Rss(items), 60);
}
BENCHMARK(BM_NestedItemsAroundAHugeTitle)->Unit(benchmark::kMillisecond);

// A title of 1,000,000 Japanese characters (3 MB of UTF-8).
void BM_MillionCharacterTitle(benchmark::State& state) {
  ReadFeed(state, Rss("<item><title>" + Repeat("\xe3\x81\x82", 1000000) + "</title></item>"), 1);
}
BENCHMARK(BM_MillionCharacterTitle)->Unit(benchmark::kMillisecond);

// A Shift_JIS feed of almost 8 MiB, the download cap: 1,000 Japanese titles of 4,000 characters,
// each cut by byte count in the middle of a character. The whole document goes through the code
// page conversion, and every title is cut to 4 KiB.
void BM_ShiftJisFeedOfEightMegabytes(benchmark::State& state) {
  const std::string item = "<item><title>" + Repeat("\x82\xa0", 4000) + "\x83</title></item>";
  ReadFeed(state, Rss(Repeat(item, 1000), "Shift_JIS"), 1000);
}
BENCHMARK(BM_ShiftJisFeedOfEightMegabytes)->Unit(benchmark::kMillisecond);

// More items than anyone reads: 100,000 small ones.
void BM_HundredThousandItems(benchmark::State& state) {
  ReadFeed(state,
           Rss(Repeat("<item><title>t</title><link>http://a.example/</link></item>", 100000)),
           1000);
}
BENCHMARK(BM_HundredThousandItems)->Unit(benchmark::kMillisecond);

std::string Attributes(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out;
}

// One element of 80,000 attributes (0.87 MB): refused.
void BM_EightyThousandAttributes(benchmark::State& state) {
  ReadFeed(state, Rss("<item><title" + Attributes(80000) + ">t</title></item>"), -1);
}
BENCHMARK(BM_EightyThousandAttributes)->Unit(benchmark::kMillisecond);

// Elements of as many attributes as are let through, 8 MiB of them: refused once they pass the
// document's attribute budget.
void BM_EightMegabytesOfManyAttributeElements(benchmark::State& state) {
  const std::string element = "<x" + Attributes(RssFetcher::kMaxAttributes) + "/>";
  ReadFeed(state,
           Rss(Repeat(element, (8u << 20) / element.size() - 1) + "<item><title>t</title></item>"),
           -1);
}
BENCHMARK(BM_EightMegabytesOfManyAttributeElements)->Unit(benchmark::kMillisecond);

// Elements of as many attributes as are let through, as many as the document's attribute budget
// lets through, then text outside any item up to 8 MiB: the dearest document of attributes that
// still reads.
void BM_AttributeBudgetThenText(benchmark::State& state) {
  const std::string element = "<x" + Attributes(RssFetcher::kMaxAttributes) + "/>";
  // The rss element has one attribute of its own.
  const std::size_t elements = (RssFetcher::kMaxAllAttributes - 1) / RssFetcher::kMaxAttributes;
  const std::string elementsPart = Repeat(element, elements);
  ReadFeed(state,
           Rss(elementsPart + "<y>" + std::string((8u << 20) - elementsPart.size(), 'y') +
               "</y><item><title>t</title></item>"),
           1);
}
BENCHMARK(BM_AttributeBudgetThenText)->Unit(benchmark::kMillisecond);

// 8 MiB of empty elements: what 8 KB of gzip becomes once the transport inflates it. Refused
// once it passes the document's element budget.
void BM_EightMegabytesOfEmptyElements(benchmark::State& state) {
  ReadFeed(state, Rss(Repeat("<a/>", 2000000) + "<item><title>t</title></item>"), -1);
}
BENCHMARK(BM_EightMegabytesOfEmptyElements)->Unit(benchmark::kMillisecond);

// As many empty elements as the budget lets through, then 8 MiB of text outside any item: the
// dearest document of elements that still reads.
void BM_ElementBudgetThenText(benchmark::State& state) {
  ReadFeed(state,
           Rss(Repeat("<a/>", RssFetcher::kMaxElements - 5) + "<x>" +
               std::string((8u << 20) - 4 * RssFetcher::kMaxElements, 'x') +
               "</x><item><title>t</title></item>"),
           1);
}
BENCHMARK(BM_ElementBudgetThenText)->Unit(benchmark::kMillisecond);

// A comment of 8 MiB before the items: refused once it passes a megabyte, no feed's markup being
// that long.
void BM_EightMegabyteComment(benchmark::State& state) {
  ReadFeed(state, Rss("<!--" + std::string(8u << 20, 'c') + "--><item><title>t</title></item>"),
           -1);
}
BENCHMARK(BM_EightMegabyteComment)->Unit(benchmark::kMillisecond);

// An attribute value of 8 MiB: refused the same way.
void BM_EightMegabyteAttributeValue(benchmark::State& state) {
  ReadFeed(state, Rss("<item><title v=\"" + std::string(8u << 20, 'v') + "\">t</title></item>"),
           -1);
}
BENCHMARK(BM_EightMegabyteAttributeValue)->Unit(benchmark::kMillisecond);

// The longest markup that still reads: comments and attribute values of almost a megabyte, up to
// 8 MiB.
void BM_MegabyteMarkupUpToEightMegabytes(benchmark::State& state) {
  const std::string comment = "<!--" + std::string(1000000, 'c') + "-->";
  const std::string element = "<x v=\"" + std::string(1000000, 'v') + "\"/>";
  ReadFeed(state, Rss(Repeat(comment + element, 4) + "<item><title>t</title></item>"), 1);
}
BENCHMARK(BM_MegabyteMarkupUpToEightMegabytes)->Unit(benchmark::kMillisecond);

// The line windows a title of 1,000,000 characters once made, torn down with their owner.
void BM_HeadlessTeardownOfLineWindows(benchmark::State& state) {
  constexpr int kWindows = 55557;
  heappeak::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessPort port;
    Window owner(port);
    owner.Create(WindowKind::kLayeredPopup, WindowHandle{});
    std::vector<std::unique_ptr<Window>> lines;
    lines.reserve(kWindows);
    for (int i = 0; i < kWindows; ++i) {
      lines.push_back(std::make_unique<Window>(port));
      lines.back()->Create(WindowKind::kLayeredPopup, &owner);
    }
    state.ResumeTiming();
    owner.DestroyWindow();
    if (!port.Windows().empty()) {
      state.SkipWithError("windows were left");
      break;
    }
    state.PauseTiming();
    lines.clear();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = static_cast<double>(heappeak::PeakSinceReset()) / 1e6;
}
BENCHMARK(BM_HeadlessTeardownOfLineWindows)->Unit(benchmark::kMillisecond);

}  // namespace
