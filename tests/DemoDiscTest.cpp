// The demo disc: "kdtool demo" writes a whole disc that the menu's own readers take without a
// word, laid out for the screen, and the same bytes every time. Also the writers it is made
// with: bitmap, waveform and AVI files.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"
#include "media/tAviFile.h"
#include "media/tWaveFile.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tFile.h"
#include "render/tDib.h"
#include "render/tDibStrip.h"
#include "render/tSurface.h"
#include "tests/AviFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"
#include "tools/demodisc/tAviWriter.h"
#include "tools/demodisc/tBmpWriter.h"
#include "tools/demodisc/tWaveWriter.h"

namespace {

// The menu's screen size in pixels. Each picture's position plus its width, or plus one frame's
// height, must stay within it, and the background must match it exactly.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// Sample rate every sound on the disc must have. It is compared with the waveform header's
// samples-per-second field.
constexpr uint32_t kDiscRate = 22050;

// A picture of the menu's screen: where the menu puts it and how many frames it holds.
struct tScreenPicture {
  // Path as the menu asks for it, with backslashes and its own letter case. The headless platform
  // maps it onto the disc folder, so the two differently cased folder names must both resolve.
  const char* m_Path;
  tPoint m_Position;
  // Number of frames stacked top to bottom in one bitmap, so a frame's height is the bitmap's
  // height divided by this. It is 1 for a single picture.
  int32_t m_Frames;
};

// Positions are the top-left corners where the menu draws. For example, but_exit at x 729 leaves
// it 71 columns before the 800-pixel edge, so its width may be at most 71.
const tScreenPicture kScreenPictures[] = {
    {"_kd_data\\main.bmp", {0, 0}, 1},         {"_kd_data\\but_back.bmp", {107, 168}, 4},
    {"_kd_data\\but_inst.bmp", {267, 168}, 4}, {"_kd_data\\but_strt.bmp", {347, 168}, 4},
    {"_kd_data\\but_snd.bmp", {650, 168}, 4},  {"_kd_data\\but_exit.bmp", {729, 168}, 4},
    {"_kd_data\\orvel.bmp", {691, 511}, 4},    {"_kd_data\\anim_03.bmp", {672, 458}, 4},
    {"_kd_data\\anim_04.bmp", {732, 442}, 4},  {"_kd_data\\matrix_1.bmp", {1, 159}, 4},
    {"_kd_data\\matrix_2.bmp", {1, 590}, 4},   {"_kd_data\\kd_anim.bmp", {1, 60}, 15},
    {"_KD_Data\\pijl_up.bmp", {508, 173}, 4},  {"_KD_Data\\pijl_dwn.bmp", {552, 173}, 4},
};

// The menu's own sounds, and how long each may sensibly last.
struct tDiscSound {
  const char* m_Path;
  // Inclusive bounds in seconds, checked against the data size divided by the average bytes per
  // second.
  double m_MinSeconds;
  double m_MaxSeconds;
};

const tDiscSound kDiscSounds[] = {
    {"_kd_data\\click.wav", 0.005, 0.2}, {"_kd_data\\link.wav", 0.1, 1.5},
    {"_kd_data\\tune.wav", 2.0, 15.0},   {"_kd_data\\badpass.wav", 0.1, 2.0},
    {"_KD_Data\\extro.wav", 0.3, 4.0},   {"_kd_data\\intro.wav", 2.0, 10.0},
};

// Options for a headless platform that reads its files from the folder at root. Every other option
// keeps its default.
tHeadlessPlatform::tOptions DiscAt(const std::string& root) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = root;
  return options;
}

// The regular files below a folder, by their path within it, with their bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  // Keyed by path relative to the folder, so two discs written to different folders compare entry
  // by entry. A file that can't be read gets a marker text instead of ending the walk.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      std::string path = std::filesystem::relative(entry.path(), folder).string();
      files[path] = ReadFile(entry.path().string()).value_or("<unreadable>");
    }
  }
  return files;
}

// True only for an existing regular file whose owner execute bit is set. A missing path gives
// false rather than an error.
bool IsExecutable(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         (status.st_mode & S_IXUSR) != 0;
}

// Runs a program with its arguments in a folder; its exit status, -1 when it did not end by
// itself.
int RunProgram(const std::string& path, const std::vector<std::string>& arguments,
               const std::string& folder) {
  // argv[0] is the program path itself. The pointers taken from words stay valid because words is
  // not changed after the loop, and execv needs the closing null pointer.
  std::vector<std::string> words = {path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  // The child changes into folder before exec, so anything the program writes by relative name
  // lands there. If chdir or execv fails, _exit(127) ends the child without running the parent's
  // cleanup.
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) == 0) {
      ::execv(argv[0], argv.data());
    }
    ::_exit(127);
  }
  int status = 0;
  // A failed fork (child -1), a failed wait or an end by signal all give -1. Otherwise the result
  // is the exit code, 0 to 255.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return -1;
}

// The largest of the three channels, 0 to 255, used as a rough lightness: pure blue at 255 counts
// as bright, black as 0.
int32_t Brightness(tColorRef color) {
  return std::max({RedOf(color), GreenOf(color), BlueOf(color)});
}

// One frame of a strip as bytes of pixel indexes, rows top first.
std::string FrameIndexes(const tDib& dib, int32_t frame, int32_t frames) {
  // Frames are equal bands of the strip's height. With 60 rows and 4 frames, frame 2 takes rows 30
  // to 44. Each index becomes one char, so frames compare as strings.
  int32_t height = dib.GetHeight() / frames;
  std::string bytes;
  for (int32_t y = frame * height; y < (frame + 1) * height; ++y) {
    for (int32_t x = 0; x < dib.GetWidth(); ++x) {
      bytes += static_cast<char>(dib.PixelIndex(x, y));
    }
  }
  return bytes;
}

// The samples of a 16-bit mono waveform.
std::vector<int16_t> Samples16(const tWaveFile& wave) {
  // Bytes are read as little-endian pairs: 0x34 then 0x12 give 0x1234, and 0xFF, 0xFF give -1. An
  // odd trailing byte is dropped by the halving.
  std::vector<int16_t> samples(wave.Samples().size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(wave.Samples()[2 * i] | (wave.Samples()[2 * i + 1] << 8));
  }
  return samples;
}

class DemoDiscTest : public testing::Test {
 protected:
  // Writes one disc for the whole suite, before any test runs. Each test reads it through its own
  // platform. The run's result is only checked in SetUp, so a failed write fails every test with
  // the tool's error text.
  static void SetUpTestSuite() {
    s_pFolder = new tTempDir;
    s_Run = RunKdtool({"demo", Root()});
  }
  // Deleting the temporary folder also removes the disc written below it.
  static void TearDownTestSuite() {
    delete s_pFolder;
    s_pFolder = nullptr;
  }
  // Path of "disc" inside the suite's temporary folder; the tool is given this path to write the
  // disc into.
  static std::string Root() { return *s_pFolder / "disc"; }

  void SetUp() override {
    // FreePages runs before and after each test, so catalogue pages loaded into the global g_Pages
    // by one test never carry into the next.
    ASSERT_EQ(s_Run.m_Exit, 0) << s_Run.m_Err;
    FreePages();
  }
  void TearDown() override { FreePages(); }

  // Built anew for each test from the shared disc folder, so the message boxes recorded by one
  // test don't show up in another.
  tHeadlessPlatform m_Platform{DiscAt(Root())};

  static tTempDir* s_pFolder;
  static tRun s_Run;
};

tTempDir* DemoDiscTest::s_pFolder = nullptr;
tRun DemoDiscTest::s_Run;

TEST_F(DemoDiscTest, IsWrittenWithoutAWordAndHoldsNoPlainCatalogue) {
  // A successful run prints nothing at all, on either stream.
  EXPECT_EQ(s_Run.m_Out, "");
  EXPECT_EQ(s_Run.m_Err, "");
  // A plain twin beside the stored catalogue would be read in its place, with a reminder.
  EXPECT_TRUE(m_Platform.Files().CanOpen("_kd_data\\pages.dat"));
  EXPECT_FALSE(m_Platform.Files().CanOpen("_kd_data\\pages.txt"));
}

TEST_F(DemoDiscTest, EveryScreenPictureLoadsAndItsFramesFitTheirPlaceAndDiffer) {
  for (const tScreenPicture& picture : kScreenPictures) {
    SCOPED_TRACE(picture.m_Path);
    tDibStrip strip;
    // An ASSERT ends the whole test at the first picture that fails to load, and the trace names
    // that picture.
    ASSERT_TRUE(strip.LoadStrip(m_Platform, picture.m_Path, picture.m_Frames));
    ASSERT_GT(strip.GetWidth(), 0);
    // A height not divisible by the frame count would leave rows that belong to no frame.
    EXPECT_EQ(strip.GetHeight() % picture.m_Frames, 0);
    int32_t frameHeight = strip.GetHeight() / picture.m_Frames;
    EXPECT_GT(frameHeight, 0);
    // The whole frame must fit on the 800 by 600 screen, not just its corner.
    EXPECT_LE(picture.m_Position.x + strip.GetWidth(), kScreenWidth);
    EXPECT_LE(picture.m_Position.y + frameHeight, kScreenHeight);
    // Every state of a button, and every step of an animation, shows as a picture of its own.
    std::set<std::string> frames;
    for (int32_t frame = 0; frame < picture.m_Frames; ++frame) {
      frames.insert(FrameIndexes(strip, frame, picture.m_Frames));
    }
    // Duplicate frames collapse in the set. Fewer distinct frames than m_Frames therefore means
    // two states look the same.
    EXPECT_EQ(frames.size(), static_cast<size_t>(picture.m_Frames));
  }
  // Loading reports problems through message boxes, so none may have been raised by any of the
  // loads above.
  EXPECT_TRUE(m_Platform.MessageBoxes().empty());
}

TEST_F(DemoDiscTest, TheBackgroundFillsTheScreenAndIsNoStrip) {
  tDib background;
  ASSERT_TRUE(background.Load(m_Platform, "_kd_data\\main.bmp"));
  // Loaded as a single picture rather than a strip, so its full height must equal the screen's.
  EXPECT_EQ(background.GetWidth(), kScreenWidth);
  EXPECT_EQ(background.GetHeight(), kScreenHeight);
}

TEST_F(DemoDiscTest, ButtonsAndArrowsDoNotOverlap) {
  std::vector<std::pair<const char*, tRect>> areas;
  for (const tScreenPicture& picture : kScreenPictures) {
    std::string path = picture.m_Path;
    // Only buttons ("but_") and arrows ("pijl_") are compared; every other picture is skipped.
    if (path.find("but_") == std::string::npos && path.find("pijl_") == std::string::npos) {
      continue;
    }
    tDibStrip strip;
    ASSERT_TRUE(strip.LoadStrip(m_Platform, path, picture.m_Frames)) << path;
    // Each area is one frame: from the position to the position plus the width and the frame
    // height. Only one frame shows at a time, so only one frame's height is used.
    areas.push_back(
        {picture.m_Path,
         {picture.m_Position.x, picture.m_Position.y, picture.m_Position.x + strip.GetWidth(),
          picture.m_Position.y + strip.GetHeight() / picture.m_Frames}});
  }
  // Each pair is checked once because j starts after i. Seven areas give 21 checks, and a failure
  // names both pictures.
  for (size_t i = 0; i < areas.size(); ++i) {
    for (size_t j = i + 1; j < areas.size(); ++j) {
      EXPECT_TRUE(Intersect(areas[i].second, areas[j].second).IsEmpty())
          << areas[i].first << " and " << areas[j].first;
    }
  }
}

TEST_F(DemoDiscTest, EveryPictureOnTheDiscCarriesTheBackgroundsPalette) {
  tDib background;
  ASSERT_TRUE(background.Load(m_Platform, "_kd_data\\main.bmp"));
  // A full table of 256 entries is required, so the comparison of 256 entries below stays in
  // range.
  ASSERT_EQ(background.ColorCount(), 256u);
  const tRgbQuad* palette = background.ColorTable();
  // Only red, green and blue are compared; the fourth, reserved byte of each entry is ignored.
  auto same = [](const tRgbQuad& a, const tRgbQuad& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  size_t pictures = 0;
  // Walks every file of the disc folder, so pictures named only by the catalogue are checked too,
  // not just the fixed list.
  for (const auto& [path, bytes] : FilesBelow(Root())) {
    if (path.size() < 4 || path.substr(path.size() - 4) != ".bmp") {
      continue;
    }
    SCOPED_TRACE(path);
    ++pictures;
    tDib dib;
    ASSERT_TRUE(dib.Load(m_Platform, path));
    EXPECT_EQ(dib.ColorCount(), 256u);
    EXPECT_TRUE(std::equal(palette, palette + 256, dib.ColorTable(), same));
  }
  // Finding more bitmaps than the fixed list shows the walk reached pictures beyond the menu's
  // own.
  EXPECT_GT(pictures, std::size(kScreenPictures));
  EXPECT_TRUE(m_Platform.MessageBoxes().empty());
}

TEST_F(DemoDiscTest, TextAreasReadWellOnTheBackground) {
  // The info text is white: its area is dark. The list's names are dark grey, dark blue and
  // light blue: its area is light.
  struct tArea {
    const char* m_Name;
    tRect m_Rect;
    bool m_Dark;
  };
  // Rectangles are left, top, right, bottom. The loops stop before right and bottom, so the info
  // area is 305 by 72 pixels.
  const tArea kAreas[] = {{"info text", {115, 502, 420, 574}, true},
                          {"item list", {432, 200, 645, 589}, false}};
  tDib background;
  ASSERT_TRUE(background.Load(m_Platform, "_kd_data\\main.bmp"));
  for (const tArea& area : kAreas) {
    SCOPED_TRACE(area.m_Name);
    // The start values are the opposite extremes, so the first pixel sets both.
    int32_t darkest = 255, brightest = 0;
    for (int32_t y = area.m_Rect.top; y < area.m_Rect.bottom; ++y) {
      for (int32_t x = area.m_Rect.left; x < area.m_Rect.right; ++x) {
        int32_t brightness = Brightness(background.GetPixelColor(x, y));
        darkest = std::min(darkest, brightness);
        brightest = std::max(brightest, brightness);
      }
    }
    if (area.m_Dark) {
      // A dark area may have no pixel brighter than 60 on its brightest channel. In a light area
      // every pixel must reach at least 190 on its brightest channel.
      EXPECT_LE(brightest, 60);
    } else {
      EXPECT_GE(darkest, 190);
    }
  }
}

TEST_F(DemoDiscTest, EverySoundLoadsAsTheMenuLoadsIt) {
  for (const tDiscSound& sound : kDiscSounds) {
    SCOPED_TRACE(sound.m_Path);
    // Opened through the platform's file layer and read with the menu's own reader, so a name the
    // platform can't map fails here as it would in the menu.
    std::unique_ptr<tFile> file = m_Platform.Files().Open(sound.m_Path);
    ASSERT_TRUE(file);
    tWaveFile wave;
    ASSERT_EQ(wave.Read(*file), tWaveFile::tResult::kOk);
    const tPcmFormat& format = wave.Format();
    EXPECT_EQ(format.m_Channels, 1);
    EXPECT_EQ(format.m_SamplesPerSec, kDiscRate);
    EXPECT_EQ(format.m_BitsPerSample, 16);
    // Data bytes divided by bytes per second: 44100 bytes at 22050 Hz, mono, 16-bit (44100 bytes
    // per second) is 1.0 second.
    double seconds = static_cast<double>(wave.Samples().size()) / format.m_AvgBytesPerSec;
    EXPECT_GE(seconds, sound.m_MinSeconds);
    EXPECT_LE(seconds, sound.m_MaxSeconds);
    // Heard, but not cut off at full scale.
    std::vector<int16_t> samples = Samples16(wave);
    int32_t loudest = 0;
    for (int16_t sample : samples) {
      // Widening to int32 before abs keeps -32768 from overflowing. Its magnitude of 32768 then
      // fails the check below, as a sample of 32767 does.
      loudest = std::max(loudest, std::abs(static_cast<int32_t>(sample)));
    }
    EXPECT_GT(loudest, 8000);
    EXPECT_LT(loudest, 32767);
  }
}

TEST_F(DemoDiscTest, TheTuneJoinsUpWithoutAClick) {
  std::unique_ptr<tFile> file = m_Platform.Files().Open("_kd_data\\tune.wav");
  ASSERT_TRUE(file);
  tWaveFile wave;
  ASSERT_EQ(wave.Read(*file), tWaveFile::tResult::kOk);
  std::vector<int16_t> samples = Samples16(wave);
  ASSERT_GT(samples.size(), 2u);
  // The largest jump between neighbouring samples, used as the scale the seam is judged by.
  int32_t largestStep = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // Both samples are promoted to int before subtracting, so even 32767 minus -32768 fits.
    largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  }
  // Played round, the step from the last sample to the first is no jump: the tune starts and
  // ends in silence (every note has died away before the end), so the seam is small beside
  // the steps within the tune.
  constexpr int32_t kSilence = 16;  // -66 dB
  EXPECT_LE(std::abs(samples.front()), kSilence);
  EXPECT_LE(std::abs(samples.back()), kSilence);
  // With a largest step of 6400, the seam may differ by at most 100. Integer division rounds the
  // allowance down.
  EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep / 64);
}

TEST_F(DemoDiscTest, TheIntroVideoFillsItsAreaAndItsSoundTrackLastsAsLong) {
  // Resolve gives the host path, because the AVI reader opens the file by path rather than through
  // tFile.
  std::optional<std::string> path = m_Platform.Files().Resolve("_kd_data\\intro.avi");
  ASSERT_TRUE(path);
  tAviFile avi;
  ASSERT_TRUE(avi.Open(*path)) << avi.ErrorText();
  EXPECT_EQ(avi.Width(), 426);
  EXPECT_EQ(avi.Height(), 240);
  // Frame count divided by frames per second: 150 frames at 25 per second give 6 seconds.
  double seconds = avi.FrameCount() / avi.FrameRate();
  EXPECT_GE(seconds, 2.0);
  EXPECT_LE(seconds, 10.0);

  tSurface first, last;
  ASSERT_TRUE(avi.ReadFrame(0, first));
  ASSERT_TRUE(avi.ReadFrame(avi.FrameCount() - 1, last));
  // The first and last frames are compared as whole arrays of 426 by 240 pixels, so the video must
  // change over its length.
  EXPECT_NE(std::vector<uint32_t>(first.Pixels(), first.Pixels() + 426 * 240),
            std::vector<uint32_t>(last.Pixels(), last.Pixels() + 426 * 240));
  // The picture reaches the last of its 426 columns: the rightmost pixels are the picture's,
  // as the column beside them shows.
  for (int32_t y = 0; y < 240; y += 4) {
    ASSERT_PRED2(IsNearColour, last.Pixels()[y * 426 + 425], last.Pixels()[y * 426 + 423])
        << "row " << y;
  }

  std::unique_ptr<tFile> sound = m_Platform.Files().Open("_kd_data\\intro.wav");
  ASSERT_TRUE(sound);
  tWaveFile wave;
  ASSERT_EQ(wave.Read(*sound), tWaveFile::tResult::kOk);
  // The same bytes-per-second rule as for the other sounds. The sound must last within half a
  // second of the video's length.
  double soundSeconds = static_cast<double>(wave.Samples().size()) / wave.Format().m_AvgBytesPerSec;
  EXPECT_NEAR(soundSeconds, seconds, 0.5);
}

TEST_F(DemoDiscTest, TheCatalogueHasTheRequiredPagesAndEveryKindOfItem) {
  // LoadPages fills the global g_Pages that FindPage and the loops below search.
  ASSERT_TRUE(LoadPages(m_Platform, "_kd_data\\pages.dat"));
  EXPECT_TRUE(m_Platform.MessageBoxes().empty());
  tPage* main = FindPage("main");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->m_Image, "");

  bool longPage = false, oneItemPage = false, pageVideo = false, protectedItem = false;
  std::set<std::string> kinds;
  for (const std::unique_ptr<tPage>& page : g_Pages) {
    // The flags are ORed over all pages, so one page of more than 16 items is enough.
    longPage |= page->m_Items.size() > 16;
    oneItemPage |= page->m_Items.size() == 1;
    pageVideo |= !page->m_IntroAvi.empty();
    for (const std::unique_ptr<tPageItem>& item : page->m_Items) {
      const std::string& password = item->m_Password;
      // A protected item's password holds a colon with text before the first colon and after the
      // last. "a:b" qualifies; ":b" and "a:" don't.
      size_t first = password.find(':'), last = password.rfind(':');
      protectedItem |= first != std::string::npos && first > 0 && last + 1 < password.size();
      for (const std::string& path : {item->m_Run, item->m_Install}) {
        // The menu tells kinds apart by the last characters of the name, lower case only.
        for (const char* ending : {".exe", "htm", "html", ".xls", ".pdf", ".msi", ".avi", ".scm"}) {
          std::string end = ending;
          if (path.size() >= end.size() && path.substr(path.size() - end.size()) == end) {
            kinds.insert(end == "html" ? "htm" : end);
          }
        }
        if (path.rfind("http://", 0) == 0) {
          kinds.insert("web address");
        }
      }
    }
  }
  EXPECT_TRUE(longPage);
  EXPECT_TRUE(oneItemPage);
  EXPECT_TRUE(pageVideo);
  EXPECT_TRUE(protectedItem);
  // Exact equality: every kind must be present and no other may appear.
  EXPECT_EQ(kinds, (std::set<std::string>{".exe", "htm", ".xls", ".pdf", ".msi", ".avi", ".scm",
                                          "web address"}));
}

TEST_F(DemoDiscTest, EveryFileAndPageTheCatalogueNamesIsThere) {
  ASSERT_TRUE(LoadPages(m_Platform, "_kd_data\\pages.dat"));
  // A program is on the disc as its native stand-in, without the ".exe".
  auto expectFile = [this](std::string path) {
    // "racer.exe" is looked for as "racer". A name of four characters or fewer is left as it is.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".exe") {
      path.resize(path.size() - 4);
    }
    // An empty name means the field is unused, and web addresses are not files, so both are
    // skipped.
    if (!path.empty() && path.rfind("http://", 0) != 0) {
      EXPECT_TRUE(m_Platform.Files().Resolve(path)) << path;
    }
  };
  auto expectPage = [](const std::string& id) {
    if (!id.empty()) {
      EXPECT_NE(FindPage(id), nullptr) << id;
    }
  };
  // largest holds the limits, width in x and height in y, both inclusive.
  auto expectPicture = [this](const std::string& path, tPoint largest) {
    if (path.empty()) {
      return;
    }
    tDib picture;
    ASSERT_TRUE(picture.Load(m_Platform, path)) << path;
    EXPECT_LE(picture.GetWidth(), largest.x) << path;
    EXPECT_LE(picture.GetHeight(), largest.y) << path;
  };
  for (const std::unique_ptr<tPage>& page : g_Pages) {
    SCOPED_TRACE(page->m_Id);
    // A page picture stands left of x 427 from y 200, above the info text.
    expectPicture(page->m_Image, {426, 300});
    for (const std::string* strip :
         {&page->m_ButtonNavigate, &page->m_ButtonInstall, &page->m_ButtonRun}) {
      // A button strip may be at most 80 pixels wide and four frames of 24 rows, 96 rows in all.
      expectPicture(*strip, {80, 4 * 24});
    }
    expectFile(page->m_IntroAvi);
    expectPage(page->m_NavigationTarget);
    for (const std::unique_ptr<tPageItem>& item : page->m_Items) {
      SCOPED_TRACE(item->m_Name);
      // An item picture may be at most 149 by 112 pixels.
      expectPicture(item->m_Image, {149, 112});
      expectFile(item->m_Run);
      expectFile(item->m_Install);
      expectPage(item->m_Target);
    }
  }
  EXPECT_TRUE(m_Platform.MessageBoxes().empty());
}

TEST_F(DemoDiscTest, EveryProgramHasARunnableStandInThatNotesItsStart) {
  ASSERT_TRUE(LoadPages(m_Platform, "_kd_data\\pages.dat"));
  std::set<std::string> programs;
  for (const std::unique_ptr<tPage>& page : g_Pages) {
    for (const std::unique_ptr<tPageItem>& item : page->m_Items) {
      for (const std::string& path : {item->m_Run, item->m_Install}) {
        // Each program is kept once, under its name without ".exe", even when it is named by both
        // Run and Install or by several items.
        if (path.size() > 4 && path.substr(path.size() - 4) == ".exe") {
          programs.insert(path.substr(0, path.size() - 4));
        }
      }
    }
  }
  ASSERT_FALSE(programs.empty());
  for (const std::string& program : programs) {
    // The menu's path must map to a host file that its owner may execute.
    std::optional<std::string> twin = m_Platform.Files().Resolve(program);
    ASSERT_TRUE(twin) << program;
    EXPECT_TRUE(IsExecutable(*twin)) << program;
  }
  // One of them, started from another folder as the launcher would: it ends at once and notes
  // its arguments beside itself (a copy of it, so that the disc stays as it was written).
  tTempDir copy;
  std::filesystem::copy_file(*m_Platform.Files().Resolve("spellen\\racer\\racer"), copy / "racer");
  tTempDir elsewhere;
  // Run from a folder other than its own. The log appearing beside the copy shows the program
  // places it by its own path, not by the working folder.
  EXPECT_EQ(RunProgram(copy / "racer", {"--demo", "hallo wereld"}, elsewhere.Path()), 0);
  std::optional<std::string> log = ReadFile(copy / "racer.log");
  ASSERT_TRUE(log);
  // Each argument is expected on a line of its own. The space must stay inside "hallo wereld"
  // rather than split it into two arguments.
  EXPECT_NE(log->find("hallo wereld\n"), std::string::npos) << *log;
  EXPECT_NE(log->find("--demo\n"), std::string::npos) << *log;
}

TEST_F(DemoDiscTest, TwoDiscsAreTheSameByteForByte) {
  tTempDir other;
  // A second disc in another folder; the first one was written by SetUpTestSuite.
  tRun run = RunKdtool({"demo", other / "disc"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  std::map<std::string, std::string> first = FilesBelow(Root());
  std::map<std::string, std::string> second = FilesBelow(other / "disc");
  // Equal counts plus every path being found means both discs hold the same set of files.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [path, bytes] : first) {
    auto found = second.find(path);
    ASSERT_NE(found, second.end()) << path;
    // Compared with == rather than EXPECT_EQ, so a mismatch prints only the path instead of whole
    // file contents.
    EXPECT_TRUE(found->second == bytes) << path << " differs";
    // The execute bits must match as well as the bytes.
    EXPECT_EQ(IsExecutable(Root() + "/" + path), IsExecutable(other / "disc/" + path)) << path;
  }
}

TEST_F(DemoDiscTest, ADiscThatCantBeWrittenFailsAndSaysWhere) {
  tTempDir folder;
  // A plain file at the target path means the disc folder can't be created there.
  WriteFile(folder / "taken", "a file, not a folder");
  tRun run = RunKdtool({"demo", folder / "taken"});
  // The tool must exit with 1, name the path in its error, and leave the existing file unchanged.
  EXPECT_EQ(run.m_Exit, 1);
  EXPECT_NE(run.m_Err.find(folder / "taken"), std::string::npos) << run.m_Err;
  EXPECT_EQ(ReadFile(folder / "taken"), "a file, not a folder");
}

TEST_F(DemoDiscTest, APlainCatalogueLeftInTheFolderIsKeptAndToldOf) {
  // The menu would read the plain twin instead of the stored catalogue: the disc is written
  // all the same, the twin is not the tool's to remove, and the author hears of it.
  tTempDir folder;
  // The plain catalogue is put where the menu would look for it before the tool runs. The folders
  // on the way are created by WriteFile.
  WriteFile(folder / "disc/_kd_data/pages.txt", "##\npage_id = mine\n");
  tRun run = RunKdtool({"demo", folder / "disc"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  // The warning on standard error names the plain file, while the exit status stays 0.
  EXPECT_NE(run.m_Err.find("pages.txt"), std::string::npos) << run.m_Err;
  EXPECT_EQ(ReadFile(folder / "disc/_kd_data/pages.txt"), "##\npage_id = mine\n");
  // The stored catalogue equals the one written into an empty folder, so the plain file's contents
  // never got into it.
  EXPECT_EQ(ReadFile(folder / "disc/_kd_data/pages.dat"), ReadFile(Root() + "/_kd_data/pages.dat"));
}

// The writers the disc is made with.

TEST(DemoDiscWritersTest, ABitmapFileReadsBackAsItWasWritten) {
  // The first pixel reads back as red 30, green 20, blue 10, so each entry's first three bytes are
  // blue, green, red.
  const tRgbQuad kColors[] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
  // Bitmap rows are padded to four bytes. Widths 1, 3 and 5 need padding; width 4 needs none.
  for (int32_t width : {1, 3, 4, 5}) {
    SCOPED_TRACE(width);
    int32_t height = 3;
    std::vector<uint8_t> indexes;
    for (int32_t i = 0; i < width * height; ++i) {
      // The indexes cycle 0, 1, 2 through the whole picture, so every colour in the table is used.
      indexes.push_back(static_cast<uint8_t>(i % 3));
    }
    std::optional<std::string> bytes = tBmpWriter::Bytes(width, height, indexes, kColors);
    ASSERT_TRUE(bytes);
    tHeadlessPlatform platform(DiscAt("."));
    std::unique_ptr<tFile> file = tFile::FromBytes(*bytes);
    tDib dib;
    ASSERT_TRUE(dib.Read(platform, *file));
    EXPECT_EQ(dib.GetWidth(), width);
    EXPECT_EQ(dib.GetHeight(), height);
    EXPECT_EQ(dib.ColorCount(), 256u);  // the picture in memory always holds 256
    EXPECT_EQ(dib.GetPixelColor(0, 0), MakeColorRef(30, 20, 10));
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        EXPECT_EQ(dib.PixelIndex(x, y), indexes[static_cast<size_t>(y * width + x)])
            << x << "," << y;
      }
    }
    // 14 bytes of file header, 40 of info header and 4 per palette entry, then the padded rows.
    // Width 5 gives 8 bytes a row, 24 for three rows, 90 bytes in all. Only the 3 given colours
    // are stored, although the reader's table holds 256.
    EXPECT_EQ(bytes->size(), 14 + 40 + 3 * 4 + static_cast<size_t>((width + 3) / 4 * 4 * height));
  }
}

TEST(DemoDiscWritersTest, ABitmapThatCantBeWrittenWhollyIsRefused) {
  // Tables of 2 and 257 zeroed entries; only their sizes matter here.
  const std::vector<tRgbQuad> kTwo(2);
  const std::vector<tRgbQuad> kTooMany(257);
  struct tCase {
    const char* m_Name;
    int32_t m_Width;
    int32_t m_Height;
    std::vector<uint8_t> m_Indexes;
    const std::vector<tRgbQuad>& m_Colors;
  };
  // Each case breaks one rule: width and height at least 1, exactly width times height indexes,
  // each index inside the table, and a table of 1 to 256 colours.
  const tCase kCases[] = {
      {"no width", 0, 2, {}, kTwo},
      {"negative height", 2, -1, {0, 0}, kTwo},
      {"too few indexes", 2, 2, {0, 0, 0}, kTwo},
      {"too many indexes", 2, 1, {0, 0, 0}, kTwo},
      {"an index beyond the table", 2, 1, {0, 2}, kTwo},
      {"no colours", 1, 1, {0}, {}},
      {"more than 256 colours", 1, 1, {0}, kTooMany},
  };
  for (const tCase& test : kCases) {
    EXPECT_FALSE(tBmpWriter::Bytes(test.m_Width, test.m_Height, test.m_Indexes, test.m_Colors))
        << test.m_Name;
  }
}

TEST(DemoDiscWritersTest, AWaveFileReadsBackAsItWasWritten) {
  tWaveFile wave;
  // Six values make three stereo sample frames, including both extremes of 16-bit.
  const std::vector<int16_t> kStereo = {0, -1, 32767, -32768, 1000, -1000};
  // Rate 11025 with 2 channels of 2 bytes gives 44100 bytes per second and 4 bytes per frame, the
  // values checked below.
  std::optional<std::string> bytes = tWaveWriter::Bytes(2, 11025, std::span(kStereo));
  ASSERT_TRUE(bytes);
  ASSERT_EQ(wave.Read(*tFile::FromBytes(*bytes)), tWaveFile::tResult::kOk);
  EXPECT_EQ(wave.Format().m_Channels, 2);
  EXPECT_EQ(wave.Format().m_SamplesPerSec, 11025u);
  EXPECT_EQ(wave.Format().m_AvgBytesPerSec, 44100u);
  EXPECT_EQ(wave.Format().m_BlockAlign, 4);
  EXPECT_EQ(wave.Format().m_BitsPerSample, 16);
  EXPECT_EQ(Samples16(wave), kStereo);

  // Three 8-bit samples make a data chunk of odd size, padded to an even one.
  const std::vector<uint8_t> kMono8 = {0x80, 0xFF, 0x00};
  bytes = tWaveWriter::Bytes(1, 8000, std::span(kMono8));
  ASSERT_TRUE(bytes);
  // The total size is even, yet exactly three samples read back, so the pad byte is not counted as
  // data.
  EXPECT_EQ(bytes->size() % 2, 0u);
  ASSERT_EQ(wave.Read(*tFile::FromBytes(*bytes)), tWaveFile::tResult::kOk);
  EXPECT_EQ(wave.Format().m_BitsPerSample, 8);
  EXPECT_EQ(wave.Samples(), kMono8);
}

TEST(DemoDiscWritersTest, AWaveTheMenuCantPlayIsRefused) {
  struct tCase {
    const char* m_Name;
    uint16_t m_Channels;
    uint32_t m_Rate;
    std::vector<int16_t> m_Samples;
  };
  // The rules shown: at least one sample, 1 or 2 channels, a sample count that is a multiple of
  // the channels, and a rate above zero.
  const tCase kCases[] = {
      {"no samples", 1, 22050, {}},
      {"no channels", 0, 22050, {1, 2}},
      {"three channels", 3, 22050, {1, 2, 3}},
      {"half a sample frame at the end", 2, 22050, {1, 2, 3}},
      {"a rate of 0", 1, 0, {1, 2}},
  };
  for (const tCase& test : kCases) {
    EXPECT_FALSE(tWaveWriter::Bytes(test.m_Channels, test.m_Rate, std::span(test.m_Samples)))
        << test.m_Name;
  }
}

// The AVI writer beyond what the video fixtures use of it.

class AviFileWriterTest : public testing::Test {
 protected:
  // Sets the codec and size only; the frame rate, sound and every other option keep their
  // defaults.
  static tAviWriter::tOptions Options(tAviWriter::tCodec codec, int32_t width, int32_t height) {
    tAviWriter::tOptions options;
    options.m_Codec = codec;
    options.m_Width = width;
    options.m_Height = height;
    return options;
  }

  // A fresh folder for each test's files.
  tTempDir m_Dir;
};

TEST_F(AviFileWriterTest, CinepakStatesASizeItsBlocksDoNotFill) {
  // Blue with a red edge two columns wide at the right and two rows tall at the bottom: the
  // edges the blocks of 4 by 4 don't fill.
  constexpr int32_t kWidth = 426, kHeight = 238;
  tSurface picture(kWidth, kHeight);
  picture.Fill(picture.Bounds(), MakeColorRef(0, 0, 255));
  // Fill takes left, top, right, bottom, so this covers columns 424 and 425, and the next call
  // covers rows 236 and 237.
  picture.Fill({kWidth - 2, 0, kWidth, kHeight}, MakeColorRef(255, 0, 0));
  picture.Fill({0, kHeight - 2, kWidth, kHeight}, MakeColorRef(255, 0, 0));
  tAviWriter writer;
  std::string path = m_Dir / "wide.avi";
  ASSERT_TRUE(writer.Open(path, Options(tAviWriter::tCodec::kCinepak, kWidth, kHeight)))
      << writer.ErrorText();
  ASSERT_TRUE(writer.WriteFrame(0, picture));
  ASSERT_TRUE(writer.Close()) << writer.ErrorText();

  tAviFile avi;
  ASSERT_TRUE(avi.Open(path)) << avi.ErrorText();
  EXPECT_EQ(avi.Width(), kWidth);
  EXPECT_EQ(avi.Height(), kHeight);
  tSurface frame;
  ASSERT_TRUE(avi.ReadFrame(0, frame));
  const uint32_t* pixels = frame.Pixels();
  // Pixels are rows of 426 values. The middle pixel must stay blue, and both the last column and
  // the last row must come back red, within IsNearColour's tolerance.
  EXPECT_PRED2(IsNearColour, pixels[100 * kWidth + 200], 0x0000FFu);
  EXPECT_PRED2(IsNearColour, pixels[100 * kWidth + kWidth - 1], 0xFF0000u);
  EXPECT_PRED2(IsNearColour, pixels[(kHeight - 1) * kWidth + 200], 0xFF0000u);
}

TEST_F(AviFileWriterTest, WhatCantBeCodedIsRefusedBeforeAFileIsMade) {
  struct tCase {
    const char* m_Name;
    tAviWriter::tOptions m_Options;
  };
  // Each option set breaks one rule. The first two cases show the kMsVideo1 codec refusing a width
  // of 426 and a height of 238, sizes Cinepak takes in the test above.
  tAviWriter::tOptions noRate = Options(tAviWriter::tCodec::kMsVideo1, 32, 24);
  noRate.m_RateNumerator = 0;
  tAviWriter::tOptions threeChannels = Options(tAviWriter::tCodec::kMsVideo1, 32, 24);
  threeChannels.m_Samples = {1, 2, 3};
  threeChannels.m_Channels = 3;
  tAviWriter::tOptions halfFrame = Options(tAviWriter::tCodec::kMsVideo1, 32, 24);
  halfFrame.m_Samples = {1, 2, 3};
  halfFrame.m_Channels = 2;
  const tCase kCases[] = {
      {"Microsoft Video 1 at 426 wide", Options(tAviWriter::tCodec::kMsVideo1, 426, 240)},
      {"Microsoft Video 1 at 238 high", Options(tAviWriter::tCodec::kMsVideo1, 320, 238)},
      {"no width", Options(tAviWriter::tCodec::kCinepak, 0, 240)},
      {"too tall", Options(tAviWriter::tCodec::kCinepak, 32, tAviWriter::kMaxSide + 4)},
      {"no frame rate", noRate},
      {"three sound channels", threeChannels},
      {"half a sample frame", halfFrame},
  };
  for (const tCase& test : kCases) {
    SCOPED_TRACE(test.m_Name);
    tAviWriter writer;
    std::string path = m_Dir / "refused.avi";
    EXPECT_FALSE(writer.Open(path, test.m_Options));
    EXPECT_NE(writer.ErrorText(), "");
    // The refusal happens at Open, so no file may exist afterwards.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(AviFileWriterTest, AFrameOutOfOrderOrOfAnotherSizeSpoilsTheVideoAndLeavesNoFile) {
  struct tCase {
    const char* m_Name;
    uint32_t m_SecondIndex;
    int32_t m_SecondWidth;
  };
  const tCase kCases[] = {
      {"the same index again", 3, 32}, {"an earlier index", 1, 32}, {"another size", 4, 36}};
  for (const tCase& test : kCases) {
    SCOPED_TRACE(test.m_Name);
    tAviWriter writer;
    std::string path = m_Dir / "spoilt.avi";
    // The first frame takes index 3, so indexes need not start at 0. A second frame must have a
    // later index and the size given at Open.
    ASSERT_TRUE(writer.Open(path, Options(tAviWriter::tCodec::kMsVideo1, 32, 24)));
    EXPECT_TRUE(writer.WriteFrame(3, tSurface(32, 24)));
    EXPECT_FALSE(writer.WriteFrame(test.m_SecondIndex, tSurface(test.m_SecondWidth, 24)));
    EXPECT_NE(writer.ErrorText(), "");
    // After a refused frame, Close fails too and no file is left behind.
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(AviFileWriterTest, TheSameVideoComesOutTheSameBytes) {
  tAviFixture fixture;
  fixture.m_Codec = "cinepak";
  fixture.m_Colours = {0xFF0000, 0x00FF00, 0x0000FF};
  // 3000 equal samples give the video a sound track, so the sound data is part of the bytes
  // compared.
  fixture.m_Samples = std::vector<int16_t>(3000, 1234);
  ASSERT_TRUE(WriteAvi(m_Dir / "one.avi", fixture));
  ASSERT_TRUE(WriteAvi(m_Dir / "two.avi", fixture));
  std::optional<std::string> one = ReadFile(m_Dir / "one.avi");
  ASSERT_TRUE(one);
  // Comparing the optionals checks that both reads succeeded and that their contents match.
  EXPECT_TRUE(one == ReadFile(m_Dir / "two.avi"));
  // No version of the encoder is written into the file.
  EXPECT_EQ(one->find("Lavf"), std::string::npos);
  EXPECT_EQ(one->find("Lavc"), std::string::npos);
}

}  // namespace
