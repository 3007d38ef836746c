// The input shape of each changed frame: the mask of a mascot picture and the region handed to
// the X server, over the frames of the longest built-in printing act at the middle size.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "platform/qt/AlphaMask.h"
#include "resources/BuiltInResources.h"
#include "skin/Skin.h"
#include "support/FakeClock.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 210;

// Every frame of the act as the window presents it.
const std::vector<Bitmap>& ActFrames() {
  static const std::vector<Bitmap> frames = [] {
    MapResourceRegistry registry;
    RegisterBuiltInResources(registry);
    SpngDecoder png;
    LibxmlDocumentFactory xml;
    IconvCodepage codepage;
    FakeClock clock;
    Skin skin(SkinServices{registry, png, xml, codepage, clock});
    skin.SetAnimation(PRINT, codepage.FromUtf8("告知"), 5);
    std::vector<Bitmap> all;
    for (int draws = 0; draws < 100 && !skin.IsFinished(); ++draws) {
      Bitmap picture(kWidth, kHeight);
      skin.Draw(picture, Rect{0, 0, kWidth, kHeight});
      all.push_back(std::move(picture));
      clock.Advance(static_cast<std::int32_t>(skin.MillisecondsToFrameDue()) + 1);
    }
    return all;
  }();
  return frames;
}

void BM_MaskOfAFrame(benchmark::State& state) {
  const std::vector<Bitmap>& frames = ActFrames();
  std::size_t i = 0;
  for (auto _ : state) {
    AlphaMask mask(frames[i++ % frames.size()]);
    benchmark::DoNotOptimize(mask.Empty());
  }
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_MaskOfAFrame)->Unit(benchmark::kMicrosecond);

void BM_RegionOfAFrame(benchmark::State& state) {
  std::vector<AlphaMask> masks;
  for (const Bitmap& frame : ActFrames()) masks.emplace_back(frame);
  std::size_t i = 0;
  for (auto _ : state) {
    const QRegion region = masks[i++ % masks.size()].Region();
    benchmark::DoNotOptimize(region.rectCount());
  }
  // What the X server is sent: the rectangles of every frame's shape, on average.
  double rects = 0;
  for (const AlphaMask& mask : masks) rects += mask.Region().rectCount();
  state.counters["rects"] = rects / static_cast<double>(masks.size());
}
BENCHMARK(BM_RegionOfAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
