#pragma once

// What the benchmarks share: the demo disc, the menu on it headless, scratch folders, and the
// goals that tie a figure to its floor.

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/tMainFrame.h"
#include "platform/headless/tHeadlessPlatform.h"

// The demo disc's folder: $KD_BENCH_DISC when set, else the one the build makes.
std::string DemoDisc();

// The menu on a disc, headless, created and shown on a page (no intro); destroyed with the
// catalogue freed when it goes.
class tBenchMenu {
 public:
  explicit tBenchMenu(const std::string& startPage, const std::string& disc = DemoDisc());
  ~tBenchMenu();
  tBenchMenu(const tBenchMenu&) = delete;
  tBenchMenu& operator=(const tBenchMenu&) = delete;

  tHeadlessPlatform& Platform() { return *m_pPlatform; }
  tMainFrame& Frame() { return *m_pFrame; }
  // One tick of the animation timer, 25 ms of virtual time after the one before.
  void Tick();

 private:
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
  std::unique_ptr<tMainFrame> m_pFrame;
};

// The demo disc's background picture, "_kd_data\\main.bmp".
inline constexpr char kBenchBackground[] = "_kd_data\\main.bmp";
// Loads the background picture from the platform's disc once an iteration.
void LoadBackgroundEachIteration(benchmark::State& state, tPlatform& platform);

// A folder of the benchmark's own, removed with what it holds.
class tScratchDir {
 public:
  tScratchDir();
  ~tScratchDir();
  tScratchDir(const tScratchDir&) = delete;
  tScratchDir& operator=(const tScratchDir&) = delete;
  const std::string& Path() const { return m_Path; }

 private:
  std::string m_Path;
};

// A goal checked after the run: a figure against its floor (a ratio), or alone against a limit
// in microseconds. With bases, the figure's growth from its base is set against the floor's
// growth from its own: a cost that grows as its floor grows has a ratio near 1. The names are
// the benchmarks' names as reported.
struct tBenchGoal {
  const char* m_Figure;
  const char* m_Floor;  // null: the limit is absolute, in microseconds
  double m_Limit;
  const char* m_What;
  const char* m_FigureBase = nullptr;
  const char* m_FloorBase = nullptr;
};
