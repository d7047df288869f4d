// "kdtool site": the site of the demo disc holds the menu's own pictures, videos a browser can
// play with their sound, and only files of its own; OUT, DISC and --files are checked first.
// What a browser makes of the site is tested in tests/browser.

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/DiscImageFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// One demo disc and its site for every test here.
class KdtoolSiteTest : public testing::Test {
 protected:
  // Runs once for the whole suite: the demo disc is written first, then its site, so every test
  // reads the same two results. A failure here doesn't stop the suite; each test asserts the exit
  // it relies on.
  static void SetUpTestSuite() {
    // The folder is on the heap so it outlasts each test; it is removed only in TearDownTestSuite.
    s_pFolder = new tTempDir;
    s_Demo = RunKdtool({"demo", Disc()});
    s_Site = RunKdtool({"site", Disc(), Site()});
  }
  static void TearDownTestSuite() {
    // Deleting the folder removes the disc and the site with it; the pointer stays null until the
    // next SetUpTestSuite.
    delete s_pFolder;
    s_pFolder = nullptr;
  }
  // Both paths are built from the shared folder, so they only name something between
  // SetUpTestSuite and TearDownTestSuite.
  static std::string Disc() { return *s_pFolder / "demo"; }
  static std::string Site() { return *s_pFolder / "site"; }

  static tTempDir* s_pFolder;
  static tRun s_Demo;
  static tRun s_Site;
};

tTempDir* KdtoolSiteTest::s_pFolder = nullptr;
tRun KdtoolSiteTest::s_Demo;
tRun KdtoolSiteTest::s_Site;

// The codecs of a media file's streams, in order.
std::vector<std::string> Codecs(const std::string& path) {
  // The context starts null so that avformat_open_input allocates it; a file that can't be opened
  // yields an empty list, which fails any comparison with the expected codecs.
  AVFormatContext* context = nullptr;
  std::vector<std::string> codecs;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) != 0) {
    return codecs;
  }
  // Probing the streams fills in their codec ids; if probing fails the list stays empty, but the
  // input is still closed below.
  if (avformat_find_stream_info(context, nullptr) >= 0) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
      codecs.push_back(avcodec_get_name(context->streams[i]->codecpar->codec_id));
    }
  }
  avformat_close_input(&context);
  return codecs;
}

// Counts every entry below the folder, files and folders alike, at any depth, but not the folder
// itself: a folder holding only keep.txt gives 1.
size_t FilesBelowCount(const std::string& folder) {
  return static_cast<size_t>(
      std::distance(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()));
}

TEST_F(KdtoolSiteTest, TellsWhereTheSiteIsAndWhatItHolds) {
  ASSERT_EQ(s_Demo.m_Exit, 0) << s_Demo.m_Err;
  ASSERT_EQ(s_Site.m_Exit, 0) << s_Site.m_Err;
  // The whole line is pinned, counts included, so a change in what the demo disc holds shows up
  // here.
  EXPECT_EQ(s_Site.m_Out, "kdtool: the site is in " + Site() +
                              " (open index.html): 5 pages, 35 items, 3 videos\n");
  // One file of each kind the site holds: pages, a menu picture, the tune, and a video with its
  // picture.
  for (const char* file :
       {"index.html", "page-001-main.html", "page-002-spellen.html", "pictures/start.png",
        "sound/tune.wav", "videos/intro.webm", "videos/intro.png"}) {
    EXPECT_TRUE(fs::is_regular_file(Site() + "/" + file)) << file;
  }
}

TEST_F(KdtoolSiteTest, PagePicturesAreWhatTheHeadlessMenuDraws) {
  ASSERT_EQ(s_Site.m_Exit, 0) << s_Site.m_Err;
  tTempDir run;
  // The page at rest: its video over (cut short beside the window), two ticks on.
  WriteFile(run / "script",
            "tick\nwait 86400000\npress -1 -1\nrelease -1 -1\ntick 2\n"
            "screenshot " +
                run / "menu.png\n");
  struct tCase {
    const char* m_Page;
    const char* m_Png;
  };
  // An empty page id stands for the menu's start page, whose picture is start.png; the other ids
  // are passed to the menu as its last word.
  const tCase kCases[] = {
      {"spellen", "page-002.png"}, {"videos", "page-004.png"}, {"", "start.png"}};
  for (const tCase& page : kCases) {
    SCOPED_TRACE(page.m_Png);
    std::vector<std::string> words = {"--headless", "--no-audio", "-C",
                                      Disc(),       "--script",   run / "script"};
    if (*page.m_Page != '\0') {
      words.push_back(page.m_Page);
    }
    // The menu program runs headless and silent on the same disc folder the site was made from.
    ASSERT_EQ(RunProgram(KADERON_PATH, words).m_Exit, 0);
    std::optional<tRgbImage> menu = ReadPng(run / "menu.png");
    std::optional<tRgbImage> site = ReadPng(Site() + "/pictures/" + page.m_Png);
    ASSERT_TRUE(menu && site);
    EXPECT_EQ(site->m_Width, 800);
    EXPECT_EQ(site->m_Height, 600);
    // The pixels must match exactly, not within a tolerance; EXPECT_TRUE keeps a failure from
    // printing both images.
    EXPECT_TRUE(menu->m_Pixels == site->m_Pixels);
  }
}

TEST_F(KdtoolSiteTest, VideosAreVp9WithTheirSoundInOpus) {
  ASSERT_EQ(s_Site.m_Exit, 0) << s_Site.m_Err;
  // A set of names, so the count below is of distinct files and matches the 3 videos in the
  // summary line.
  std::set<std::string> webms;
  for (const fs::directory_entry& entry : fs::directory_iterator(Site() + "/videos")) {
    if (entry.path().extension() == ".webm") {
      webms.insert(entry.path().filename().string());
      // Video stream first, then the sound; any other order or codec fails.
      EXPECT_EQ(Codecs(entry.path().string()), (std::vector<std::string>{"vp9", "opus"}))
          << entry.path();
    }
  }
  EXPECT_EQ(webms.size(), 3u);
}

TEST_F(KdtoolSiteTest, RefusesWhatItCantWriteIntoAndLeavesItAsItWas) {
  // A non-empty folder, a plain file, and a folder whose pictures entry is a link to another
  // folder holding one file.
  tTempDir folder;
  WriteFile(folder / "full/keep.txt", "kept");
  WriteFile(folder / "file", "a file");
  WriteFile(folder / "elsewhere/keep.txt", "kept");
  fs::create_directories(folder / "linked");
  fs::create_directory_symlink(folder / "elsewhere", folder / "linked/pictures");
  struct tCase {
    std::vector<std::string> m_Arguments;
    const char* m_Message;
  };
  const tCase kCases[] = {
      {{"site", Disc(), folder / "full"}, "is not empty; --force writes the site into it"},
      {{"site", Disc(), folder / "file"}, "is no folder"},
      {{"site", folder / "missing", folder / "new"}, "is no disc folder"},
      {{"site", Disc(), folder / "new", "--files", "javascript:alert(1)"},
       "--files wants an http, https or file address"},
      // A link in the site's folder would lead its pictures out of it.
      {{"site", Disc(), folder / "linked", "--force"}, "pictures is a symbolic link"},
  };
  // Each refused run exits 1, names its reason on standard error and prints nothing on standard
  // output.
  for (const tCase& refused : kCases) {
    SCOPED_TRACE(refused.m_Message);
    tRun run = RunKdtool(refused.m_Arguments);
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_NE(run.m_Err.find(refused.m_Message), std::string::npos) << run.m_Err;
    EXPECT_EQ(run.m_Out, "");
  }
  // Nothing was written by any refused run: the full folder keeps only its file, the new folder
  // wasn't made, and the linked-to folder still holds its single entry.
  EXPECT_EQ(ReadFile(folder / "full/keep.txt"), "kept");
  EXPECT_FALSE(fs::exists(folder / "full/index.html"));
  EXPECT_FALSE(fs::exists(folder / "new"));
  EXPECT_EQ(FilesBelowCount(folder / "elsewhere"), 1u);

  // With --force the non-empty folder is written into, the file already there is kept, and --quiet
  // leaves standard error empty.
  tRun forced = RunKdtool({"site", Disc(), folder / "full", "--force", "--quiet"});
  EXPECT_EQ(forced.m_Exit, 0) << forced.m_Err;
  EXPECT_EQ(forced.m_Err, "");
  EXPECT_EQ(ReadFile(folder / "full/keep.txt"), "kept");
  EXPECT_TRUE(fs::is_regular_file(folder / "full/index.html"));
}

TEST_F(KdtoolSiteTest, AnImageGivesTheSiteOfItsFolderUnderItsVolumeId) {
  ASSERT_EQ(s_Site.m_Exit, 0) << s_Site.m_Err;
  tTempDir work;
  ASSERT_TRUE(MakeIsoImage(Disc(), work / "demo.iso", true));
  // Both sites get the same --files address, so only the disc's name can set their pages apart.
  const std::string kFiles = "https://example.org/disc/";
  ASSERT_EQ(RunKdtool({"site", Disc(), work / "from-folder", "--quiet", "--files", kFiles}).m_Exit,
            0);
  tRun image =
      RunKdtool({"site", work / "demo.iso", work / "from-image", "--quiet", "--files", kFiles});
  ASSERT_EQ(image.m_Exit, 0) << image.m_Err;
  // The disc's name, wherever it stands as a text of its own (the title, the heading, a link).
  auto named = [](std::string text, const std::string& name) {
    // Only the name directly followed by '<' is replaced, so the name as a text before a tag
    // changes but not inside other words or paths: "<h1>demo</h1>" becomes "<h1>DISC</h1>". The
    // search resumes at the replacement, which is no longer the name.
    for (size_t at = text.find(name + "<"); at != std::string::npos;
         at = text.find(name + "<", at)) {
      text.replace(at, name.size(), "DISC");
    }
    return text;
  };
  // Counts the compared files so the test can't pass on an empty or nearly empty site.
  size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(work / "from-folder")) {
    std::string relative = fs::relative(entry.path(), work / "from-folder").string();
    // The video files carry a muxer's id of their own; their pictures and pages are compared.
    if (!entry.is_regular_file() || relative.ends_with(".webm")) {
      continue;
    }
    SCOPED_TRACE(relative);
    std::optional<std::string> fromFolder = ReadFile(entry.path());
    std::optional<std::string> fromImage = ReadFile(work / ("from-image/" + relative));
    ASSERT_TRUE(fromFolder && fromImage);
    // Pages must carry the image's volume id where the folder's pages carry the folder's name, and
    // match everywhere else.
    if (relative.ends_with(".html")) {
      EXPECT_NE(fromImage->find("KADERON_DEMO"), std::string::npos);
      EXPECT_EQ(named(*fromImage, "KADERON_DEMO"), named(*fromFolder, "demo"));
    } else {
      // Other files must be byte-equal; EXPECT_TRUE keeps a failure from printing binary content.
      EXPECT_TRUE(*fromImage == *fromFolder);
    }
    ++compared;
  }
  EXPECT_GT(compared, 10u);
}

}  // namespace
