// Frame decoding, the switch to the longest printing animation, drawing a mascot frame at each
// size preset from its decoded image and from its copy kept at that size, an act shown again,
// and what the kept frames of every act take at each size.
#include <benchmark/benchmark.h>

#include <deque>
#include <set>
#include <string>

#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "resources/BuiltInResources.h"
#include "services/ResourceRegistry.h"
#include "skin/AnimationColunm.h"
#include "skin/ScaledFrame.h"
#include "skin/Skin.h"
#include "support/FakeClock.h"
#include "support/PngFixture.h"

namespace {

constexpr int kWidth = 609;
constexpr int kHeight = 421;

// A frame like the mascot's: a transparent background, a round figure in flat colours with an
// outline and a soft shade, offset by `variant` so that every frame differs.
std::vector<std::uint8_t> MascotLikePng(int variant) {
  std::vector<fixture::Rgba> palette = {{0, 0, 0, 0},         {40, 30, 30, 255},
                                        {250, 220, 180, 255}, {230, 190, 150, 255},
                                        {255, 255, 255, 255}, {40, 30, 30, 128}};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
  const int cx = 450 + variant % 7;
  const int cy = 260 - variant % 5;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x - cx;
      const int dy = y - cy;
      const int d2 = dx * dx + dy * dy;
      std::uint8_t index = 0;
      if (d2 < 120 * 120) index = (dx + dy > 60) ? 3 : 2;
      if (d2 >= 114 * 114 && d2 < 120 * 120) index = 1;
      if (d2 >= 120 * 120 && d2 < 122 * 122) index = 5;
      if ((dx + 40) * (dx + 40) + (dy + 20) * (dy + 20) < 144) index = 4;
      pixels[static_cast<std::size_t>(y) * kWidth + x] = index;
    }
  }
  return fixture::PalettePng(kWidth, kHeight, palette, pixels);
}

struct Fixture {
  Fixture() {
    // A 43-item printing animation over 27 distinct images, repeats like the longest one.
    std::string items;
    const int order[43] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 10, 11, 10,
                           11, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                           25, 26, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16};
    for (int i = 0; i < 27; ++i) {
      images.push_back(MascotLikePng(i));
      registry.Add("PNG", "f" + std::to_string(i), images.back());
    }
    for (int i : order) {
      items +=
          "<Item><FileName>f" + std::to_string(i) + "</FileName><Duration>100</Duration></Item>";
    }
    document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Skin>"
        "<Animation type=\"WAIT\" loop=\"TRUE\"><Item><FileName>f0</FileName>"
        "<Duration>7000</Duration></Item></Animation>"
        "<Animation type=\"PRINT\" printType=\"x\" loop=\"FALSE\">" +
        items + "</Animation></Skin>";
    registry.Add("XML", "AnimaXML",
                 {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
  }
  SkinServices Services() { return SkinServices{registry, png, xml, codepage, clock}; }

  std::deque<std::vector<std::uint8_t>> images;
  std::string document;
  MapResourceRegistry registry;
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_DecodePaletteFrame(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    AnimationColunm frame(f.registry, f.png, "f3", 100);
    benchmark::DoNotOptimize(frame.Width());
  }
}
BENCHMARK(BM_DecodePaletteFrame)->Unit(benchmark::kMillisecond);

void BM_SetLongestPrintAnimation(benchmark::State& state) {
  Fixture& f = Shared();
  Skin skin(f.Services());
  for (auto _ : state) {
    skin.SetAnimation(PRINT, "x", 0);
    state.PauseTiming();
    skin.SetAnimation(WAIT, "", 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetLongestPrintAnimation)->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& state) {
  Fixture& f = Shared();
  AnimationColunm frame(f.registry, f.png, "f3", 100);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    Bitmap target(width, height);
    frame.Draw(target, Rect{0, 0, width, height});
    benchmark::DoNotOptimize(target.Pixels().data());
  }
}
BENCHMARK(BM_DrawFrame)
    ->Args({609, 421})
    ->Args({300, 210})
    ->Args({150, 105})
    ->Unit(benchmark::kMicrosecond);

// What each due frame costs once an act has been shown: the kept copy blended, nothing scaled.
void BM_DrawKeptFrame(benchmark::State& state) {
  Fixture& f = Shared();
  AnimationColunm image(f.registry, f.png, "f3", 100);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const ScaledFrame frame(image, width, height);
  for (auto _ : state) {
    Bitmap target(width, height);
    frame.Draw(target);
    benchmark::DoNotOptimize(target.Pixels().data());
  }
  state.counters["frame_KB"] = static_cast<double>(frame.Bytes()) / 1024;
}
BENCHMARK(BM_DrawKeptFrame)
    ->Args({609, 421})
    ->Args({300, 210})
    ->Args({150, 105})
    ->Unit(benchmark::kMicrosecond);

MapResourceRegistry& BuiltIn() {
  static MapResourceRegistry registry = [] {
    MapResourceRegistry r;
    RegisterBuiltInResources(r);
    return r;
  }();
  return registry;
}

// Plays the current animation through, drawing each frame at width x height.
void PlayThrough(Skin& skin, FakeClock& clock, int width, int height) {
  Bitmap target(width, height);
  for (int draws = 0; draws < 100 && !skin.IsFinished(); ++draws) {
    std::fill(target.Pixels().begin(), target.Pixels().end(), std::uint8_t{0});
    skin.Draw(target, Rect{0, 0, width, height});
    clock.Advance(static_cast<std::int32_t>(skin.MillisecondsToFrameDue()) + 1);
  }
}

// The longest printing act (43 items, 27 images) played through at a size preset after its
// first show: every frame comes from the skin's cache.
void BM_BuiltInActShownAgain(benchmark::State& state) {
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
  Skin skin(SkinServices{BuiltIn(), png, xml, codepage, clock});
  const std::string notice = codepage.FromUtf8("告知");
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  skin.SetAnimation(PRINT, notice, 5);
  PlayThrough(skin, clock, width, height);
  for (auto _ : state) {
    skin.SetAnimation(PRINT, notice, 5);
    PlayThrough(skin, clock, width, height);
  }
  state.counters["cache_KB"] = static_cast<double>(skin.Cache().Bytes()) / 1024;
}
BENCHMARK(BM_BuiltInActShownAgain)
    ->Args({609, 421})
    ->Args({300, 210})
    ->Args({150, 105})
    ->Unit(benchmark::kMillisecond);

// Not a timing: what the frames of every mascot animation would take kept at a size preset,
// against the cache's bound, to see how many acts it holds at once.
void BM_BuiltInMascotFramesKept(benchmark::State& state) {
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
  Skin skin(SkinServices{BuiltIn(), png, xml, codepage, clock});
  std::set<std::string> names;
  for (const auto& animation : skin.Animations()) {
    const int type = animation->Type();
    // The balloons' animations are played by the balloons' own skins.
    if (type == BALLOON || type == ANSWERBALLOON || type == FORWARD || type == BACK ||
        type == SLEEPBALLOON || type == SLEEPBALLOON2 || type == ERASEBALLOON) {
      continue;
    }
    names.insert(animation->FileNames().begin(), animation->FileNames().end());
  }
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& name : names) {
      AnimationColunm image(BuiltIn(), png, name, 100);
      bytes += ScaledFrame(image, width, height).Bytes();
    }
  }
  state.counters["frames"] = static_cast<double>(names.size());
  state.counters["all_KB"] = static_cast<double>(bytes) / 1024;
  state.counters["bound_KB"] = static_cast<double>(Skin::kCacheBytes) / 1024;
}
BENCHMARK(BM_BuiltInMascotFramesKept)
    ->Args({609, 421})
    ->Args({300, 210})
    ->Args({150, 105})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The real thing: the built-in document and frames, switching to the longest printing animation
// (43 items over 27 images) from WAIT, as the mascot does when a notice arrives.
void BM_SetBuiltInLongestPrint(benchmark::State& state) {
  MapResourceRegistry& registry = BuiltIn();
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  FakeClock clock;
  Skin skin(SkinServices{registry, png, xml, codepage, clock});
  const std::string notice = codepage.FromUtf8("告知");
  for (auto _ : state) {
    skin.SetAnimation(PRINT, notice, 5);
    state.PauseTiming();
    skin.SetAnimation(WAIT, "", 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetBuiltInLongestPrint)->Unit(benchmark::kMillisecond);

}  // namespace
