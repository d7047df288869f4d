// The menu on an ISO 9660 image of the demo disc, read in place, beside the same on its folder:
// start-up to the first frame, and loading the background picture.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"

namespace {

// The demo disc as a Joliet and Rock Ridge image, made once by genisoimage; empty when it could
// not be made.
const std::string& DemoImage() {
  static tScratchDir s_Folder;
  static std::string s_Image = [] {
    std::string image = s_Folder.Path() + "/demo.iso";
    pid_t child = ::fork();
    if (child == 0) {
      ::execl("/usr/bin/genisoimage", "genisoimage", "-quiet", "-J", "-R", "-o", image.c_str(),
              DemoDisc().c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    bool made = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0;
    return made ? image : std::string();
  }();
  return s_Image;
}

void StartUpOn(benchmark::State& state, const std::string& disc) {
  if (disc.empty()) {
    state.SkipWithError("no image of the demo disc (genisoimage)");
    return;
  }
  for (auto _ : state) {
    auto menu = std::make_unique<tBenchMenu>("main", disc);
    benchmark::DoNotOptimize(menu->Frame().Window()->ClientSurface().Pixels());
    state.PauseTiming();
    menu.reset();
    state.ResumeTiming();
  }
}

void BM_StartupFromImage(benchmark::State& state) {
  StartUpOn(state, DemoImage());
}
BENCHMARK(BM_StartupFromImage)->Unit(benchmark::kMillisecond);

void LoadBackgroundFrom(benchmark::State& state, const std::string& disc) {
  if (disc.empty()) {
    state.SkipWithError("no image of the demo disc (genisoimage)");
    return;
  }
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc;
  tHeadlessPlatform platform(std::move(options));
  LoadBackgroundEachIteration(state, platform);
}

void BM_LoadBackgroundFromImage(benchmark::State& state) {
  LoadBackgroundFrom(state, DemoImage());
}
BENCHMARK(BM_LoadBackgroundFromImage)->Unit(benchmark::kMicrosecond);

}  // namespace
