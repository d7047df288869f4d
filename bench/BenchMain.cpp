// Runs the benchmarks and then sets each goal's figure beside its floor: every goal is a ratio
// of two figures of this one run, or a time alone where the goal is one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

// A goal whose benchmarks did not all run is skipped. For example, BM_Repaint at 50 us against a
// floor of 20 us gives 2.5, above its limit of 2.0, so it prints MISSED. The growth entry has a
// limit of 0.0 that is never checked.
const tBenchGoal kGoals[] = {
    {"BM_Repaint", "BM_RepaintFloor", 2.0, "a repaint within 2 times its floor"},
    {"BM_TickAtRest", nullptr, 40.0, "a tick at rest within 40 us"},
    {"BM_LoadCatalogue/1", "BM_CatalogueFloor/1", 3.0, "1 MB catalogue within 3 times its floor"},
    {"BM_LoadCatalogue/10", "BM_CatalogueFloor/10", 3.0,
     "10 MB catalogue within 3 times its floor"},
    {"BM_LoadCatalogue/10", "BM_CatalogueFloor/10", 0.0,
     "growth from 1 to 10 MB, loading against its floor (1: both linear alike)",
     "BM_LoadCatalogue/1", "BM_CatalogueFloor/1"},
    {"BM_StartupToFirstFrame", nullptr, 30000.0, "start-up to the first frame within 30 ms"},
    {"BM_StartupFromImage", "BM_StartupToFirstFrame", 1.5,
     "start-up from a disc image within 1.5 times the same from its folder"},
    {"BM_LoadBackgroundFromImage", "BM_LoadBackground", 1.5,
     "the background from a disc image within 1.5 times the same from its folder"},
};

// The console's report, and each benchmark's time per iteration in microseconds (the least of
// its repetitions: the figure noise has added least to) with its counters.
class tGoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      // Only per-iteration runs count: aggregate rows (mean, median, stddev) and runs that raised
      // an error are left out.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) {
        continue;
      }
      // The adjusted time is CPU time per iteration in the run's unit. Dividing by the unit's
      // multiplier gives seconds. For example, 2.5 in milliseconds is 2.5 / 1000 * 1e6 = 2500 us.
      double micros =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      std::string name = run.benchmark_name();
      // Repetitions report under the same name, and only the smallest time is kept.
      auto [entry, added] = m_Micros.try_emplace(name, micros);
      if (!added) {
        entry->second = std::min(entry->second, micros);
      }
      for (const auto& [counter, value] : run.counters) {
        if (value.flags & benchmark::Counter::kIsRate) {
          continue;  // rates are in the console report already
        }
        // Each counter is keyed as "benchmark counter". A later repetition's value overwrites an
        // earlier one.
        m_Counters[name + " " + counter] = value.value;
      }
    }
  }

  void PrintGoals() const {
    std::printf("\n%-24s %-22s %12s %12s %8s %7s  %s\n", "figure", "floor", "figure us", "floor us",
                "ratio", "goal", "");
    for (const tBenchGoal& goal : kGoals) {
      auto figure = m_Micros.find(goal.m_Figure);
      auto floor = goal.m_Floor != nullptr ? m_Micros.find(goal.m_Floor) : m_Micros.end();
      if (figure == m_Micros.end() || (goal.m_Floor != nullptr && floor == m_Micros.end())) {
        continue;  // not run this time
      }
      double value = figure->second;
      // With bases, the ratio compares two growths. For example, a figure of 30 ms over a 3 ms
      // base is 10x, and a floor of 10 ms over 1.1 ms is 9.09x, which gives 1.10.
      if (goal.m_FigureBase != nullptr) {
        auto figureBase = m_Micros.find(goal.m_FigureBase);
        auto floorBase = m_Micros.find(goal.m_FloorBase);
        if (figureBase == m_Micros.end() || floorBase == m_Micros.end()) {
          continue;
        }
        double figureGrowth = figure->second / figureBase->second;
        double floorGrowth = floor->second / floorBase->second;
        // Shown, not judged: both growths carry the machine's noise twice.
        std::printf("%-24s %-22s %11.2fx %11.2fx %8.2f %7s  %s\n", goal.m_Figure, goal.m_Floor,
                    figureGrowth, floorGrowth, figureGrowth / floorGrowth, "-", goal.m_What);
      } else if (goal.m_Floor != nullptr) {
        // A relative goal is met when figure / floor is at most the limit.
        value /= floor->second;
        std::printf("%-24s %-22s %12.1f %12.1f %8.2f %7.1f  %s: %s\n", goal.m_Figure, goal.m_Floor,
                    figure->second, floor->second, value, goal.m_Limit,
                    value <= goal.m_Limit ? "met" : "MISSED", goal.m_What);
      } else {
        // An absolute goal compares the figure's microseconds directly with the limit.
        std::printf("%-24s %-22s %12.1f %12s %8s %7.0f  %s: %s\n", goal.m_Figure, "-",
                    figure->second, "-", "-", goal.m_Limit,
                    value <= goal.m_Limit ? "met" : "MISSED", goal.m_What);
      }
    }
    // Counters print in the map's order, sorted by name.
    for (const auto& [name, value] : m_Counters) {
      std::printf("counter %s = %g\n", name.c_str(), value);
    }
  }

 private:
  std::map<std::string, double> m_Micros;
  std::map<std::string, double> m_Counters;
};

}  // namespace

// Initialize takes out the library's own flags. Any argument left over is reported, and the
// program exits with 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  tGoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Goals are printed once all benchmarks have finished. A missed goal does not change the exit
  // code of 0.
  reporter.PrintGoals();
  benchmark::Shutdown();
  return 0;
}
