// The menu and the disc's files read from disc images: the same menu as from the folder, for each
// kind of image, and damaged images refused with a message that names them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/tImageStarter.h"
#include "platform/posix/tProgramStarter.h"
#include "platform/tDiscExtractor.h"
#include "platform/tDiscFiles.h"
#include "tests/DiscImageFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"
#include "tools/launch/tLauncher.h"

namespace {

// A walk over the demo disc: the intro, the main page, a page of the list and back, a video.
constexpr char kTourScript[] =
    "tick 40\n"
    "screenshot 1-intro.png\n"
    "tick 140\n"
    "screenshot 2-main.png\n"
    "move 500 212\n"
    "tick 8\n"
    "click 500 212\n"
    "tick 20\n"
    "screenshot 3-page.png\n"
    "click 140 180\n"
    "tick 20\n"
    "screenshot 4-back.png\n"
    "move 500 252\n"
    "click 500 252\n"
    "tick 30\n"
    "screenshot 5-other.png\n"
    "key escape\n";

// Names of the screenshots the tour script writes, in order; Play reads each one back from the run
// folder.
constexpr const char* kShots[] = {"1-intro.png", "2-main.png", "3-page.png", "4-back.png",
                                  "5-other.png"};

// The demo disc, its folder and its images of every kind, made once for all the tests here.
class DiscImageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_pFolder = new tTempDir;
    // The chain stops at the first failure: no images are made when the disc isn't written, and
    // s_Made stays false.
    s_Made = RunKdtool({"demo", Disc()}).m_Exit == 0 && MakeIsoImage(Disc(), Joliet(), true) &&
             MakeIsoImage(Disc(), Plain(), false);
    if (s_Made) {
      // The raw images are built from the Joliet image's sectors, so they hold the same names and
      // files.
      std::string iso = ReadFile(Joliet()).value_or("");
      WriteFile(*s_pFolder / "raw1.bin", RawFromIso(iso, 1));
      // The cue sheet names the bin file by its bare name, so it is looked for beside the cue
      // file.
      WriteFile(*s_pFolder / "raw1.cue", CueSheet("raw1.bin", 1));
      // A MODE2 form 1 image given by itself, with a name that says nothing.
      WriteFile(*s_pFolder / "raw2.dat", RawFromIso(iso, 2));
    }
  }
  static void TearDownTestSuite() {
    delete s_pFolder;
    s_pFolder = nullptr;
  }
  // Stops each test at once when the suite's disc or images could not be made.
  void SetUp() override { ASSERT_TRUE(s_Made) << "no demo disc or no images of it"; }

  static std::string Disc() { return *s_pFolder / "disc"; }
  static std::string Joliet() { return *s_pFolder / "joliet.iso"; }
  static std::string Plain() { return *s_pFolder / "plain.iso"; }

  struct tTour {
    int m_Exit = -1;
    std::string m_Journal;
    std::vector<std::string> m_Shots;
    std::string m_Err;
  };

  // The tour played headless on the disc at path, in a folder of its own.
  static tTour Play(const std::string& path) {
    // A fresh folder for each play holds the script, settings, journal and screenshots, so no play
    // sees another's settings.
    tTempDir run;
    WriteFile(run / "tour.script", kTourScript);
    // Started in the run folder, where the screenshots the script names by relative path are
    // written.
    tRun result = RunProgram(KADERON_PATH,
                             {"--headless", "-C", path, "--settings", run / "settings.reg",
                              "--script", run / "tour.script", "--journal", run / "journal.jsonl"},
                             {run.Path(), ""});
    tTour tour;
    tour.m_Exit = result.m_Exit;
    tour.m_Err = result.m_Err;
    // Where the run happened is no part of what it did.
    tour.m_Journal = std::regex_replace(ReadFile(run / "journal.jsonl").value_or(""),
                                        std::regex(run.Path()), "RUN");
    for (const char* shot : kShots) {
      // A missing screenshot reads as empty, which the emptiness check then reports.
      tour.m_Shots.push_back(ReadFile(run / shot).value_or(""));
    }
    return tour;
  }

  static tTempDir* s_pFolder;
  static bool s_Made;
};

tTempDir* DiscImageTest::s_pFolder = nullptr;
bool DiscImageTest::s_Made = false;

TEST_F(DiscImageTest, EveryKindOfImageShowsTheSameMenuAsTheFolder) {
  tTour folder = Play(Disc());
  ASSERT_EQ(folder.m_Exit, 0) << folder.m_Err;
  // The folder's journal must record a video, so the comparison also covers video playback.
  ASSERT_NE(folder.m_Journal.find("\"video\""), std::string::npos);
  // Both Joliet and level 1 images, the cue sheet and its bin file given directly, and the MODE2
  // image whose name says nothing.
  for (const std::string& image : {Joliet(), Plain(), *s_pFolder / "raw1.cue",
                                   *s_pFolder / "raw1.bin", *s_pFolder / "raw2.dat"}) {
    SCOPED_TRACE(image);
    tTour tour = Play(image);
    EXPECT_EQ(tour.m_Exit, 0) << tour.m_Err;
    // Each image's journal and screenshots must match the folder's, byte for byte.
    EXPECT_EQ(tour.m_Journal, folder.m_Journal);
    for (size_t i = 0; i < tour.m_Shots.size(); ++i) {
      EXPECT_FALSE(tour.m_Shots[i].empty()) << kShots[i];
      EXPECT_TRUE(tour.m_Shots[i] == folder.m_Shots[i]) << kShots[i] << " differs";
    }
  }
}

TEST_F(DiscImageTest, FilesAreFoundAsOnTheFolderAndReadTheSameBytes) {
  struct tCase {
    const char* m_Path;
    const char* m_Host;  // below the folder; null: no such file
  };
  // The found cases cover mixed case, a leading backslash, a drive letter with forward slashes,
  // and "." and ".." parts. A version suffix, a missing file and a folder all fail to read.
  const tCase cases[] = {
      {"_kd_data\\pages.dat", "_kd_data/pages.dat"},
      {"\\_KD_DATA\\MAIN.BMP", "_kd_data/main.bmp"},
      {"d:/_kd_data/intro.avi", "_kd_data/intro.avi"},
      {"SETUP\\Kaderon.MSI", "setup/kaderon.msi"},
      {"docs\\..\\docs\\.\\prijzen.xls", "docs/prijzen.xls"},
      {"_kd_data\\pages.dat;1", nullptr},
      {"_kd_data\\nothing.bmp", nullptr},
      {"_kd_data", nullptr},
  };
  tDiscFiles folder(Disc());
  for (const std::string& image : {Joliet(), Plain(), *s_pFolder / "raw1.cue"}) {
    tDiscFiles files(image);
    ASSERT_TRUE(files.Image()) << image << ": " << files.ImageError();
    EXPECT_TRUE(files.IsFolder("_KD_DATA"));
    EXPECT_TRUE(files.IsFolder("\\"));
    EXPECT_FALSE(files.IsFolder("_kd_data\\main.bmp"));
    for (const tCase& c : cases) {
      SCOPED_TRACE(image + " " + c.m_Path);
      std::string bytes;
      bool read = files.ReadAll(c.m_Path, bytes);
      EXPECT_EQ(read, c.m_Host != nullptr);
      EXPECT_EQ(files.CanOpen(c.m_Path), c.m_Host != nullptr);
      // Files inside an image have no host path, so Resolve gives nothing even for files that
      // read.
      EXPECT_FALSE(files.Resolve(c.m_Path)) << "a file on an image has no host path";
      if (c.m_Host != nullptr) {
        EXPECT_TRUE(bytes == ReadFile(Disc() + "/" + c.m_Host)) << "the bytes differ";
      }
    }
  }
}

TEST_F(DiscImageTest, PlainNamesLoseTheirVersionAndALoneTrailingDot) {
  tDiscFiles files(Plain());
  ASSERT_TRUE(files.Image()) << files.ImageError();
  // Level 1 cuts "programma" to eight letters; "rekenen" has no extension, so it is stored as
  // "REKENEN.;1".
  std::string bytes;
  // On the level 1 image "programma" is reached by its eight-letter name, "programm".
  EXPECT_TRUE(files.ReadAll("programm\\rekenen\\rekenen", bytes));
  EXPECT_TRUE(bytes == ReadFile(Disc() + "/programma/rekenen/rekenen"));
  const std::vector<tDiscImage::tEntry>* root = files.Image()->List(files.Image()->Root());
  ASSERT_NE(root, nullptr);
  // Every entry of _kd_data on the plain image is listed without ";1" and without a trailing dot.
  for (const tDiscImage::tEntry& entry : *files.Image()->List(*files.FindInImage("_kd_data"))) {
    EXPECT_EQ(entry.m_Name.find(';'), std::string::npos) << entry.m_Name;
    EXPECT_NE(entry.m_Name.back(), '.') << entry.m_Name;
  }
  // The Joliet names of the other image keep their full length and letter case.
  tDiscFiles joliet(Joliet());
  // The lookup is in upper case, yet the stored Joliet name keeps its lower case.
  std::optional<tDiscImage::tEntry> program = joliet.FindInImage("PROGRAMMA\\REKENEN\\REKENEN");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->m_Name, "rekenen");
}

TEST_F(DiscImageTest, AFileOfTheImageSeeksAndReadsAcrossItsSectors) {
  tDiscFiles files(*s_pFolder / "raw2.dat");
  std::unique_ptr<tFile> file = files.Open("_kd_data\\tune.wav");
  std::string whole = ReadFile(Disc() + "/_kd_data/tune.wav").value_or("");
  ASSERT_TRUE(file);
  // The file is larger than three sectors, so the reads near 2045 and at 70000 cross sector
  // boundaries.
  ASSERT_GT(whole.size(), 3 * kIsoSector);
  EXPECT_EQ(file->Size(), whole.size());
  // At 2045 the ten bytes span sectors 0 and 1. Near the end only 5 bytes remain, so Read returns
  // 5.
  for (size_t at : {size_t{0}, kIsoSector - 3, whole.size() - 5, size_t{70000}}) {
    std::string part(10, '\0');
    ASSERT_TRUE(file->Seek(at));
    size_t read = file->Read(part.data(), part.size());
    EXPECT_EQ(read, std::min<size_t>(10, whole.size() - at)) << at;
    EXPECT_EQ(part.substr(0, read), whole.substr(at, read)) << at;
  }
  // Seeking past the end succeeds, and a read from there returns 0 bytes.
  EXPECT_TRUE(file->Seek(whole.size() + 100));
  char byte = 0;
  EXPECT_EQ(file->Read(&byte, 1), 0u);
}

TEST_F(DiscImageTest, KdtoolListsReadsChecksAndCopiesOutOfAnImage) {
  tTempDir out;
  std::string cue = *s_pFolder / "raw1.cue";
  tRun list = RunKdtool({"ls", cue, "\\SETUP"});
  EXPECT_EQ(list.m_Exit, 0) << list.m_Err;
  // ls prints the kind, the size in bytes and the name, separated by tabs, one line per entry.
  EXPECT_EQ(list.m_Out, "file\t" + std::to_string(ReadFile(Disc() + "/setup/kaderon.msi")->size()) +
                            "\tkaderon.msi\n");
  // Exit 1 for a folder missing from the image; exit 2 when the argument is not an image at all.
  EXPECT_EQ(RunKdtool({"ls", cue, "nowhere"}).m_Exit, 1);
  EXPECT_EQ(RunKdtool({"ls", Disc() + "/_kd_data/main.bmp"}).m_Exit, 2);

  // A file of the image reads as the same file of the folder.
  tRun fromImage = RunKdtool({"info", Joliet() + ":_KD_DATA\\tune.wav"});
  // Run with the disc folder as the working folder, so the relative path names the same file.
  tRun fromFolder = RunKdtool({"info", "_kd_data/tune.wav"}, {Disc(), ""});
  EXPECT_EQ(fromImage.m_Exit, 0) << fromImage.m_Err;
  EXPECT_EQ(fromImage.m_Out, fromFolder.m_Out);
  EXPECT_EQ(nlohmann::json::parse(fromImage.m_Out, nullptr, false).value("kind", ""), "sound")
      << fromImage.m_Out;
  tRun render = RunKdtool({"render", Plain() + ":_kd_data\\main.bmp", out / "main.png"});
  EXPECT_EQ(render.m_Exit, 0) << render.m_Err;
  tRun lint = RunKdtool({"lint", Joliet()});
  tRun lintFolder = RunKdtool({"lint", Disc()});
  // lint must give the same exit status and output for the image as for the folder.
  EXPECT_EQ(lint.m_Exit, lintFolder.m_Exit) << lint.m_Out << lint.m_Err;
  EXPECT_EQ(lint.m_Out, lintFolder.m_Out);

  tRun extract = RunKdtool({"extract", cue, "programma", out / "copy"});
  EXPECT_EQ(extract.m_Exit, 0) << extract.m_Err;
  EXPECT_TRUE(ReadFile(out / "copy/rekenen/rekenen") ==
              ReadFile(Disc() + "/programma/rekenen/rekenen"));
  // Extracting a missing file fails and creates nothing at the target.
  EXPECT_EQ(RunKdtool({"extract", cue, "docs\\none.pdf", out / "none"}).m_Exit, 1);
  EXPECT_FALSE(std::filesystem::exists(out / "none"));
}

TEST_F(DiscImageTest, AProgramOfTheImageRunsFromItsFolderCopiedIntoTheCache) {
  tTempDir cache;
  // Points XDG_CACHE_HOME into a temporary folder for this test only, so the cache it makes is
  // removed with it.
  tScopedEnv home("XDG_CACHE_HOME", cache.Path().c_str());
  std::string before = std::filesystem::current_path().string();
  tImageStarter starter(tDiscFiles(Joliet()), "");
  // The cache root must start with kaderoncd/ followed by the volume name that MakeIsoImage gives
  // the images.
  ASSERT_EQ(starter.CacheRoot().rfind(cache / "kaderoncd/KADERON_DEMO-", 0), 0u)
      << starter.CacheRoot();

  // As the menu starts a program in the mode that closes it: into its folder, then by name.
  EXPECT_FALSE(starter.ChangeDirectory("programma\\nowhere"));
  ASSERT_TRUE(starter.ChangeDirectory("PROGRAMMA\\REKENEN"));
  std::string error;
  // PrepareProgram copies the program's folder into the cache and moves into it, which the
  // working-folder check below confirms.
  ASSERT_TRUE(starter.PrepareProgram("rekenen.exe", nullptr, error)) << error;
  std::string folder = starter.CacheRoot() + "/programma/rekenen";
  EXPECT_EQ(std::filesystem::current_path().string(), folder);
  tProgramStarter programs("", starter.CacheFiles());
  std::optional<int> exit = programs.StartAndWait(tCommandLine("rekenen.exe eerste"));
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(ReadFile(folder + "/rekenen.log"), "Rekenmachine is gestart.\neerste\n");

  // What was copied is kept while the image is unchanged; only what is needed is copied.
  struct stat first;
  ASSERT_EQ(::stat((folder + "/rekenen").c_str(), &first), 0);
  tImageStarter again(tDiscFiles(Joliet()), "");
  ASSERT_TRUE(again.PrepareDocument("\\docs\\welkom.htm", nullptr, error)) << error;
  struct stat second;
  ASSERT_EQ(::stat((folder + "/rekenen").c_str(), &second), 0);
  // The same inode means the second starter kept the copied file rather than writing it again.
  EXPECT_EQ(first.st_ino, second.st_ino);
  EXPECT_TRUE(std::filesystem::exists(starter.CacheRoot() + "/docs/welkom.htm"));
  // _kd_data was never asked for, so it must not be in the cache.
  EXPECT_FALSE(std::filesystem::exists(starter.CacheRoot() + "/_kd_data"));
  // A web address is no file of the disc.
  EXPECT_TRUE(again.PrepareDocument("http://www.example.com/", nullptr, error));
  // Restores the working folder that preparing the program changed, so later tests run from where
  // they started.
  std::filesystem::current_path(before);
}

TEST_F(DiscImageTest, TheLauncherStartsTheItemFromTheCacheAndTheMenuAgainOnTheImage) {
  tTempDir cache;
  tScopedEnv home("XDG_CACHE_HOME", cache.Path().c_str());
  std::string before = std::filesystem::current_path().string();
  std::string image = *s_pFolder / "raw2.dat";
  tImageStarter starter(tDiscFiles(image), "");
  tProgramStarter programs("", starter.CacheFiles());
  tLauncher launcher(programs, nullptr, &starter);
  tLauncher::tRequest request;
  request.m_Directory = "programma\\rekenen";
  request.m_Name = "rekenen.exe";
  request.m_Back = "..";
  // The stand-in program notes its arguments: started as the menu, it tells how it was started.
  request.m_MenuCommand = "\\programma\\rekenen\\rekenen.exe main";
  EXPECT_EQ(launcher.Run(request), tLauncher::kDone);
  std::string log = starter.CacheRoot() + "/programma/rekenen/rekenen.log";
  // The program notes a start line and then each argument. This shows the menu was started again
  // with -C, the image and the page id.
  std::string wanted = "Rekenmachine is gestart.\n-C\n" + image + "\nmain\n";
  // Polls up to 100 times at 50 ms, five seconds in all, because the log may appear only after Run
  // returns.
  for (int wait = 0; wait < 100 && ReadFile(log) != wanted; ++wait) {
    ::usleep(50 * 1000);
  }
  EXPECT_EQ(ReadFile(log), wanted);
  std::filesystem::current_path(before);
}

// The bytes of a plain image at the directory record of the file or folder of that stored name.
size_t RecordOf(const std::string& image, const std::string& name) {
  // A directory record holds the name's length in byte 32 and the name from byte 33. The match is
  // found at the length byte, so 32 is subtracted. For "MAIN.BMP;1" the length byte searched for
  // is 10.
  std::string wanted = std::string(1, static_cast<char>(name.size())) + name;
  size_t at = image.find(wanted);
  return at == std::string::npos ? at : at - 32;
}

// ISO 9660 stores the value twice: little-endian in four bytes, then big-endian in the next four.
// Offset 2 of a record holds its extent sector, offset 10 its data length.
void PutLe32(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    image[at + i] = static_cast<char>(value >> (8 * i));
    image[at + 4 + (3 - i)] = static_cast<char>(value >> (8 * i));
  }
}

TEST_F(DiscImageTest, AProgramWhoseFolderCantBeCopiedOutIsToldOfAndLeavesNoHalfFile) {
  tTempDir run;
  tScopedEnv home("XDG_CACHE_HOME", (run / "cache").c_str());
  std::string before = std::filesystem::current_path().string();
  std::string image = ReadFile(Plain()).value_or("");
  size_t program = RecordOf(image, "REKENEN.;1");
  ASSERT_NE(program, std::string::npos);
  // The program claims more bytes than the image holds after it.
  PutLe32(image, program + 10, static_cast<uint32_t>(image.size()));
  WriteFile(run / "disc.iso", image);
  tImageStarter starter(tDiscFiles(run / "disc.iso"), "");
  std::string error;
  EXPECT_FALSE(starter.PrepareProgram("\\programm\\rekenen\\rekenen.exe", nullptr, error));
  EXPECT_EQ(error.rfind("Failed to copy \\programm\\rekenen\\rekenen.exe from the disc image " +
                            run / "disc.iso",
                        0),
            0u)
      << error;
  // Level 1 names are upper case, so the cache folder is PROGRAMM/REKENEN. It exists but must be
  // empty.
  std::string folder = starter.CacheRoot() + "/PROGRAMM/REKENEN";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a half-written file was left";
  std::filesystem::current_path(before);
}

TEST_F(DiscImageTest, DamagedImagesAreToldOfAndNeverBreakOutOfTheirFolder) {
  std::string plain = ReadFile(Plain()).value_or("");
  size_t main = RecordOf(plain, "MAIN.BMP;1");
  size_t data = RecordOf(plain, "_KD_DATA");
  size_t spellen = RecordOf(plain, "SPELLEN");
  size_t msi = RecordOf(plain, "KADERON.MSI;1");
  ASSERT_NE(main, std::string::npos);
  ASSERT_NE(data, std::string::npos);
  ASSERT_NE(spellen, std::string::npos);
  ASSERT_NE(msi, std::string::npos);
  // The primary volume descriptor starts at sector 16, byte 32768. Its root directory record is at
  // offset 156, and that record's extent starts 2 bytes in. Only the low 16 bits are read.
  uint32_t rootSector = static_cast<uint32_t>(static_cast<unsigned char>(plain[156 + 2 + 32768])) |
                        static_cast<uint32_t>(static_cast<unsigned char>(plain[156 + 3 + 32768]))
                            << 8;
  struct tCase {
    const char* m_What;
    std::function<void(std::string&)> m_Damage;
    int m_Exit;  // of the menu: 1 when the image can't be read at all
  };
  // Cutting the image and dropping the volume make it unreadable. Each other case damages a single
  // record, and the menu must still exit with 0.
  const tCase cases[] = {
      {"cut short", [](std::string& image) { image.resize(image.size() / 2); }, 1},
      {"no volume", [](std::string& image) { image.resize(17 * kIsoSector); }, 1},
      {"a file larger than the image",
       [main](std::string& image) { PutLe32(image, main + 10, 0x7FFFF000); }, 0},
      {"a folder outside the image",
       [data](std::string& image) { PutLe32(image, data + 2, 0x00FFFFFF); }, 0},
      {"a folder that is its own root",
       [spellen, rootSector](std::string& image) { PutLe32(image, spellen + 2, rootSector); }, 0},
      {"a name that climbs out",
       [msi](std::string& image) { image.replace(msi + 33, 13, "../../ETC/X;1"); }, 0},
      {"a name with a control character",
       [msi](std::string& image) { image.replace(msi + 33, 13, "KADER\x01N.MSI;1"); }, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_What);
    tTempDir run;
    std::string image = plain;
    c.m_Damage(image);
    WriteFile(run / "disc.iso", image);
    // A shorter script than the tour: it waits out the intro and clicks one list entry.
    WriteFile(run / "tour.script", "tick 200\nclick 500 212\ntick 20\nkey escape\n");
    tRun menu = RunProgram(KADERON_PATH, {"--headless", "-C", run / "disc.iso", "--settings",
                                          run / "s.reg", "--script", run / "tour.script"});
    EXPECT_EQ(menu.m_Exit, c.m_Exit) << menu.m_Err;
    if (c.m_Exit == 1) {
      EXPECT_NE(menu.m_Err.find(run / "disc.iso"), std::string::npos) << menu.m_Err;
      continue;
    }
    // The whole disc copied out stays below the folder it was copied to.
    tDiscFiles disc(run / "disc.iso");
    ASSERT_TRUE(disc.Image()) << disc.ImageError();
    std::string error;
    // The returned error is not checked; the test only looks at where extracted files land.
    tDiscExtractor(*disc.Image()).Extract(disc.Image()->Root(), run / "out/copy", error);
    // Only the four expected names may appear at the top of the run folder.
    for (const auto& entry : std::filesystem::directory_iterator(run.Path())) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "disc.iso" || name == "tour.script" || name == "s.reg" || name == "out")
          << name;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run / "out")) {
      std::string name = entry.path().filename().string();
      // No extracted name may contain a slash or the 0x01 control character.
      EXPECT_EQ(name.find_first_of("/\x01"), std::string::npos);
      EXPECT_EQ(name.find(".part-"), std::string::npos) << "a half-written file was left";
    }
  }
}

}  // namespace
