/*
 * Holds what the benchmarks share. tBenchMenu builds a headless platform on a disc folder, then a
 * main frame on it, and takes both down in the reverse order. Tick moves the virtual clock before
 * it fires the animation timer. tScratchDir makes a temporary folder and deletes it with
 * everything inside.
 */
#include "bench/BenchSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "catalogue/Catalogue.h"
#include "render/tDib.h"

std::string DemoDisc() {
  // A variable that is set but empty counts as unset, so the disc the build makes is used.
  if (const char* disc = std::getenv("KD_BENCH_DISC"); disc != nullptr && *disc != '\0') {
    return disc;
  }
  return KD_DEMO_DISC;
}

tBenchMenu::tBenchMenu(const std::string& startPage, const std::string& disc) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc;
  m_pPlatform = std::make_unique<tHeadlessPlatform>(std::move(options));
  // An empty name starts as a command line without a page does: with the intro.
  m_pFrame = std::make_unique<tMainFrame>(
      *m_pPlatform, startPage.empty() ? std::nullopt : std::optional<std::string>(startPage));
  // Failing to create the window throws, so a benchmark never runs on a menu without a window.
  if (!m_pFrame->Create()) {
    throw std::runtime_error("the menu's window could not be made on " + disc);
  }
  m_pFrame->Window()->UpdateWindow();
}

tBenchMenu::~tBenchMenu() {
  // The frame goes before FreePages, so the frame never outlives the page list it was built on.
  if (!m_pFrame->IsDestroyed()) {
    m_pFrame->DestroyWindow();
  }
  m_pFrame.reset();
  FreePages();
}

void tBenchMenu::Tick() {
  // The clock moves first, so the timer handler sees 25 ms more of virtual time on every tick.
  m_pPlatform->Clock().Advance(tHeadlessPlatform::kTickMs);
  m_pFrame->OnTimer(tMainFrame::kAnimationTimer);
}

tScratchDir::tScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kdbench-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX of the buffer in place, so the string then holds the path
  // of the folder it made.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no scratch folder could be made");
  }
  m_Path = pattern;
}

tScratchDir::~tScratchDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(m_Path, ignored);
}

void LoadBackgroundEachIteration(benchmark::State& state, tPlatform& platform) {
  // A new tDib each iteration makes each pass load from the disc. DoNotOptimize keeps the loaded
  // block from being optimised away.
  for (auto _ : state) {
    tDib picture;
    if (!picture.Load(platform, kBenchBackground)) {
      state.SkipWithError("the background was not loaded");
      break;
    }
    benchmark::DoNotOptimize(picture.Block());
  }
}
