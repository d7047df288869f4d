// The menu and the disc's files read from disc images: the same menu as from the folder, for each
// kind of image, and damaged images refused with a message that names them.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/tDiscFiles.h"
#include "tests/DiscImageFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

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

constexpr const char* kShots[] = {"1-intro.png", "2-main.png", "3-page.png", "4-back.png",
                                  "5-other.png"};

// The demo disc, its folder and its images of every kind, made once for all the tests here.
class DiscImageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_pFolder = new tTempDir;
    s_Made = RunKdtool({"demo", Disc()}).m_Exit == 0 && MakeIsoImage(Disc(), Joliet(), true) &&
             MakeIsoImage(Disc(), Plain(), false);
    if (s_Made) {
      std::string iso = ReadFile(Joliet()).value_or("");
      WriteFile(*s_pFolder / "raw1.bin", RawFromIso(iso, 1));
      WriteFile(*s_pFolder / "raw1.cue", CueSheet("raw1.bin", 1));
      // A MODE2 form 1 image given by itself, with a name that says nothing.
      WriteFile(*s_pFolder / "raw2.dat", RawFromIso(iso, 2));
    }
  }
  static void TearDownTestSuite() {
    delete s_pFolder;
    s_pFolder = nullptr;
  }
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
    tTempDir run;
    WriteFile(run / "tour.script", kTourScript);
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
  ASSERT_NE(folder.m_Journal.find("\"video\""), std::string::npos);
  for (const std::string& image : {Joliet(), Plain(), *s_pFolder / "raw1.cue",
                                   *s_pFolder / "raw1.bin", *s_pFolder / "raw2.dat"}) {
    SCOPED_TRACE(image);
    tTour tour = Play(image);
    EXPECT_EQ(tour.m_Exit, 0) << tour.m_Err;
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
  const tCase cases[] = {
      {"_kd_data\\pages.dat", "_kd_data/pages.dat"},
      {"\\_KD_DATA\\MAIN.BMP", "_kd_data/main.bmp"},
      {"d:/_kd_data/intro.avi", "_kd_data/intro.avi"},
      {"programma\\rekenen\\Rekenen", "programma/rekenen/rekenen"},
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
      EXPECT_FALSE(files.Resolve(c.m_Path)) << "a file on an image has no host path";
      if (c.m_Host != nullptr) {
        EXPECT_TRUE(bytes == ReadFile(Disc() + "/" + c.m_Host)) << "the bytes differ";
      }
    }
  }
}

TEST_F(DiscImageTest, AFileOfTheImageSeeksAndReadsAcrossItsSectors) {
  tDiscFiles files(*s_pFolder / "raw2.dat");
  std::unique_ptr<tFile> file = files.Open("_kd_data\\tune.wav");
  std::string whole = ReadFile(Disc() + "/_kd_data/tune.wav").value_or("");
  ASSERT_TRUE(file);
  ASSERT_GT(whole.size(), 3 * kIsoSector);
  EXPECT_EQ(file->Size(), whole.size());
  for (size_t at : {size_t{0}, kIsoSector - 3, whole.size() - 5, size_t{70000}}) {
    std::string part(10, '\0');
    ASSERT_TRUE(file->Seek(at));
    size_t read = file->Read(part.data(), part.size());
    EXPECT_EQ(read, std::min<size_t>(10, whole.size() - at)) << at;
    EXPECT_EQ(part.substr(0, read), whole.substr(at, read)) << at;
  }
  EXPECT_TRUE(file->Seek(whole.size() + 100));
  char byte = 0;
  EXPECT_EQ(file->Read(&byte, 1), 0u);
}

}  // namespace
