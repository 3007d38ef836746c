// The worst feeds we know of (tests/support/HostileDocuments.h), each read by the news reader
// from memory, and the teardown of as many line windows as a title of a million characters once
// made. Each reports its time and the most heap it held at once (peak_MB): at most 100 ms of CPU
// and 16 MB for any feed within the 8 MiB download cap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "HeapPeak.h"
#include "feeds/CNewsRssReader.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "support/HostileDocuments.h"
#include "support/MemoryHttpClient.h"
#include "window/Window.h"

namespace {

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

// Each document of the shared table, under its own name.
[[maybe_unused]] const bool registered = [] {
  for (const hostile_documents::Document& document : hostile_documents::All()) {
    benchmark::RegisterBenchmark((std::string("BM_") + document.name).c_str(),
                                 [&document](benchmark::State& state) {
                                   ReadFeed(state, document.make(), document.expected);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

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
