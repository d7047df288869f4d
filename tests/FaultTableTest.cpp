// The faults of docs/faults.md that show only in the whole program: the menu run as a user runs
// it (`kaderon --headless`, or the real program without a display) on a disc, settings file, log
// folder or machine that is broken in one way. Each case checks what the user sees (the message
// boxes, in the journal) and that nothing is lost: the disc is left byte for byte as it was, a
// settings file that can't be read is kept, and the menu ends by itself with exit code 0.
//
// The tests run as root, whom file permissions don't stop, so "can't be written" is made real
// another way: a path below a regular file, a folder that is not there, or a file under /proc.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/KdtoolRunner.h"
#include "tests/ScenarioDisc.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// main: two items, the first leading to the page "twee"; twee: one item.
constexpr char kCatalogue[] =
    "##\npage_id = main\npage_navigation_target = twee\n#\nitem_name = Naar twee\n"
    "item_target = twee\n#\nitem_name = Spel\nitem_run = spel.exe\n"
    "##\npage_id = twee\npage_navigation_target = main\n#\nitem_name = Alleen\n";

// A few ticks, a press on the first row of the list, keys and the wheel: enough to show a page,
// change it and draw the list.
constexpr char kWalk[] =
    "tick 4\nclick 500 210\ntick 4\nkey down\ntick 2\nwheel -120\ntick 2\nmove 140 170\ntick 2\n";

// Two presses on the sound switch: the first leaves the tune on, the second stores "sound off".
constexpr char kSoundOff[] = "tick 4\nclick 660 175\ntick 2\nclick 660 175\ntick 2\n";

constexpr char kSoundOffSetting[] = "\"sound\"=dword:00000000";

std::string Message(const std::string& jsonText, const std::string& caption = "KaderonCD") {
  return "\"event\":\"message\",\"caption\":\"" + caption + "\",\"text\":\"" + jsonText + "\"";
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A file's bytes; none for a folder or what can't be read.
std::optional<std::string> BytesOf(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) ? ReadFile(path) : std::nullopt;
}

// Files larger than this (sparse giants) are told apart by their size alone.
constexpr uintmax_t kLargestCompared = uintmax_t{16} << 20;

// Every file below root with its bytes, to tell that a run changed nothing.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->file_size() > kLargestCompared) {
      files[it->path().string()] = "(" + std::to_string(it->file_size()) + " bytes)";
    } else if (it->is_regular_file()) {
      files[it->path().string()] = BytesOf(it->path().string()).value_or("");
    } else if (it->is_directory()) {
      files[it->path().string()] = "(folder)";
    }
  }
  return files;
}

// The paths that came, went or changed between two snapshots.
std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : before) {
    auto found = after.find(path);
    if (found == after.end() || found->second != bytes) {
      changed.push_back(path);
    }
  }
  for (const auto& [path, bytes] : after) {
    if (before.count(path) == 0) {
      changed.push_back(path);
    }
  }
  return changed;
}

struct tMenuRun {
  int m_Exit = -1;
  std::string m_Journal;
  std::string m_Err;

  bool Has(const std::string& text) const { return m_Journal.find(text) != std::string::npos; }
  bool EndsWell() const { return m_Exit == 0 && Has("\"event\":\"exit\",\"code\":0}\n"); }
};

class FaultTableTest : public testing::Test {
 protected:
  std::string Disc() const { return m_Dir / "disc"; }

  // A whole, good disc of the scenario tests with the catalogue above.
  void WriteGoodDisc() {
    tScenarioDisc disc;
    disc.m_Catalogue = kCatalogue;
    disc.Write(Disc());
  }

  tMenuRun Run(const std::string& script, std::vector<std::string> arguments = {}) {
    std::string scriptPath = m_Dir / "script";
    std::string journalPath = m_Dir / "journal";
    WriteFile(scriptPath, script);
    std::vector<std::string> words = {"--headless", "-C",         Disc(),
                                      "--script",   scriptPath,   "--journal",
                                      journalPath,  "--settings", m_Settings};
    words.insert(words.end(), arguments.begin(), arguments.end());
    tRun run = RunProgram(KADERON_PATH, words);
    return {run.m_Exit, ReadFile(journalPath).value_or(""), run.m_Err};
  }

  // The test's folder but the script, the journal and the error log, to tell that a run left
  // everything else as it was.
  std::map<std::string, std::string> Surroundings() const {
    std::map<std::string, std::string> files = Snapshot(m_Dir.Path());
    std::erase_if(files, [&](const auto& file) {
      return file.first == m_Dir / "script" || file.first == m_Dir / "journal" ||
             file.first.rfind(m_Logs, 0) == 0;
    });
    return files;
  }

  tTempDir m_Dir;
  std::string m_Settings = m_Dir / "settings.reg";
  // The error log goes to a folder of the test's own, not into the disc.
  std::string m_Logs = m_Dir / "logs";
  bool m_LogsMade = fs::create_directories(m_Logs);
  tScopedEnv m_Tmp{"TMP", m_Logs.c_str()};
};

// ---- The disc --------------------------------------------------------------------------------

struct tDiscCase {
  const char* m_Name;
  // Makes the disc in the folder.
  std::function<void(const std::string& disc)> m_Make;
  // Message texts (as the journal escapes them) that must be shown, and one that must not.
  std::vector<std::string> m_Messages;
  const char* m_NotShown;
  // Whether the start page comes up.
  bool m_PageShown;
  // Texts of "avi error" boxes that must be shown.
  std::vector<std::string> m_VideoMessages = {};
  // Boxes (texts as the journal escapes them, compared without regard to letter case) that the
  // disc, once made, must bring; none when the case has no such list.
  std::function<std::vector<std::string>(const std::string& disc)> m_BoxesOf = nullptr;
};

// The assets of a disc in the order BreakEveryAsset damages them.
std::vector<fs::path> AssetsOf(const std::string& disc) {
  std::vector<fs::path> assets;
  for (const auto& entry : fs::directory_iterator(disc + "/_kd_data")) {
    if (entry.path().filename() != "pages.dat") {
      assets.push_back(entry.path());
    }
  }
  std::sort(assets.begin(), assets.end());
  return assets;
}

// Whether the menu loads the picture on this file's catalogue: the scenario disc's pictures for
// pages and items are named by no page of it.
bool LoadedByTheMenu(const fs::path& picture) {
  static const std::vector<std::string> kUnnamed = {"item.bmp", "page.bmp", "single.bmp",
                                                    "nav_page.bmp"};
  return picture.extension() == ".bmp" &&
         std::find(kUnnamed.begin(), kUnnamed.end(), picture.filename().string()) == kUnnamed.end();
}

// The box of a picture that can't be read.
std::string PictureBox(const fs::path& picture) {
  return "Failed to open file _kd_data\\\\" + picture.filename().string() + "\\n";
}

// A FIFO in place of one of the disc's files: opening it to read would wait for a writer.
void PutFifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void PutLink(const std::string& path, const std::string& target) {
  fs::remove(path);
  fs::create_symlink(target, path);
}

// A sparse picture whose header claims 65536 by 4095 pixels: a file of 256 MB that costs no
// disc space, and would cost that much memory.
void PutSparseGiantPicture(const std::string& path) {
  constexpr int32_t kWidth = 65536;
  constexpr int32_t kHeight = 4095;
  constexpr uint32_t kPixelsAt = 1078;
  std::string header(kPixelsAt, '\0');
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  };
  header[0] = 'B';
  header[1] = 'M';
  put32(10, kPixelsAt);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  header[26] = 1;
  header[28] = 8;
  WriteFile(path, header);
  fs::resize_file(path, kPixelsAt + uint64_t{kWidth} * kHeight);
}

// Every asset of the scenario disc, damaged in turns: emptied, cut short, given the wrong magic,
// overwritten with bytes that mean nothing.
void BreakEveryAsset(const std::string& disc) {
  std::vector<fs::path> assets = AssetsOf(disc);
  for (size_t i = 0; i < assets.size(); ++i) {
    std::string bytes = ReadFile(assets[i].string()).value_or("");
    switch (i % 4) {
      case 0:
        bytes.clear();
        break;
      case 1:
        bytes.resize(std::min<size_t>(bytes.size(), 30));
        break;
      case 2:
        bytes.replace(0, std::min<size_t>(bytes.size(), 4), "JUNK");
        break;
      default:
        for (size_t k = 0; k < bytes.size(); ++k) {
          bytes[k] = static_cast<char>((k * 7919 + 13) & 0xFF);
        }
    }
    WriteFile(assets[i].string(), bytes);
  }
}

const tDiscCase kDiscCases[] = {
    // A _kd_data with nothing in it: a folder without one at all is no disc, and is said so
    // before any window (ScenarioTest).
    {"EmptyKdData",
     [](const std::string& disc) { fs::create_directories(disc + "/_kd_data"); },
     {"failed to open data file _kd_data\\\\pages.dat",
      "Failed to open file _kd_data\\\\main.bmp\\n", "failed to locate page main"},
     nullptr,
     false,
     {"No such file or directory"}},
    {"EmptyCatalogue",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = "";
       scenario.Write(disc);
     },
     {"failed to locate page main"},
     "failed to open data file",
     false},
    {"CatalogueOfCommentsOnly",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = "// nothing here yet\n#\nitem_name = before any page\n";
       scenario.Write(disc);
     },
     {"failed to locate page main"},
     "failed to open data file",
     false},
    {"OnlyThePlainTwin",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue.reset();
       scenario.Write(disc);
       WriteFile(disc + "/_kd_data/pages.txt", kCatalogue);
     },
     {"The file _kd_data\\\\pages.txt was found, and used. The '.txt' extension is used for "
      "development of the datafile.\\nIf the file is complete, encrypt it with the inhouse "
      "tool, and rename to _kd_data\\\\pages.dat\\nDon't supply the unprotected "
      "_kd_data\\\\pages.txt file on the release version."},
     "failed to locate page",
     true},
    {"EveryAssetMissing",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = kCatalogue;
       scenario.Write(disc);
       for (const auto& entry : fs::directory_iterator(disc + "/_kd_data")) {
         if (entry.path().filename() != "pages.dat") {
           fs::remove(entry.path());
         }
       }
     },
     {"Failed to open file _kd_data\\\\main.bmp\\n",
      "Failed to open file _kd_data\\\\kd_anim.bmp\\n"},
     "failed to locate page",
     true},
    {"EveryAssetBroken",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = kCatalogue;
       scenario.Write(disc);
       BreakEveryAsset(disc);
     },
     {},
     "failed to locate page",
     true,
     {},
     // Every picture that was emptied or cut short can't be read, and says so.
     [](const std::string& disc) {
       std::vector<std::string> boxes;
       std::vector<fs::path> assets = AssetsOf(disc);
       for (size_t i = 0; i < assets.size(); ++i) {
         if (i % 4 < 2 && LoadedByTheMenu(assets[i])) {
           boxes.push_back(PictureBox(assets[i]));
         }
       }
       return boxes;
     }},
    // Disc files that are no files: each is one that can't be opened, at once.
    {"CatalogueIsAFifo",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.Write(disc);
       PutFifo(disc + "/_kd_data/pages.dat");
     },
     {"failed to open data file _kd_data\\\\pages.dat", "failed to locate page main"},
     nullptr,
     false},
    {"CatalogueLinksToDevZero",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.Write(disc);
       PutLink(disc + "/_kd_data/pages.dat", "/dev/zero");
     },
     {"failed to open data file _kd_data\\\\pages.dat", "failed to locate page main"},
     nullptr,
     false},
    {"AssetsAreFifosAndDevices",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = kCatalogue;
       scenario.Write(disc);
       PutFifo(disc + "/_kd_data/main.bmp");
       PutLink(disc + "/_kd_data/kd_anim.bmp", "/dev/zero");
       PutFifo(disc + "/_kd_data/intro.avi");
       PutFifo(disc + "/_kd_data/intro.wav");
       for (const fs::path& asset : AssetsOf(disc)) {
         if (asset.extension() == ".wav" && asset.filename() != "intro.wav") {
           PutLink(asset.string(), "/dev/zero");
         }
       }
     },
     {"Failed to open file _kd_data\\\\main.bmp\\n",
      "Failed to open file _kd_data\\\\kd_anim.bmp\\n"},
     "failed to locate page",
     true,
     {"Not a regular file"}},
    // Each picture claims a quarter of a gigabyte; together they would take gigabytes. The
    // pictures' one budget refuses them as failed reads, and the menu comes up at once.
    {"SparseGiantPictures",
     [](const std::string& disc) {
       tScenarioDisc scenario;
       scenario.m_Catalogue = kCatalogue;
       scenario.Write(disc);
       for (const fs::path& asset : AssetsOf(disc)) {
         if (asset.extension() == ".bmp") {
           PutSparseGiantPicture(asset.string());
         }
       }
     },
     {},
     "failed to locate page",
     true,
     {},
     [](const std::string& disc) {
       std::vector<std::string> boxes;
       for (const fs::path& asset : AssetsOf(disc)) {
         if (LoadedByTheMenu(asset)) {
           boxes.push_back(PictureBox(asset));
         }
       }
       return boxes;
     }},
};

void PrintTo(const tDiscCase& c, std::ostream* out) {
  *out << c.m_Name;
}

class FaultDiscTest : public FaultTableTest, public testing::WithParamInterface<tDiscCase> {};

// The menu comes up with what it could read, says what it could not, goes on answering the
// pointer, keys and wheel, ends by itself, and leaves the disc as it was.
TEST_P(FaultDiscTest, TheMenuSaysWhatIsMissingAndGoesOnWithTheRest) {
  const tDiscCase& c = GetParam();
  c.m_Make(Disc());
  std::map<std::string, std::string> before = Snapshot(Disc());
  tMenuRun run = Run(kWalk);
  EXPECT_TRUE(run.EndsWell()) << run.m_Exit << "\n" << run.m_Journal << run.m_Err;
  EXPECT_TRUE(run.Has("\"event\":\"window\",\"op\":\"show\"")) << run.m_Journal;
  for (const std::string& text : c.m_Messages) {
    EXPECT_TRUE(run.Has(Message(text))) << text << "\n" << run.m_Journal;
  }
  for (const std::string& text : c.m_VideoMessages) {
    EXPECT_TRUE(run.Has(Message(text, "avi error"))) << text << "\n" << run.m_Journal;
  }
  if (c.m_BoxesOf) {
    std::vector<std::string> boxes = c.m_BoxesOf(Disc());
    EXPECT_FALSE(boxes.empty());
    std::string journal = Lower(run.m_Journal);
    for (const std::string& text : boxes) {
      EXPECT_NE(journal.find(Lower(Message(text))), std::string::npos) << text << "\n"
                                                                       << run.m_Journal;
    }
  }
  if (c.m_NotShown != nullptr) {
    EXPECT_FALSE(run.Has(c.m_NotShown)) << run.m_Journal;
  }
  EXPECT_EQ(run.Has("\"event\":\"page\",\"id\":\"main\""), c.m_PageShown) << run.m_Journal;
  EXPECT_EQ(Changes(before, Snapshot(Disc())), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Discs, FaultDiscTest, testing::ValuesIn(kDiscCases),
                         [](const testing::TestParamInfo<tDiscCase>& info) {
                           return info.param.m_Name;
                         });

// ---- The settings file -------------------------------------------------------------------------

struct tSettingsCase {
  const char* m_Name;
  // Makes what lies at the settings path (in the test's folder) and returns that path.
  std::function<std::string(const tTempDir& dir)> m_Make;
  // Whether the sound setting written by the run is there for the next start.
  bool m_Stored;
};

const tSettingsCase kSettingsCases[] = {
    {"Corrupt",
     [](const tTempDir& dir) {
       WriteFile(dir / "settings.reg", std::string("\xFF\xFEnot a registry\0[", 18));
       return dir / "settings.reg";
     },
     true},
    // A folder where the file should be: it can be neither read nor replaced.
    {"Unreadable",
     [](const tTempDir& dir) {
       fs::create_directories(dir / "settings.reg");
       return dir / "settings.reg";
     },
     false},
    // Below a regular file: no folder can ever be made there.
    {"FolderCantBeWritten",
     [](const tTempDir& dir) {
       WriteFile(dir / "plain", "a file, not a folder\n");
       return dir / "plain/kaderoncd/settings.reg";
     },
     false},
    // Readable but no registry export, and its folder takes no new file.
    {"UnderProc", [](const tTempDir&) { return std::string("/proc/version"); }, false},
};

void PrintTo(const tSettingsCase& c, std::ostream* out) {
  *out << c.m_Name;
}

class FaultSettingsTest : public FaultTableTest,
                          public testing::WithParamInterface<tSettingsCase> {};

// The menu starts with sound on, the switch still switches the tune, nothing is shown about the
// settings, and what was at the path is kept; where the file can be replaced the new setting holds
// at the next start and the old bytes are kept beside it as settings.reg.bad.
TEST_P(FaultSettingsTest, TheSwitchStillWorksAndNothingIsLost) {
  const tSettingsCase& c = GetParam();
  WriteGoodDisc();
  m_Settings = c.m_Make(m_Dir);
  std::map<std::string, std::string> before = Surroundings();
  std::optional<std::string> oldBytes = BytesOf(m_Settings);

  tMenuRun run = Run(kSoundOff, {"main"});
  EXPECT_TRUE(run.EndsWell()) << run.m_Journal << run.m_Err;
  EXPECT_TRUE(run.Has("\"event\":\"sound\",\"op\":\"loop\",\"file\":\"_kd_data\\\\tune.wav\""));
  EXPECT_TRUE(run.Has("\"event\":\"sound\",\"op\":\"stop\",\"file\":\"_kd_data\\\\tune.wav\""));
  EXPECT_FALSE(run.Has("\"event\":\"message\"")) << run.m_Journal;

  // The next start hears the setting when it could be stored, and the default (sound on) else.
  tMenuRun next = Run("tick 2\n", {"main"});
  EXPECT_TRUE(next.EndsWell());
  EXPECT_EQ(next.Has("\"op\":\"loop\",\"file\":\"_kd_data\\\\tune.wav\""), !c.m_Stored);
  if (c.m_Stored) {
    EXPECT_NE(BytesOf(m_Settings).value_or("").find(kSoundOffSetting), std::string::npos);
    EXPECT_EQ(BytesOf(m_Settings + ".bad"), oldBytes);
  } else {
    EXPECT_EQ(Changes(before, Surroundings()), std::vector<std::string>{});
    EXPECT_EQ(BytesOf(m_Settings), oldBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FaultSettingsTest, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<tSettingsCase>& info) {
                           return info.param.m_Name;
                         });

// ---- Memory ------------------------------------------------------------------------------------

// AddressSanitizer reserves far more address space than the limit below allows.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A catalogue of millions of empty pages, on a machine with 400 MB for the menu: memory runs out
// while the pages are read, and the menu ends with a word instead of an abort.
TEST_F(FaultTableTest, RunningOutOfMemoryEndsWithAMessage) {
  constexpr char kLimiter[] = "/usr/bin/prlimit";
  if (kAddressSanitizer || !fs::exists(kLimiter)) {
    GTEST_SKIP() << "no address space limit to run under";
  }
  tScenarioDisc disc;
  disc.m_Catalogue.reset();
  disc.Write(Disc());
  std::string pages;
  for (int i = 0; i < 7'000'000; ++i) {
    pages += "##\n";
  }
  WriteFile(Disc() + "/_kd_data/pages.txt", pages);
  WriteFile(m_Dir / "script", "tick 2\n");
  tRun run = RunProgram(kLimiter, {"--as=400000000", KADERON_PATH, "--headless", "-C", Disc(),
                                   "--script", m_Dir / "script", "--settings", m_Settings});
  EXPECT_EQ(run.m_Exit, 1);
  EXPECT_NE(run.m_Err.find("kaderon: out of memory: the disc asks for more than this machine has"),
            std::string::npos)
      << run.m_Err;
}

// ---- Page ids ----------------------------------------------------------------------------------

// A page id is data: after "--" even one that begins with "-" is a page, and nothing after the
// page is read, so a page id full of options writes no file of its choosing.
TEST_F(FaultTableTest, PageIdsAreDataNeverOptions) {
  tScenarioDisc disc;
  disc.m_Catalogue = std::string(kCatalogue) + "##\npage_id = -x\n";
  disc.Write(Disc());
  tMenuRun dash = Run("tick 2\n", {"--", "-x"});
  EXPECT_TRUE(dash.EndsWell()) << dash.m_Journal << dash.m_Err;
  EXPECT_TRUE(dash.Has("\"event\":\"page\",\"id\":\"-x\"")) << dash.m_Journal;

  std::string journal = m_Dir / "chosen-journal";
  std::string settings = m_Dir / "chosen-settings";
  tMenuRun evil = Run("tick 2\n", {"evil", "--journal", journal, "--settings", settings});
  EXPECT_TRUE(evil.EndsWell()) << evil.m_Journal << evil.m_Err;
  EXPECT_TRUE(evil.Has(Message("failed to locate page evil"))) << evil.m_Journal;
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(fs::exists(settings));
}

// ---- The error log ---------------------------------------------------------------------------

struct tLogCase {
  const char* m_Name;
  // TMP (TEMP is unset), below the test's folder unless absolute.
  const char* m_Tmp;
};

const tLogCase kLogCases[] = {
    {"MissingFolder", "no/such/folder"},
    {"BelowARegularFile", "plain/logs"},
    {"UnderProc", "/proc"},
};

void PrintTo(const tLogCase& c, std::ostream* out) {
  *out << c.m_Name;
}

class FaultLogTest : public FaultTableTest, public testing::WithParamInterface<tLogCase> {};

// With nowhere to write its log the menu still shows every message and runs as always; nothing
// is written anywhere else instead (the disc and the current folder stay as they were).
TEST_P(FaultLogTest, NoLogIsWrittenAndTheMenuShowsEveryMessage) {
  WriteGoodDisc();
  fs::remove(Disc() + "/_kd_data/click.wav");
  fs::remove(Disc() + "/_kd_data/but_exit.bmp");
  WriteFile(m_Dir / "plain", "a file, not a folder\n");
  std::string tmp = GetParam().m_Tmp[0] == '/' ? GetParam().m_Tmp : m_Dir / GetParam().m_Tmp;
  // The test's own temporary files still go to a folder that is there.
  std::string ownTemp = fs::temp_directory_path().string();
  tScopedEnv tmpDirEnv("TMPDIR", ownTemp.c_str());
  tScopedEnv tmpEnv("TMP", tmp.c_str());
  tScopedEnv tempEnv("TEMP", nullptr);
  std::map<std::string, std::string> before = Surroundings();

  tMenuRun run = Run(kWalk);
  EXPECT_TRUE(run.EndsWell()) << run.m_Journal << run.m_Err;
  EXPECT_TRUE(run.Has(Message("Failed to open file _kd_data\\\\but_exit.bmp\\n")));
  EXPECT_TRUE(run.Has("\"event\":\"page\",\"id\":\"twee\"")) << run.m_Journal;
  // The settings file is the menu's to write; nothing else is.
  std::map<std::string, std::string> after = Surroundings();
  before.erase(m_Settings);
  after.erase(m_Settings);
  EXPECT_EQ(Changes(before, after), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(m_Logs));
  EXPECT_FALSE(fs::exists(tmp + "/Errors.log"));
}

INSTANTIATE_TEST_SUITE_P(Folders, FaultLogTest, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<tLogCase>& info) {
                           return info.param.m_Name;
                         });

// A headless run tells the log's messages to its journal and writes no log file in the machine's
// temporary folder; a file it names with --log holds the latest message, as the real log does.
TEST_F(FaultTableTest, AHeadlessRunJournalsTheLogAndWritesOnlyTheFileItNames) {
  WriteGoodDisc();
  fs::remove(Disc() + "/_kd_data/click.wav");
  const std::string kLogged = R"("event":"log","text":"Failed to open _kd_data\\click.wav\n\n"})";
  const std::string named = m_Dir / "named.log";
  struct tCase {
    std::vector<std::string> m_Arguments;
    std::optional<std::string> m_Named;
  };
  const tCase kCases[] = {
      {{}, std::nullopt},
      {{"--log", named}, "Failed to open _kd_data\\click.wav\n\n\n"},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Arguments.size());
    tMenuRun run = Run(kWalk, c.m_Arguments);
    EXPECT_TRUE(run.EndsWell()) << run.m_Journal << run.m_Err;
    EXPECT_TRUE(run.Has(kLogged)) << run.m_Journal;
    EXPECT_TRUE(fs::is_empty(m_Logs));
    EXPECT_EQ(ReadFile(named), c.m_Named);
  }
}

// ---- The machine -----------------------------------------------------------------------------

// Without a sound device nothing is played and nothing is said about it; the menu works as
// always (its pages, list and buttons) and its setting is still stored.
TEST_F(FaultTableTest, NoSoundDeviceIsSilentAndTheMenuWorks) {
  WriteGoodDisc();
  tMenuRun run = Run(std::string(kWalk) + kSoundOff, {"--no-audio"});
  EXPECT_TRUE(run.EndsWell()) << run.m_Journal << run.m_Err;
  EXPECT_FALSE(run.Has("\"event\":\"sound\"")) << run.m_Journal;
  EXPECT_FALSE(run.Has("\"event\":\"message\"")) << run.m_Journal;
  EXPECT_TRUE(run.Has("\"event\":\"page\",\"id\":\"twee\"")) << run.m_Journal;
  EXPECT_TRUE(run.Has("\"event\":\"setting\"")) << run.m_Journal;
}

// The real program run to a deadline, with the environment changed for it alone.
struct tDeadlineRun {
  bool m_Hung = false;
  int m_Exit = -1;
  bool m_Signalled = false;
  std::string m_Err;
};

tDeadlineRun RunWithoutDisplay(const std::vector<std::string>& arguments, const char* display,
                               const std::string& errPath) {
  std::vector<std::string> words = {KADERON_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    if (display != nullptr) {
      ::setenv("DISPLAY", display, 1);
    } else {
      ::unsetenv("DISPLAY");
    }
    FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    if (err == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) {
      ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  tDeadlineRun run;
  constexpr auto kPatience = std::chrono::seconds(15);
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      run.m_Hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.m_Signalled = WIFSIGNALED(status);
  run.m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.m_Err = ReadFile(errPath).value_or("");
  return run;
}

// Without a display SDL would fall back to its invisible "offscreen" screen, where the real
// program would run unseen, say nothing and never end: it says there is no display and ends
// with a non-zero exit.
TEST_F(FaultTableTest, NoDisplayGivesAClearMessageAndANonZeroExit) {
  WriteGoodDisc();
  for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
    SCOPED_TRACE(display == nullptr ? "DISPLAY unset" : display);
    tDeadlineRun run = RunWithoutDisplay({"-C", Disc(), "main"}, display, m_Dir / "err");
    EXPECT_FALSE(run.m_Hung) << "still running after 15 s";
    EXPECT_FALSE(run.m_Signalled);
    EXPECT_GT(run.m_Exit, 0);
    EXPECT_NE(run.m_Err.find("display"), std::string::npos) << run.m_Err;
    EXPECT_EQ(run.m_Err.find("AddressSanitizer"), std::string::npos) << run.m_Err;
  }
}

}  // namespace
