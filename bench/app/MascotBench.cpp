// The idle mascot's cost: one 33 ms tick of the main window, and presenting the mascot at each
// size preset.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/CRssMobbitDlg.h"
#include "app/PlaceholderBalloons.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "resources/BuiltInResources.h"

namespace {

class NoHttp final : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest&) override { return {}; }
};

struct Mascot {
  Mascot() {
    RegisterBuiltInResources(resources);
    options.settingsPath = std::filesystem::temp_directory_path() / "mobbit-bench.init";
    dlg = std::make_unique<CRssMobbitDlg>(services, balloons, options, trace);
    dlg->Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true);
  }
  ~Mascot() { dlg->DestroyWindow(); }

  HeadlessPort port;
  IconvCodepage codepage;
  LibxmlDocumentFactory xml;
  SpngDecoder png;
  MapResourceRegistry resources;
  NoHttp http;
  PlaceholderBalloons balloons;
  AppTrace trace;
  VirtualTimeHttpClient reads{port, http};
  VirtualTimeHttpClient posts{port, http};
  AppServices services{port, http, reads, posts, xml, png, codepage, resources};
  MascotOptions options;
  std::unique_ptr<CRssMobbitDlg> dlg;
};

// One tick of the timer as the idle mascot runs it, averaged over blinks, idle acts and the
// ticks in between where nothing is due.
void BM_IdleTick(benchmark::State& state) {
  Mascot mascot;
  for (auto _ : state) mascot.port.AdvanceTime(33);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

void BM_PresentMascot(benchmark::State& state) {
  Mascot mascot;
  mascot.dlg->Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) mascot.dlg->Redraw();
}
BENCHMARK(BM_PresentMascot)
    ->Args({150, 105})
    ->Args({300, 210})
    ->Args({609, 421})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
