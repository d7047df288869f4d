// kdmonkey: the long monkey run. Seeded random pointer, wheel, key, password and shell events
// and ticks, played through `kaderon --headless` over the demo disc and over a disc whose every
// asset is broken in its own way, the menu started again each time it closes. Fails (exit 1)
// on a crash, a sanitizer report, a hang, a bad journal or, with --repeat, a journal that is
// not the same for the same seed or not different for another.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"
#include "tests/monkey/tBrokenDisc.h"
#include "tests/monkey/tMonkeyRun.h"

namespace {

void PrintUsage() {
  std::fputs(
      "usage: kdmonkey [options]\n"
      "  --kaderon PATH     the menu program to run (default: the one built with kdmonkey)\n"
      "  --kdtool PATH      the disc tool that makes the demo disc (default: the one built with "
      "it)\n"
      "  --disc demo|broken|both   the discs to run over (default both)\n"
      "  --demo-disc DIR    a demo disc made already (default: kdtool demo makes one)\n"
      "  --events N         events to play on each disc (default 10000)\n"
      "  --session N        the most events one menu is given (default 3000)\n"
      "  --seed N           the seed of the events (default 1)\n"
      "  --work DIR         where the discs, scripts and journals go (default: a new temporary\n"
      "                     folder, removed at the end unless a run failed)\n"
      "  --deadline S       seconds one menu may take before it counts as hung (default 60)\n"
      "  --repeat           run each disc again with the same seed (the journals must be the\n"
      "                     same) and with the next seed (they must differ)\n"
      "  --verbose          a line for every menu started\n",
      stdout);
}

// One disc to play over: its folder, the settings file the menu is given and the page ids handed
// on to RunMonkey.
struct tDisc {
  std::string m_Name;
  std::string m_Folder;
  std::string m_Settings;
  std::vector<std::string> m_PageIds;
  // What the settings file holds when a run starts; none: there is none.
  std::optional<std::string> m_StartSettings;
};

// Fills discs for which, given as demo, broken or both; any other word adds no disc and so fails.
// The demo disc is made by kdtool in the work folder unless one was given, which is then only
// checked for _kd_data. The broken disc is a damaged copy of the demo disc, so it needs one even
// when which is broken.
bool MakeDiscs(const std::string& kdtool, const std::string& madeDemo, const std::string& work,
               const std::string& which, std::vector<tDisc>& discs) {
  std::string demo = madeDemo;
  if (demo.empty()) {
    demo = work + "/demo/disc";
    tRun made = RunProgram(kdtool, {"demo", demo});
    if (made.m_Exit != 0) {
      std::fprintf(stderr, "kdmonkey: kdtool demo failed: %s\n", made.m_Err.c_str());
      return false;
    }
  } else if (!std::filesystem::is_directory(demo + "/_kd_data")) {
    std::fprintf(stderr, "kdmonkey: %s holds no _kd_data\n", demo.c_str());
    return false;
  }
  if (which == "demo" || which == "both") {
    std::filesystem::create_directories(work + "/demo");
    discs.push_back({"demo",
                     demo,
                     work + "/demo/settings.reg",
                     {"main", "spellen", "programmas", "videos", "blad", "nergens"},
                     std::nullopt});
  }
  if (which == "broken" || which == "both") {
    std::string broken = work + "/broken/disc";
    if (!WriteBrokenDisc(demo, broken)) {
      std::fprintf(stderr, "kdmonkey: can't write the broken disc in %s\n", broken.c_str());
      return false;
    }
    // The broken disc starts each run with the bytes of BrokenSettings as its settings file; the
    // demo disc starts with none.
    discs.push_back(
        {"broken", broken, work + "/broken/settings.reg", BrokenDiscPages(), BrokenSettings()});
  }
  return !discs.empty();
}

tMonkeyResult RunOnDisc(const tDisc& disc, tMonkeyOptions options, const std::string& work) {
  std::filesystem::create_directories(work);
  std::error_code ignored;
  // The previous run's settings are removed first, so every run of a disc starts from the same
  // file; a missing file is no error.
  std::filesystem::remove(disc.m_Settings, ignored);
  if (disc.m_StartSettings) {
    WriteFile(disc.m_Settings, *disc.m_StartSettings);
  }
  // options arrives as a copy, so filling in the disc here leaves the caller's options for the
  // next disc as they were.
  options.m_Disc = disc.m_Folder;
  options.m_Settings = disc.m_Settings;
  options.m_PageIds = disc.m_PageIds;
  options.m_Work = work;
  return RunMonkey(options);
}

// Flushed at the end so each run's lines appear before the next run starts, even when stdout is a
// pipe or a file.
void Print(const char* what, const tDisc& disc, uint64_t seed, const tMonkeyResult& result) {
  std::printf(
      "%s %s seed %llu: %s, %llu events played of %llu made, %llu menus (%llu closed early, "
      "%llu refused), %llu journal lines, %.1f s virtual, %.1f s, hash %016llx\n",
      what, disc.m_Name.c_str(), static_cast<unsigned long long>(seed),
      result.m_Ok ? "ok" : "FAILED", static_cast<unsigned long long>(result.m_Played),
      static_cast<unsigned long long>(result.m_Generated),
      static_cast<unsigned long long>(result.m_Sessions),
      static_cast<unsigned long long>(result.m_EarlyCloses),
      static_cast<unsigned long long>(result.m_Refusals),
      static_cast<unsigned long long>(result.m_JournalLines), result.m_VirtualMs / 1000.0,
      result.m_Seconds, static_cast<unsigned long long>(result.m_Hash));
  std::printf("  journal lines by event:");
  for (const auto& [kind, lines] : result.m_Kinds) {
    std::printf(" %s %llu", kind.c_str(), static_cast<unsigned long long>(lines));
  }
  std::printf("\n");
  if (!result.m_Ok) {
    std::printf("  %s\n", result.m_Failure.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  tMonkeyOptions options;
  options.m_Kaderon = KADERON_PATH;
  std::string kdtool = KDTOOL_PATH;
  std::string which = "both";
  std::string work;
  std::string madeDemo;
  bool repeat = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // value is only peeked at; each option that takes one moves i past it with ++i, so a missing
    // value is caught here before argv[++i] could read past the end.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // strtoull reads what digits there are; a value with none gives 0.
    auto number = [&]() { return std::strtoull(argv[++i], nullptr, 10); };
    if (arg == "--help") {
      PrintUsage();
      return 0;
    } else if (arg == "--repeat") {
      repeat = true;
    } else if (arg == "--verbose") {
      options.m_Verbose = true;
    } else if (value == nullptr) {
      std::fprintf(stderr, "kdmonkey: %s needs a value (or is unknown); see --help\n", arg.c_str());
      return 2;
    } else if (arg == "--kaderon") {
      options.m_Kaderon = argv[++i];
    } else if (arg == "--kdtool") {
      kdtool = argv[++i];
    } else if (arg == "--demo-disc") {
      madeDemo = std::filesystem::absolute(argv[++i]).string();
    } else if (arg == "--disc") {
      which = argv[++i];
    } else if (arg == "--events") {
      options.m_Events = number();
    } else if (arg == "--session") {
      // A session is given at least 10 events: --session 3 becomes 10.
      options.m_SessionEvents = std::max<uint64_t>(10, number());
    } else if (arg == "--seed") {
      options.m_Seed = number();
    } else if (arg == "--work") {
      work = argv[++i];
    } else if (arg == "--deadline") {
      options.m_Deadline = std::strtod(argv[++i], nullptr);
    } else {
      std::fprintf(stderr, "kdmonkey: unknown option %s; see --help\n", arg.c_str());
      return 2;
    }
  }
  // Only a folder made here is ever removed at the end; one given with --work is left as it is.
  bool ownWork = work.empty();
  if (ownWork) {
    // mkdtemp replaces the XXXXXX in the string itself, which is why it is given pattern.data().
    std::string pattern = (std::filesystem::temp_directory_path() / "kdmonkey-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "kdmonkey: can't make a work folder\n");
      return 2;
    }
    work = pattern;
  }
  work = std::filesystem::absolute(work).string();
  options.m_Kaderon = std::filesystem::absolute(options.m_Kaderon).string();

  std::vector<tDisc> discs;
  // Setup problems exit with 2, while a failed run exits with 1.
  if (!MakeDiscs(kdtool, madeDemo, work, which, discs)) {
    return 2;
  }
  bool ok = true;
  for (const tDisc& disc : discs) {
    // Each run gets its own folder under the disc's (run, again, other), so the journals of all
    // three stay side by side.
    tMonkeyResult first = RunOnDisc(disc, options, work + "/" + disc.m_Name + "/run");
    Print("monkey", disc, options.m_Seed, first);
    ok = ok && first.m_Ok;
    // Without --repeat, or after a failed first run, the other two runs are skipped; in the latter
    // case ok is already false.
    if (!repeat || !first.m_Ok) {
      continue;
    }
    tMonkeyResult again = RunOnDisc(disc, options, work + "/" + disc.m_Name + "/again");
    Print("again ", disc, options.m_Seed, again);
    // Only a run that itself passed is compared; a failed one already counts as failed.
    if (again.m_Ok && again.m_Hash != first.m_Hash) {
      std::printf("  FAILED: the same seed gave different journals (compare the runs in %s)\n",
                  (work + "/" + disc.m_Name).c_str());
      again.m_Ok = false;
    }
    tMonkeyOptions other = options;
    other.m_Seed = options.m_Seed + 1;
    // The other seed plays a quarter of the events, at least one: 10000 gives 2500, 3 gives 1.
    other.m_Events = std::max<uint64_t>(1, options.m_Events / 4);
    tMonkeyResult different = RunOnDisc(disc, other, work + "/" + disc.m_Name + "/other");
    Print("other ", disc, other.m_Seed, different);
    // m_FirstHash is compared here rather than m_Hash, since this run plays fewer events than the
    // first; equal values count as a failure.
    if (different.m_Ok && different.m_FirstHash == first.m_FirstHash) {
      std::printf("  FAILED: another seed gave the same journals\n");
      different.m_Ok = false;
    }
    ok = ok && again.m_Ok && different.m_Ok;
  }
  // The work folder is removed only when this program made it and every run passed.
  if (ownWork && ok) {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
  } else if (ownWork) {
    // What failed stays for the reader.
    std::printf("kept: %s\n", work.c_str());
  }
  return ok ? 0 : 1;
}
