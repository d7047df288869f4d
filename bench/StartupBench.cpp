// Start-up to the first painted frame, headless, on the demo disc: the platform, the catalogue,
// the sounds, the pictures, the first page and its paint.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"

namespace {

// As the program starts: with no page named the intro video opens too; with one the tune plays.
// The menu's window is created, shown and updated: its first frame is painted.
void StartUp(benchmark::State& state, const char* startPage) {
  for (auto _ : state) {
    auto menu = std::make_unique<tBenchMenu>(startPage);
    benchmark::DoNotOptimize(menu->Frame().Window()->ClientSurface().Pixels());
    state.PauseTiming();
    menu.reset();
    state.ResumeTiming();
  }
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  StartUp(state, "main");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartupWithIntro(benchmark::State& state) {
  StartUp(state, "");
}
BENCHMARK(BM_StartupWithIntro)->Unit(benchmark::kMillisecond);

}  // namespace
