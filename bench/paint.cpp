// One stroke move on the painting canvas: the dabs along the finger's path and the texture upload.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/display/mask.h"
#include "engine/display/snapshot.h"

namespace {

// The canvas is 460 x 270 units at two device pixels a unit; a 16-unit brush is 32 pixels wide.
constexpr double kW = 460, kH = 270, kScale = 2;
// Shared by both benchmarks, so that their times cover the same number of dabs.
constexpr int kDabs = 26;

// Owns the SDL session for one benchmark run. Any creation step may fail and leave a null pointer;
// the caller tests texture, the last one made.
struct Upload {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  explicit Upload(bool software) {
    // Must come before SDL_Init, which chooses the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                int(kW * kScale), int(kH * kScale));
  }
  // Releases in reverse order of creation, skipping what was never created, and quits SDL last.
  ~Upload() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

std::shared_ptr<eng::Mask> ovalMask() {
  eng::PixelImage grey;
  grey.w = 230;
  grey.h = 135;
  for (int y = 0; y < grey.h; ++y)
    for (int x = 0; x < grey.w; ++x) {
      // Samples pixel centres, with u and v running from about -0.5 to 0.5.
      double u = (x + 0.5) / grey.w - 0.5, v = (y + 0.5) / grey.h - 0.5;
      // The radius is the root of 0.2, about 0.447, so the white oval stops short of the edges:
      // some 206 of 230 pixels across the middle.
      grey.rgba.push_back(u * u + v * v < 0.2 ? 0xffffffffu : 0xff000000u);
    }
  return eng::maskFromPixels(grey, kW, kH);
}

void strokeMove(benchmark::State& state) {
  const bool masked = state.range(0) != 0, software = state.range(1) != 0;
  Upload up(software);
  if (!up.texture) {
    state.SkipWithError("no renderer");
    return;
  }
  eng::Snapshot snap(kW, kH, kScale);
  if (masked) snap.setPaintMask(ovalMask());
  // Carried over between passes, so each move continues the path: the first covers steps 0 to 25,
  // the second 26 to 51.
  double t = 0;
  for (auto _ : state) {
    // A fast finger: 26 interpolated points across a third of the canvas.
    for (int i = 0; i < kDabs; ++i) {
      double k = (t + i) / 60.0;
      // At step 30, k is 0.5, which gives x about 131.6 and y about 54.5.
      double x = std::cos(k) * 150, y = std::sin(k * 1.3) * 90;
      auto dab = eng::newSoftDisc(&snap.canvas(), x, y, 8, 0.1);
      dab->setFillColor(0.9f, 0.2f, 0.1f, 0.7f);
    }
    t += kDabs;
    snap.invalidate();
    // The null rectangle replaces the whole texture. The pitch is in bytes, four per pixel: 3,680
    // for a row of 920.
    SDL_UpdateTexture(up.texture, nullptr, snap.pixels->rgba.data(), snap.pixels->w * 4);
    benchmark::DoNotOptimize(snap.pixels->version);
  }
  state.counters["dabs"] = kDabs;
}

// Follows the same path as strokeMove without SDL, so the gap to its unmasked runs is roughly the
// upload.
void dabsOnly(benchmark::State& state) {
  eng::Snapshot snap(kW, kH, kScale);
  double t = 0;
  for (auto _ : state) {
    for (int i = 0; i < kDabs; ++i) {
      double k = (t + i) / 60.0;
      auto dab =
          eng::newSoftDisc(&snap.canvas(), std::cos(k) * 150, std::sin(k * 1.3) * 90, 8, 0.1);
      dab->setFillColor(0.9f, 0.2f, 0.1f, 0.7f);
    }
    t += kDabs;
    snap.invalidate();
    benchmark::DoNotOptimize(snap.pixels->version);
  }
}

}  // namespace

// The first value is read as range(0), masked, and the second as range(1), software.
BENCHMARK(strokeMove)
    ->ArgNames({"masked", "software"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(dabsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
