// The window layer's own share of drawing the mascot: a fresh picture per Present at each size
// preset, handed to the headless port; and one composite of the screen, as a snapshot takes it.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessPort.h"
#include "window/LayeredDialog.h"

namespace {

// Fills the middle of its rectangle, as a frame with a transparent margin would.
class Square : public IDrawAble {
 public:
  void Draw(Bitmap& target, const Rect& rect) override {
    for (int y = rect.top + rect.Height() / 4; y < rect.bottom - rect.Height() / 4; ++y) {
      std::uint8_t* row = target.Row(y);
      for (int x = rect.left + rect.Width() / 4; x < rect.right - rect.Width() / 4; ++x) {
        row[x * 4 + 1] = row[x * 4 + 3] = 0xFF;
      }
    }
  }
};

void BM_Present(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  HeadlessPort port;
  Window window(port);
  window.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true);
  Square square;
  for (auto _ : state) {
    LayeredDialog::Present(square, window, width, height, 1920 - width, 1080 - height);
    benchmark::ClobberMemory();
  }
}
// The three size presets: small, medium, large.
BENCHMARK(BM_Present)->Args({150, 105})->Args({300, 210})->Args({609, 421});

void BM_Composite(benchmark::State& state) {
  HeadlessPort port;
  Window window(port);
  window.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true);
  Square square;
  LayeredDialog::Present(square, window, 300, 210, 1620, 870);
  for (auto _ : state) benchmark::DoNotOptimize(port.Composite());
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMillisecond);

}  // namespace
