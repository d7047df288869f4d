// A full repaint of the main page against the floor of what any repaint must do: turn 800 by
// 600 palette indexes into true-colour pixels.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

constexpr int32_t kPixels = tMainFrame::kWidth * tMainFrame::kHeight;

void BM_RepaintFloor(benchmark::State& state) {
  std::vector<uint8_t> indexes(kPixels);
  for (int32_t i = 0; i < kPixels; ++i) {
    indexes[i] = static_cast<uint8_t>(i * 7 + i / 800);
  }
  std::array<uint32_t, 256> colors;
  for (uint32_t i = 0; i < colors.size(); ++i) {
    colors[i] = i * 0x010101u;
  }
  std::vector<uint32_t> pixels(kPixels);
  for (auto _ : state) {
    benchmark::DoNotOptimize(indexes.data());
    for (int32_t i = 0; i < kPixels; ++i) {
      pixels[i] = colors[indexes[i]];
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_RepaintFloor);

// What the repaint's last step costs alone: one copy of a whole frame to another surface.
void BM_FrameCopy(benchmark::State& state) {
  tSurface frame(tMainFrame::kWidth, tMainFrame::kHeight);
  tSurface client(tMainFrame::kWidth, tMainFrame::kHeight);
  for (auto _ : state) {
    client.Copy(client.Bounds(), frame, 0, 0);
    benchmark::DoNotOptimize(client.Pixels());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FrameCopy);

// Composing the frame from the main page and copying it to the window's client surface.
void BM_Repaint(benchmark::State& state) {
  tBenchMenu menu("main");
  for (auto _ : state) {
    menu.Frame().OnPaint();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_Repaint);

}  // namespace
