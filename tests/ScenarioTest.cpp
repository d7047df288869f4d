// The whole menu run headless, as `kaderon --headless` runs it, on small discs made here: a
// script of ticks, clicks and keys goes in, and the journal's lines and a few pixels of the
// screenshots are checked.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/AviFixtures.h"
#include "tests/BitmapFixtures.h"
#include "tests/JournalFields.h"
#include "tests/KdtoolRunner.h"
#include "tests/ScenarioDisc.h"
#include "tests/TestSupport.h"

namespace {

using tJournalLine = tJournalFields;

std::string FieldOf(const tJournalLine& line, const std::string& key) {
  for (const auto& [name, value] : line) {
    if (name == key) {
      return value;
    }
  }
  return "";
}

// A line in a few words: its values but the time, space-separated ("sound loop
// _kd_data\tune.wav", "window show 112 84 800 600", "exit 0").
std::string Brief(const tJournalLine& line) {
  std::string out;
  for (const auto& [name, value] : line) {
    if (name != "t") {
      out += (out.empty() ? "" : " ") + value;
    }
  }
  return out;
}

// A screenshot read back as 8-bit RGB.
struct tShot {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  std::vector<uint8_t> m_Rgb;

  // The colour at (x, y) as 0x00RRGGBB.
  uint32_t Rgb(int32_t x, int32_t y) const {
    size_t at = (static_cast<size_t>(y) * m_Width + static_cast<size_t>(x)) * 3;
    return (uint32_t{m_Rgb[at]} << 16) | (uint32_t{m_Rgb[at + 1]} << 8) | m_Rgb[at + 2];
  }
  uint32_t Rgb(tPoint point) const { return Rgb(point.x, point.y); }
};

std::optional<tShot> ReadShot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  tShot shot;
  shot.m_Width = image.width;
  shot.m_Height = image.height;
  shot.m_Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.m_Rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  return shot;
}

const uint32_t kBackground = PaletteRgb(tScenarioDisc::kBackgroundIndex);

// The frames of a button strip, counted from the top, for its states.
constexpr int32_t kNormalFrame = 0;
constexpr int32_t kHighlightedFrame = 1;
constexpr int32_t kPressedFrame = 2;
constexpr int32_t kDisabledFrame = 3;

// Inside the page picture (its top right corner at (427, 200)) and the item picture area.
constexpr tPoint kPagePictureProbe = {427 - tScenarioDisc::kPictureSize / 2, 210};
constexpr tPoint kItemPictureProbe = {655, 273};
// Rows of the item list, 24 pixels high from y 200.
constexpr tPoint kFirstRow = {500, 210};
constexpr tPoint kSecondRow = {500, 235};

// main: a page picture, a navigate strip of its own leading to "single"; an item leading to
// "three" and one with a picture and a program. single: one item, no navigate strip. three: a
// navigate strip whose target is missing.
constexpr char kCatalogue[] = R"(// the scenario disc
##
page_id = main
page_image = _kd_data\page.bmp
page_button_navigate = _kd_data\nav_page.bmp
page_navigation_target = single
#
item_name = Naar drie
item_target = three
#
item_name = Spel
item_image = _kd_data\item.bmp
item_run = spel.exe
##
page_id = single
page_navigation_target = main
#
item_name = Alleen
item_image = _kd_data\single.bmp
item_run = alleen.exe
##
page_id = three
page_button_navigate = _kd_data\nav_page.bmp
page_navigation_target = nowhere
#
item_name = Een
#
item_name = Twee
item_install = setup.exe
)";

constexpr char kSettingsKey[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD\\12.00.000]";

std::string SoundSetting(const std::string& dword) {
  return std::string("REGEDIT4\n\n") + kSettingsKey + "\n\"sound\"=dword:" + dword + "\n";
}

struct tMenuRun {
  int m_Exit = -1;
  std::string m_Err;
  std::string m_Journal;
  std::vector<tJournalLine> m_Lines;

  std::vector<std::string> Briefs() const {
    std::vector<std::string> briefs;
    for (const tJournalLine& line : m_Lines) {
      briefs.push_back(Brief(line));
    }
    return briefs;
  }
  // The briefs of the lines of one event.
  std::vector<std::string> Briefs(const std::string& event) const {
    std::vector<std::string> briefs;
    for (const tJournalLine& line : m_Lines) {
      if (FieldOf(line, "event") == event) {
        briefs.push_back(Brief(line));
      }
    }
    return briefs;
  }
  // Where the first line with that brief stands; -1 when there is none.
  int IndexOf(const std::string& brief) const {
    std::vector<std::string> briefs = Briefs();
    for (size_t i = 0; i < briefs.size(); ++i) {
      if (briefs[i] == brief) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  // The briefs from the first line with that brief to the end.
  std::vector<std::string> BriefsFrom(const std::string& brief) const {
    std::vector<std::string> briefs = Briefs();
    int at = IndexOf(brief);
    return at < 0 ? std::vector<std::string>{}
                  : std::vector<std::string>(briefs.begin() + at, briefs.end());
  }
};

std::string JournalText(const tMenuRun& run) {
  return run.m_Journal + run.m_Err;
}

// Starts the built menu with the arguments, standard output and error captured.
tRun RunKaderon(const std::vector<std::string>& arguments) {
  return RunProgram(KADERON_PATH, arguments);
}

class ScenarioTest : public testing::Test {
 protected:
  void SetUp() override { WriteDisc(m_Disc); }

  void WriteDisc(const tScenarioDisc& disc) { disc.Write(m_Dir / "disc"); }

  // Runs the menu headless on the disc with the script; arguments follow the headless options
  // (further options, then the page).
  tMenuRun Run(const std::string& script, const std::vector<std::string>& arguments = {},
               const std::string& folder = "") {
    std::string base = folder.empty() ? m_Dir.Path() : folder;
    std::string scriptPath = base + "/script";
    std::string journalPath = base + "/journal";
    WriteFile(scriptPath, script);
    std::vector<std::string> words = {"--headless", "-C",        m_Dir / "disc", "--script",
                                      scriptPath,   "--journal", journalPath};
    words.insert(words.end(), arguments.begin(), arguments.end());
    tRun run = RunKaderon(words);

    tMenuRun menu;
    menu.m_Exit = run.m_Exit;
    menu.m_Err = run.m_Err;
    menu.m_Journal = ReadFile(journalPath).value_or("");
    size_t start = 0;
    while (start < menu.m_Journal.size()) {
      size_t end = menu.m_Journal.find('\n', start);
      end = end == std::string::npos ? menu.m_Journal.size() : end;
      if (end > start) {
        menu.m_Lines.push_back(ParseJournalLine(menu.m_Journal.substr(start, end - start)));
      }
      start = end + 1;
    }
    return menu;
  }

  std::string Shot(const std::string& name) const { return m_Dir / (name + ".png"); }

  tShot ReadShotOrFail(const std::string& name) const {
    std::optional<tShot> shot = ReadShot(Shot(name));
    EXPECT_TRUE(shot) << "no screenshot " << name;
    if (!shot || shot->m_Width != 800 || shot->m_Height != 600) {
      ADD_FAILURE() << "screenshot " << name << " is not 800 by 600";
      tShot blank;
      blank.m_Width = 800;
      blank.m_Height = 600;
      blank.m_Rgb.assign(800 * 600 * 3, 0);
      return blank;
    }
    return *shot;
  }

  tTempDir m_Dir;
  tScenarioDisc m_Disc{kCatalogue, false};
};

// --- start-up: refusals and the window's place ---

struct tStartCase {
  const char* m_Name;
  std::vector<std::string> m_Options;
  // The journal's lines in full when start-up refuses; empty when the window comes up.
  std::vector<std::string> m_Refused;
  tPoint m_Position;
};

void PrintTo(const tStartCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tStartCase kStartCases[] = {
    {"ActuaSoccerRunning", {"--window", "Actua Soccer 2"}, {"exit 0"}, {}},
    {"SecondCopy", {"--window", "KaderonCD"}, {"exit 0"}, {}},
    {"OwnTitleAmongOthers", {"--window", "Kladblok", "--window", "KaderonCD"}, {"exit 0"}, {}},
    {"NarrowScreen",
     {"--screen", "640x480"},
     {"message KaderonCD Deze applicatie heeft minstens een schermresolutie van 800x600 pixels "
      "nodig default",
      "exit 0"},
     {}},
    {"NarrowByOnePixel",
     {"--screen", "799x1200"},
     {"message KaderonCD Deze applicatie heeft minstens een schermresolutie van 800x600 pixels "
      "nodig default",
      "exit 0"},
     {}},
    {"LowButWideEnough", {"--screen", "800x480"}, {}, {0, -60}},
    {"TitleThatOnlyStartsAlike", {"--window", "Actua Soccer"}, {}, {112, 84}},
    {"DefaultScreen", {}, {}, {112, 84}},
    {"Screen800x600", {"--screen", "800x600"}, {}, {0, 0}},
    {"Screen1920x1080", {"--screen", "1920x1080"}, {}, {560, 240}},
    {"OddSizes", {"--screen", "1025x769"}, {}, {112, 84}},
};

class ScenarioStartTest : public ScenarioTest, public testing::WithParamInterface<tStartCase> {};

TEST_P(ScenarioStartTest, RefusesOrPlacesTheWindow) {
  const tStartCase& row = GetParam();
  std::vector<std::string> arguments = row.m_Options;
  arguments.push_back("main");
  tMenuRun run = Run("key escape\n", arguments);
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  if (!row.m_Refused.empty()) {
    EXPECT_EQ(run.Briefs(), row.m_Refused);
    return;
  }
  ASSERT_FALSE(run.m_Lines.empty());
  EXPECT_EQ(FieldOf(run.m_Lines.front(), "t"), "0");
  EXPECT_EQ(Brief(run.m_Lines.front()), "window show " + std::to_string(row.m_Position.x) + " " +
                                            std::to_string(row.m_Position.y) + " 800 600");
  EXPECT_EQ(run.Briefs("window").size(), 2u) << JournalText(run);
  EXPECT_EQ(run.Briefs("message"), std::vector<std::string>{});
  EXPECT_EQ(run.Briefs().back(), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScenarioStartTest, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<tStartCase>& info) {
                           return std::string(info.param.m_Name);
                         });

TEST_F(ScenarioTest, NoCatalogueGivesTwoMessagesAroundTheWindowsShow) {
  // No start page named: the intro plays and the page "main" is looked for.
  std::filesystem::remove_all(m_Dir / "disc");
  WriteDisc(tScenarioDisc{});
  tMenuRun run = Run("tick 1\nscreenshot " + Shot("bare") + "\nkey escape\n");

  // The catalogue is read before the window shows, the start page looked for after.
  EXPECT_EQ(run.m_Exit, 0);
  std::vector<std::string> expected = {
      "message KaderonCD failed to open data file _kd_data\\pages.dat default",
      "window show 112 84 800 600", "message KaderonCD failed to locate page main default"};
  std::vector<std::string> seen;
  for (const std::string& brief : run.Briefs()) {
    if (brief.starts_with("message") || brief.starts_with("window show")) {
      seen.push_back(brief);
    }
  }
  EXPECT_EQ(seen, expected) << JournalText(run);
  EXPECT_EQ(run.Briefs("page"), std::vector<std::string>{});
  EXPECT_EQ(run.BriefsFrom("close"), (std::vector<std::string>{"close", "window hide", "exit 0"}));
}

// A window that comes into view is painted whole; with no page shown, nothing else repaints it,
// so the screen shows what that first paint drew.
TEST_F(ScenarioTest, NoCatalogueShowsBackgroundButtonsAndAnimations) {
  tScenarioDisc bare;
  bare.m_Intro = false;
  std::filesystem::remove_all(m_Dir / "disc");
  WriteDisc(bare);
  Run("tick 1\nscreenshot " + Shot("bare") + "\nkey escape\n", {"main"});

  // Creation leaves the page buttons greyed and the others up.
  tShot shot = ReadShotOrFail("bare");
  EXPECT_EQ(shot.Rgb(300, 100), kBackground);
  EXPECT_EQ(shot.Rgb(kPagePictureProbe), kBackground);
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kNavigate.Probe()),
            FrameRgb(tScenarioDisc::kNavigate, kDisabledFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kInstall.Probe()),
            FrameRgb(tScenarioDisc::kInstall, kDisabledFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kRun.Probe()), FrameRgb(tScenarioDisc::kRun, kDisabledFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kSound.Probe()), FrameRgb(tScenarioDisc::kSound, kNormalFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kExit.Probe()), FrameRgb(tScenarioDisc::kExit, kNormalFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kLogo.Probe()), FrameRgb(tScenarioDisc::kLogo, kNormalFrame));
}

// --- the sound setting at start, the tune and the intro ---

struct tSoundCase {
  const char* m_Name;
  // The stored dword; none: nothing stored.
  std::optional<std::string> m_Stored;
  int32_t m_SwitchFrame;
  bool m_TuneLoops;
};

void PrintTo(const tSoundCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tSoundCase kSoundCases[] = {
    {"NothingStored", std::nullopt, kNormalFrame, true},
    {"StoredOff", "00000000", kPressedFrame, false},
    {"StoredOn", "00000001", kNormalFrame, true},
    {"StoredOtherNumber", "00000100", kNormalFrame, true},
};

class ScenarioSoundTest : public ScenarioTest, public testing::WithParamInterface<tSoundCase> {
 protected:
  std::vector<std::string> SettingsOptions() {
    if (!GetParam().m_Stored) {
      return {};
    }
    WriteFile(m_Dir / "settings.reg", SoundSetting(*GetParam().m_Stored));
    return {"--settings", m_Dir / "settings.reg"};
  }
};

TEST_P(ScenarioSoundTest, StartPageArgumentStartsTheTuneWhenSoundIsOn) {
  const tSoundCase& row = GetParam();
  std::vector<std::string> arguments = SettingsOptions();
  arguments.push_back("main");
  tMenuRun run = Run("tick 1\nscreenshot " + Shot("start") + "\n", arguments);

  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(run.Briefs("video"), std::vector<std::string>{});
  std::vector<std::string> tune;
  for (const tJournalLine& line : run.m_Lines) {
    if (FieldOf(line, "file") == "_kd_data\\tune.wav") {
      tune.push_back(Brief(line));
    }
  }
  EXPECT_EQ(tune, row.m_TuneLoops ? std::vector<std::string>{"sound loop _kd_data\\tune.wav"}
                                  : std::vector<std::string>{})
      << JournalText(run);
  if (row.m_TuneLoops) {
    EXPECT_LT(run.IndexOf("sound loop _kd_data\\tune.wav"), run.IndexOf("page main"));
  }
  // Reading the setting writes nothing.
  EXPECT_EQ(run.Briefs("setting"), std::vector<std::string>{});
  tShot shot = ReadShotOrFail("start");
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kSound.Probe()),
            FrameRgb(tScenarioDisc::kSound, row.m_SwitchFrame));
}

TEST_P(ScenarioSoundTest, IntroPlaysInItsAreaThenTheTuneFollowsTheSwitch) {
  const tSoundCase& row = GetParam();
  WriteDisc(tScenarioDisc{kCatalogue, true});
  tMenuRun run =
      Run("tick 2\nscreenshot " + Shot("intro") + "\ntick 40\nscreenshot " + Shot("after") + "\n",
          SettingsOptions());

  EXPECT_EQ(run.m_Exit, 0);
  int open = run.IndexOf("video open _kd_data\\intro.avi _kd_data\\intro.wav");
  int play = run.IndexOf("video play 1 200 427 440");
  int stop = run.IndexOf("sound stop _kd_data\\tune.wav");
  int page = run.IndexOf("page main");
  int close = run.IndexOf("video close");
  ASSERT_GE(open, 0) << JournalText(run);
  EXPECT_GT(play, open);
  EXPECT_GT(page, play) << "the start page follows the intro's start";
  EXPECT_GT(close, page) << JournalText(run);
  EXPECT_NE(run.IndexOf("sound play _kd_data\\intro.wav"), -1);
  // The tune is stopped for the intro and loops, if at all, only after it.
  EXPECT_GT(stop, open);
  EXPECT_LT(stop, close);
  std::vector<std::string> afterClose = run.BriefsFrom("video close");
  std::vector<std::string> tuneLoops;
  for (const std::string& brief : run.Briefs("sound")) {
    if (brief == "sound loop _kd_data\\tune.wav") {
      tuneLoops.push_back(brief);
    }
  }
  EXPECT_EQ(tuneLoops.size(), row.m_TuneLoops ? 1u : 0u) << JournalText(run);
  if (row.m_TuneLoops) {
    ASSERT_GE(afterClose.size(), 2u);
    EXPECT_EQ(afterClose[1], "sound loop _kd_data\\tune.wav");
  }

  // The video covers exactly (1, 200)-(427, 440) while it plays; the page shows again after.
  tShot during = ReadShotOrFail("intro");
  EXPECT_TRUE(IsNearColour(during.Rgb(200, 300), tScenarioDisc::kIntroColour));
  EXPECT_TRUE(IsNearColour(during.Rgb(1, 200), tScenarioDisc::kIntroColour));
  EXPECT_TRUE(IsNearColour(during.Rgb(426, 439), tScenarioDisc::kIntroColour));
  EXPECT_EQ(during.Rgb(0, 300), kBackground);
  EXPECT_EQ(during.Rgb(427, 300), kBackground);
  EXPECT_EQ(during.Rgb(200, 440), kBackground);
  EXPECT_EQ(during.Rgb(200, 199), kBackground);
  tShot after = ReadShotOrFail("after");
  EXPECT_EQ(after.Rgb(200, 300), kBackground);
  EXPECT_EQ(after.Rgb(kPagePictureProbe), PaletteRgb(tScenarioDisc::kPagePictureIndex));
}

INSTANTIATE_TEST_SUITE_P(Settings, ScenarioSoundTest, testing::ValuesIn(kSoundCases),
                         [](const testing::TestParamInfo<tSoundCase>& info) {
                           return std::string(info.param.m_Name);
                         });

TEST_F(ScenarioTest, ClickCutsTheIntroShortAndTheTuneReturns) {
  WriteDisc(tScenarioDisc{kCatalogue, true});
  tMenuRun run = Run("tick 2\nclick 300 100\nscreenshot " + Shot("cut") + "\ntick 40\n");

  // Closing the video stops its sound track; then the tune loops again.
  std::vector<std::string> afterClose = run.BriefsFrom("video close");
  EXPECT_NE(std::find(afterClose.begin(), afterClose.end(), "sound loop _kd_data\\tune.wav"),
            afterClose.end())
      << JournalText(run);
  EXPECT_EQ(run.Briefs("video").size(), 3u) << "open, play, close: the cut video ends once";
  int close = run.IndexOf("video close");
  EXPECT_EQ(FieldOf(run.m_Lines[static_cast<size_t>(close)], "t"), "50");
  tShot shot = ReadShotOrFail("cut");
  EXPECT_EQ(shot.Rgb(200, 300), kBackground);
}

// --- the animations, tick by tick ---

// The frames every strip shows after a number of ticks. Matrix frames come from the never
// seeded runtime generator (41, 18467, 6334, 26500, ...): the logo's first run takes the first
// number, then matrix 1 on every third tick and matrix 2 on every fourth, matrix 1 first when
// both fall on one tick. -1: not checked.
struct tFrameRow {
  int m_Tick;
  int32_t m_Anim03;
  int32_t m_Anim04;
  int32_t m_Matrix1;
  int32_t m_Matrix2;
  int32_t m_Logo;
};

const tFrameRow kFrameRows[] = {
    {1, 0, 0, 0, 0, 1},
    {2, 0, 0, 0, 0, 2},
    {3, 0, 0, 3, 0, 3},
    {4, 0, 0, 3, 2, 4},
    {5, 1, 3, 3, 2, 5},
    {6, 1, 3, 0, 2, 6},
    {8, 1, 3, 0, 1, 8},
    {12, 1, 3, 2, 2, 12},
    {13, 2, 2, 2, 2, 13},
    {14, 2, 2, 2, 2, 14},
    {15, 2, 2, 2, 2, 14},
    {16, 2, 2, 2, 0, 14},
    {21, 3, 1, 1, 1, 14},
    {24, 3, 1, 3, 1, 14},
    // The next run may start once the clock passes 25 + 41 + 10000 ms: tick 403 at 10075 ms.
    // It goes back to 0, holds 0 as it turns, climbs to 14 and holds 14 as it ends.
    {402, 2, 2, -1, -1, 14},
    {403, 2, 2, -1, -1, 13},
    {416, 0, 0, -1, -1, 0},
    {417, 0, 0, -1, -1, 0},
    {418, 0, 0, -1, -1, 1},
    {431, 2, 2, -1, -1, 14},
    {432, 2, 2, -1, -1, 14},
    {440, 3, 1, -1, -1, 14},
};

std::string AnimationScript(const std::string& folder) {
  std::string script;
  int done = 0;
  for (const tFrameRow& row : kFrameRows) {
    script += "tick " + std::to_string(row.m_Tick - done) + "\n";
    script += "screenshot " + folder + "/tick" + std::to_string(row.m_Tick) + ".png\n";
    done = row.m_Tick;
  }
  return script;
}

TEST_F(ScenarioTest, AnimationFramesTickByTick) {
  tMenuRun run = Run(AnimationScript(m_Dir.Path()), {"main"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  struct tStripColumn {
    const char* m_Name;
    const tScenarioStrip* m_pStrip;
    int32_t tFrameRow::*m_Frame;
  };
  const tStripColumn columns[] = {
      {"anim_03", &tScenarioDisc::kAnim03, &tFrameRow::m_Anim03},
      {"anim_04", &tScenarioDisc::kAnim04, &tFrameRow::m_Anim04},
      {"matrix_1", &tScenarioDisc::kMatrix1, &tFrameRow::m_Matrix1},
      {"matrix_2", &tScenarioDisc::kMatrix2, &tFrameRow::m_Matrix2},
      {"kd_anim", &tScenarioDisc::kKdAnim, &tFrameRow::m_Logo},
  };
  for (const tFrameRow& row : kFrameRows) {
    tShot shot = ReadShotOrFail("tick" + std::to_string(row.m_Tick));
    for (const tStripColumn& column : columns) {
      int32_t frame = row.*column.m_Frame;
      if (frame >= 0) {
        EXPECT_EQ(shot.Rgb(column.m_pStrip->Probe()), FrameRgb(*column.m_pStrip, frame))
            << column.m_Name << " after tick " << row.m_Tick << " should show frame " << frame;
      }
    }
  }
}

TEST_F(ScenarioTest, SameScriptGivesTheSameJournalAndScreenshots) {
  std::string script =
      "tick 5\nmove 500 235\nclick 500 235\ntick 20\nscreenshot SHOT\n"
      "click 115 176\ntick 3\nkey escape\n";
  std::vector<std::string> journals;
  std::vector<std::string> shots;
  for (const char* name : {"first", "second"}) {
    std::string folder = m_Dir / name;
    std::filesystem::create_directories(folder);
    std::string text = script;
    text.replace(text.find("SHOT"), 4, folder + "/shot.png");
    tMenuRun run = Run(text, {"main"}, folder);
    EXPECT_EQ(run.m_Exit, 0);
    journals.push_back(run.m_Journal);
    shots.push_back(ReadFile(folder + "/shot.png").value_or(""));
  }
  EXPECT_FALSE(journals[0].empty());
  EXPECT_FALSE(shots[0].empty());
  EXPECT_EQ(journals[0], journals[1]);
  EXPECT_TRUE(shots[0] == shots[1]) << "the screenshots differ";
}

// --- pages and their buttons ---

TEST_F(ScenarioTest, ItemTargetChangesPageAndMissingTargetChangesNothing) {
  tMenuRun run = Run("tick 1\nscreenshot " + Shot("main") + "\nclick 500 235\nscreenshot " +
                         Shot("picked") + "\nclick 500 210\ntick 1\nscreenshot " + Shot("three") +
                         "\nclick 115 176\ntick 1\nscreenshot " + Shot("stayed") + "\n",
                     {"main"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(run.Briefs("page"), (std::vector<std::string>{"page main", "page three"}))
      << JournalText(run);
  EXPECT_EQ(
      run.Briefs("message"),
      std::vector<std::string>{"message KaderonCD failed to locate page nowhere white-on-black"});

  const tScenarioStrip& navigate = tScenarioDisc::kPageNavigate;
  const tScenarioStrip& install = tScenarioDisc::kInstall;
  const tScenarioStrip& runButton = tScenarioDisc::kRun;
  // main: its own live navigate strip, install and run greyed, the page picture, no item picture.
  tShot main = ReadShotOrFail("main");
  EXPECT_EQ(main.Rgb(navigate.Probe()), FrameRgb(navigate, kNormalFrame));
  EXPECT_EQ(main.Rgb(install.Probe()), FrameRgb(install, kDisabledFrame));
  EXPECT_EQ(main.Rgb(runButton.Probe()), FrameRgb(runButton, kDisabledFrame));
  EXPECT_EQ(main.Rgb(kPagePictureProbe), PaletteRgb(tScenarioDisc::kPagePictureIndex));
  EXPECT_EQ(main.Rgb(kItemPictureProbe), kBackground);

  // Picking the item with a program: its picture, run live, install still greyed.
  tShot picked = ReadShotOrFail("picked");
  EXPECT_EQ(picked.Rgb(kItemPictureProbe), PaletteRgb(tScenarioDisc::kItemPictureIndex));
  EXPECT_EQ(picked.Rgb(runButton.Probe()), FrameRgb(runButton, kNormalFrame));
  EXPECT_EQ(picked.Rgb(install.Probe()), FrameRgb(install, kDisabledFrame));

  // The item leading to "three": no selection there, both greyed, the picture areas wiped.
  tShot three = ReadShotOrFail("three");
  EXPECT_EQ(three.Rgb(navigate.Probe()), FrameRgb(navigate, kNormalFrame));
  EXPECT_EQ(three.Rgb(install.Probe()), FrameRgb(install, kDisabledFrame));
  EXPECT_EQ(three.Rgb(runButton.Probe()), FrameRgb(runButton, kDisabledFrame));
  EXPECT_EQ(three.Rgb(kItemPictureProbe), kBackground);
  EXPECT_EQ(three.Rgb(kPagePictureProbe), kBackground);

  // The navigate button of "three" leads nowhere: the message, and the page stays as it was.
  tShot stayed = ReadShotOrFail("stayed");
  EXPECT_EQ(stayed.Rgb(navigate.Probe()), FrameRgb(navigate, kHighlightedFrame));
  EXPECT_EQ(stayed.Rgb(install.Probe()), FrameRgb(install, kDisabledFrame));
  EXPECT_EQ(stayed.Rgb(kPagePictureProbe), kBackground);
}

TEST_F(ScenarioTest, NavigateButtonToOneItemPageSelectsItsItem) {
  tMenuRun run =
      Run("tick 1\nclick 115 176\ntick 1\nscreenshot " + Shot("single") + "\n", {"main"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(run.Briefs("page"), (std::vector<std::string>{"page main", "page single"}));
  EXPECT_EQ(run.Briefs("message"), std::vector<std::string>{});
  int press = run.IndexOf("sound play _kd_data\\click.wav");
  EXPECT_GE(press, 0);
  EXPECT_LT(press, run.IndexOf("page single"));

  // The page names no navigate strip: it keeps main's strip, greyed. Its one item is selected:
  // its picture shows, run is live (it has a program), install greyed (it has no installer).
  tShot shot = ReadShotOrFail("single");
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kPageNavigate.Probe()),
            FrameRgb(tScenarioDisc::kPageNavigate, kDisabledFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kRun.Probe()), FrameRgb(tScenarioDisc::kRun, kNormalFrame));
  EXPECT_EQ(shot.Rgb(tScenarioDisc::kInstall.Probe()),
            FrameRgb(tScenarioDisc::kInstall, kDisabledFrame));
  EXPECT_EQ(shot.Rgb(kItemPictureProbe), PaletteRgb(tScenarioDisc::kSinglePictureIndex));
  EXPECT_EQ(shot.Rgb(kPagePictureProbe), kBackground);
}

struct tStartPageCase {
  const char* m_Name;
  std::vector<std::string> m_Arguments;
  std::vector<std::string> m_Pages;
  std::vector<std::string> m_Messages;
};

void PrintTo(const tStartPageCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tStartPageCase kStartPageCases[] = {
    {"IdInCapitals", {"MAIN"}, {"page main"}, {}},
    {"FurtherArgumentsIgnored", {"single", "three", "main"}, {"page single"}, {}},
    {"NoSuchPage", {"nowhere"}, {}, {"message KaderonCD failed to locate page nowhere default"}},
};

class ScenarioStartPageTest : public ScenarioTest,
                              public testing::WithParamInterface<tStartPageCase> {};

TEST_P(ScenarioStartPageTest, FirstArgumentNamesTheStartPage) {
  const tStartPageCase& row = GetParam();
  tMenuRun run = Run("tick 1\n", row.m_Arguments);
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(run.IndexOf("window show 112 84 800 600"), 0);
  EXPECT_EQ(run.Briefs("page"), row.m_Pages);
  EXPECT_EQ(run.Briefs("message"), row.m_Messages);
  EXPECT_EQ(run.Briefs("video"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Arguments, ScenarioStartPageTest, testing::ValuesIn(kStartPageCases),
                         [](const testing::TestParamInfo<tStartPageCase>& info) {
                           return std::string(info.param.m_Name);
                         });

// --- page videos ---

struct tPageVideoCase {
  const char* m_Name;
  const char* m_Page;
  // The stored sound setting; none: nothing stored (sound on).
  std::optional<std::string> m_Stored;
  std::string m_Open;
  bool m_TuneReturns;
};

void PrintTo(const tPageVideoCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tPageVideoCase kPageVideoCases[] = {
    {"WithSoundTrackTunePlaying", "clip", std::nullopt,
     "video open _kd_data\\clip.avi _kd_data\\clip.wav", true},
    {"WithoutSoundTrackSilentMenu", "mute", "00000000", "video open _kd_data\\mute.avi ", false},
};

constexpr char kVideoCatalogue[] = R"(##
page_id = clip
page_intro_avi = _kd_data\clip.avi
##
page_id = mute
page_intro_avi = _kd_data\mute.avi
)";

class ScenarioPageVideoTest : public ScenarioTest,
                              public testing::WithParamInterface<tPageVideoCase> {};

TEST_P(ScenarioPageVideoTest, PlaysInThePageAreaAndBringsTheTuneBackOnlyIfItPlayed) {
  const tPageVideoCase& row = GetParam();
  tScenarioDisc disc{kVideoCatalogue, false};
  disc.m_PageVideos = true;
  std::filesystem::remove_all(m_Dir / "disc");
  WriteDisc(disc);
  std::vector<std::string> arguments;
  if (row.m_Stored) {
    WriteFile(m_Dir / "settings.reg", SoundSetting(*row.m_Stored));
    arguments = {"--settings", m_Dir / "settings.reg"};
  }
  arguments.push_back(row.m_Page);
  tMenuRun run = Run("tick 2\nscreenshot " + Shot("video") + "\ntick 40\n", arguments);

  EXPECT_EQ(run.m_Exit, 0);
  int open = run.IndexOf(row.m_Open);
  int play = run.IndexOf("video play 107 200 427 440");
  int close = run.IndexOf("video close");
  ASSERT_GE(open, 0) << JournalText(run);
  EXPECT_GT(play, open);
  EXPECT_GT(close, play) << JournalText(run);
  std::vector<std::string> afterClose = run.BriefsFrom("video close");
  bool tuneAfter = afterClose.size() > 1 && afterClose[1] == "sound loop _kd_data\\tune.wav";
  EXPECT_EQ(tuneAfter, row.m_TuneReturns) << JournalText(run);
  if (row.m_TuneReturns) {
    int stop = run.IndexOf("sound stop _kd_data\\tune.wav");
    EXPECT_GT(stop, open);
    EXPECT_LT(stop, close);
  }

  tShot shot = ReadShotOrFail("video");
  EXPECT_TRUE(IsNearColour(shot.Rgb(200, 300), tScenarioDisc::kIntroColour));
  EXPECT_TRUE(IsNearColour(shot.Rgb(107, 200), tScenarioDisc::kIntroColour));
  EXPECT_EQ(shot.Rgb(106, 300), kBackground);
  EXPECT_EQ(shot.Rgb(427, 300), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Pages, ScenarioPageVideoTest, testing::ValuesIn(kPageVideoCases),
                         [](const testing::TestParamInfo<tPageVideoCase>& info) {
                           return std::string(info.param.m_Name);
                         });

// --- closing ---

struct tCloseCase {
  const char* m_Name;
  std::string m_Script;
  // The journal from the close on.
  std::vector<std::string> m_Tail;
};

void PrintTo(const tCloseCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tCloseCase kCloseCases[] = {
    {"EscapeKey", "tick 1\nkey escape\ntick 1\n", {"close", "window hide", "exit 0"}},
    {"ExitButton",
     "tick 1\nclick 737 176\n",
     {"close", "window hide", "playsound _KD_Data\\extro.wav", "exit 0"}},
    {"DesktopClose", "tick 1\nclose\n", {"close", "window hide", "exit 0"}},
    {"ScriptEnds", "tick 1\n", {"close", "window hide", "exit 0"}},
    {"ExitPressedButReleasedElsewhere",
     "tick 1\npress 737 176\nrelease 300 300\nkey escape\n",
     {"close", "window hide", "exit 0"}},
};

class ScenarioCloseTest : public ScenarioTest, public testing::WithParamInterface<tCloseCase> {};

TEST_P(ScenarioCloseTest, ClosesOnceAndPlaysTheFarewellOnlyAfterTheExitButton) {
  const tCloseCase& row = GetParam();
  tMenuRun run = Run(row.m_Script, {"main"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(run.BriefsFrom("close"), row.m_Tail) << JournalText(run);
  EXPECT_EQ(run.Briefs("close").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScenarioCloseTest, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<tCloseCase>& info) {
                           return std::string(info.param.m_Name);
                         });

TEST_F(ScenarioTest, ExitButtonClicksBeforeClosing) {
  tMenuRun run = Run("tick 1\nclick 737 176\n", {"main"});
  int click = run.IndexOf("sound play _kd_data\\click.wav");
  ASSERT_GE(click, 0) << JournalText(run);
  EXPECT_LT(click, run.IndexOf("close"));
}

}  // namespace

// --- the selected item's picture ---

// Pictures of other sizes than the area's 149 by 112, each in four quarters of their own colour,
// so that a screenshot tells where each quarter went.
constexpr char kPictureCatalogue[] = R"(##
page_id = main
#
item_name = Klein
item_image = _kd_data\small.bmp
item_run = a.exe
#
item_name = Lang
item_image = _kd_data\tall.bmp
item_run = b.exe
##
page_id = small
#
item_name = Klein
item_image = _kd_data\small.bmp
item_run = a.exe
##
page_id = tall
#
item_name = Lang
item_image = _kd_data\tall.bmp
item_run = b.exe
)";

constexpr uint8_t kQuarterIndex = 130;
constexpr tRect kItemArea = {650, 268, 799, 380};

void WriteQuarters(const std::string& path, int32_t width, int32_t height) {
  tBitmapFile file;
  file.m_Width = width;
  file.m_Height = height;
  file.m_Pixel = [width, height](int32_t x, int32_t y) {
    return static_cast<uint8_t>(kQuarterIndex + (x >= width / 2 ? 1 : 0) +
                                (y >= height / 2 ? 2 : 0));
  };
  WriteFile(path, file.Bytes());
}

// A press draws the chosen item's picture stretched into its area; a repaint (here the one of a
// one-item page, whose item is chosen as the page shows) draws it the same, whatever its size,
// and nothing of it lands outside the area.
TEST_F(ScenarioTest, ItemPicturesFillTheirAreaAfterAPressAndAfterARepaint) {
  tScenarioDisc disc{kPictureCatalogue, false};
  WriteDisc(disc);
  WriteQuarters(m_Dir / "disc/_kd_data/small.bmp", 60, 40);
  WriteQuarters(m_Dir / "disc/_kd_data/tall.bmp", 149, 300);

  tMenuRun pressed =
      Run("tick 1\nclick " + std::to_string(kFirstRow.x) + " " + std::to_string(kFirstRow.y) +
              "\nscreenshot " + Shot("press-small") + "\nclick " + std::to_string(kSecondRow.x) +
              " " + std::to_string(kSecondRow.y) + "\nscreenshot " + Shot("press-tall") + "\n",
          {"main"});
  EXPECT_EQ(pressed.m_Exit, 0);
  for (const char* page : {"small", "tall"}) {
    tMenuRun painted =
        Run("tick 2\nscreenshot " + Shot(std::string("paint-") + page) + "\n", {page});
    EXPECT_EQ(painted.m_Exit, 0);
  }

  for (const char* picture : {"small", "tall"}) {
    SCOPED_TRACE(picture);
    for (const char* way : {"press-", "paint-"}) {
      SCOPED_TRACE(way);
      tShot shot = ReadShotOrFail(way + std::string(picture));
      // Each quarter of the picture fills a quarter of the area, corner to corner.
      EXPECT_EQ(shot.Rgb(kItemArea.left, kItemArea.top), PaletteRgb(kQuarterIndex));
      EXPECT_EQ(shot.Rgb(kItemArea.right - 1, kItemArea.top), PaletteRgb(kQuarterIndex + 1));
      EXPECT_EQ(shot.Rgb(kItemArea.left, kItemArea.bottom - 1), PaletteRgb(kQuarterIndex + 2));
      EXPECT_EQ(shot.Rgb(kItemArea.right - 1, kItemArea.bottom - 1), PaletteRgb(kQuarterIndex + 3));
      // Nothing below the area: the tall picture at its own size would reach down to y 568.
      for (int32_t y : {kItemArea.bottom, kItemArea.bottom + 40, 440}) {
        EXPECT_EQ(shot.Rgb(700, y), kBackground) << "y " << y;
      }
    }
    tShot press = ReadShotOrFail("press-" + std::string(picture));
    tShot paint = ReadShotOrFail("paint-" + std::string(picture));
    int32_t differing = 0;
    for (int32_t y = kItemArea.top; y < kItemArea.bottom; ++y) {
      for (int32_t x = kItemArea.left; x < kItemArea.right; ++x) {
        differing += press.Rgb(x, y) != paint.Rgb(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels of the area differ between the press and the repaint";
  }
}

// --- a folder that is no disc ---

// Started where there is no _kd_data at all, the menu says so once and opens no window; a
// _kd_data in other letter case is a disc.
TEST_F(ScenarioTest, AFolderWithoutDiscDataIsSaidOnceBeforeAnyWindow) {
  tTempDir home;
  std::filesystem::create_directories(home / "Documents");
  WriteFile(home / "notes.txt", "not a disc");
  std::string journal = home / "journal";
  for (const std::vector<std::string>& way :
       {std::vector<std::string>{"--headless", "-C", home.Path(), "--journal", journal},
        std::vector<std::string>{"-C", home.Path()}}) {
    tRun run = RunKaderon(way);
    EXPECT_EQ(run.m_Exit, 2);
    EXPECT_EQ(std::count(run.m_Err.begin(), run.m_Err.end(), '\n'), 1) << run.m_Err;
    EXPECT_NE(run.m_Err.find(std::filesystem::canonical(home.Path()).string()), std::string::npos)
        << run.m_Err;
    EXPECT_NE(run.m_Err.find("_kd_data"), std::string::npos) << run.m_Err;
    EXPECT_NE(run.m_Err.find("-C"), std::string::npos) << run.m_Err;
  }
  // Nothing ran: not a window, not a message.
  EXPECT_EQ(ReadFile(journal).value_or(""), "");

  std::filesystem::create_directories(home / "_KD_Data");
  tRun disc = RunKaderon({"--headless", "-C", home.Path(), "--journal", journal});
  EXPECT_EQ(disc.m_Exit, 0) << disc.m_Err;
  // A disc whose _kd_data holds nothing keeps its messages.
  EXPECT_NE(ReadFile(journal).value_or("").find("failed to open data file"), std::string::npos);
}
