// Loading the pictures and sounds of the demo disc, each beside the floor of reading its files.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "media/SoundDevice.h"
#include "media/tSound.h"
#include "platform/tFile.h"
#include "render/tDib.h"
#include "render/tDibStrip.h"

namespace {

constexpr char kStrip[] = "_kd_data\\kd_anim.bmp";
constexpr int32_t kStripFrames = 15;
const std::vector<std::string> kSounds = {"_kd_data\\click.wav", "_kd_data\\link.wav",
                                          "_kd_data\\tune.wav", "_kd_data\\badpass.wav"};

tHeadlessPlatform::tOptions OnDemoDisc() {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = DemoDisc();
  return options;
}

// Reading the files whole, as bytes, in one read each into a buffer of the file's size.
void ReadFloor(benchmark::State& state, const std::vector<std::string>& paths) {
  tHeadlessPlatform platform(OnDemoDisc());
  std::vector<char> bytes;
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const std::string& path : paths) {
      std::unique_ptr<tFile> file = platform.Files().Open(path);
      if (!file) {
        state.SkipWithError("a file of the demo disc is missing");
        return;
      }
      bytes.resize(static_cast<size_t>(file->Size()));
      size_t got = file->Read(bytes.data(), bytes.size());
      benchmark::DoNotOptimize(bytes.data());
      total += static_cast<int64_t>(got);
    }
  }
  state.SetBytesProcessed(state.iterations() * total);
}

void BM_BackgroundFloor(benchmark::State& state) {
  ReadFloor(state, {kBenchBackground});
}
BENCHMARK(BM_BackgroundFloor)->Unit(benchmark::kMicrosecond);

void BM_LoadBackground(benchmark::State& state) {
  tHeadlessPlatform platform(OnDemoDisc());
  LoadBackgroundEachIteration(state, platform);
}
BENCHMARK(BM_LoadBackground)->Unit(benchmark::kMicrosecond);

void BM_StripFloor(benchmark::State& state) {
  ReadFloor(state, {kStrip});
}
BENCHMARK(BM_StripFloor)->Unit(benchmark::kMicrosecond);

void BM_LoadStrip(benchmark::State& state) {
  tHeadlessPlatform platform(OnDemoDisc());
  for (auto _ : state) {
    tDibStrip strip;
    if (!strip.LoadStrip(platform, kStrip, kStripFrames)) {
      state.SkipWithError("the strip was not loaded");
      break;
    }
    benchmark::DoNotOptimize(strip.Block());
  }
}
BENCHMARK(BM_LoadStrip)->Unit(benchmark::kMicrosecond);

void BM_SoundsFloor(benchmark::State& state) {
  ReadFloor(state, kSounds);
}
BENCHMARK(BM_SoundsFloor)->Unit(benchmark::kMicrosecond);

// The four sounds into buffers of the (virtual) sound device, as the menu loads them.
void BM_LoadSounds(benchmark::State& state) {
  tHeadlessPlatform platform(OnDemoDisc());
  if (!InitSoundDevice(platform)) {
    state.SkipWithError("no sound device");
    return;
  }
  for (auto _ : state) {
    for (const std::string& path : kSounds) {
      tSound sound;
      sound.Load(platform, path);
      benchmark::DoNotOptimize(sound.Buffer());
    }
  }
  ReleaseSoundDevice();
}
BENCHMARK(BM_LoadSounds)->Unit(benchmark::kMicrosecond);

}  // namespace
