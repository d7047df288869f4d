// The real menu end to end: kaderon with its SDL/X11 backend on a private Xvfb display, worked
// with xdotool as a person would, watched through the display's own pixels. Each test has its
// own display, disc, settings file, error log folder and configuration folder.

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tDiscExtractor.h"
#include "platform/tDiscFiles.h"
#include "tests/BitmapFixtures.h"
#include "tests/ProgramFixtures.h"
#include "tests/ScenarioDisc.h"
#include "tests/TestSupport.h"
#include "tests/e2e/tE2eDisplay.h"
#include "tests/e2e/tE2eProcess.h"
#include "tests/e2e/tXdotool.h"

namespace {

using namespace std::chrono_literals;

// Generous: the machine is shared and the tests run side by side.
constexpr auto kWindowPatience = 20s;
constexpr auto kExitPatience = 15s;
constexpr auto kScreenPatience = 10s;

constexpr char kTitle[] = "KaderonCD";
constexpr int32_t kMenuWidth = 800;
constexpr int32_t kMenuHeight = 600;

// The frames of a button strip, counted from the top, for its states.
constexpr int32_t kNormalFrame = 0;
constexpr int32_t kHighlightedFrame = 1;
constexpr int32_t kPressedFrame = 2;
constexpr int32_t kDisabledFrame = 3;

// Places of the menu in its own coordinates: a spot of bare background, the rows of the item
// list (24 pixels high from y 200) and a point inside the item picture area.
constexpr tPoint kBareSpot = {300, 100};
constexpr tPoint kItemPictureProbe = {655, 273};
constexpr tPoint kPagePictureProbe = {427 - tScenarioDisc::kPictureSize / 2, 210};

constexpr tPoint Row(int32_t index) {
  return {500, 200 + 24 * index + 12};
}

const uint32_t kBackground = PaletteRgb(tScenarioDisc::kBackgroundIndex);
const uint32_t kItemPicture = PaletteRgb(tScenarioDisc::kItemPictureIndex);
const uint32_t kSecretPicture = PaletteRgb(tScenarioDisc::kSinglePictureIndex);

std::string Hex(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

// The tests start on a page of four items, one for each way a program start leaves the menu and
// one behind a question; "main", which a start without a page would show, has neither picture
// nor items. The programs are native twins of the ".exe" names, written by the fixture.
constexpr char kStartPage[] = "spellen";
constexpr char kCatalogue[] = R"(// the end-to-end disc
##
page_id = main
##
page_id = spellen
page_image = _kd_data\page.bmp
#
item_name = Sluiten
item_image = _kd_data\item.bmp
item_run = apps\e2eclose.exe
item_menu_r = close
item_install = apps\e2eopen.exe
item_menu_i = open
#
item_name = Openlaten
item_run = apps\e2eopen.exe
item_menu_r = open
#
item_name = Via de starter
item_run = apps\e2elaunch.exe
item_menu_r = launcher
#
item_name = Geheim
item_image = _kd_data\single.bmp
item_run = apps\e2eopen.exe
item_menu_r = open
item_password = Hoe heet de kat?:Minous
)";

constexpr int32_t kCloseRow = 0;
constexpr int32_t kOpenRow = 1;
constexpr int32_t kLauncherRow = 2;
constexpr int32_t kSecretRow = 3;

constexpr char kSoundOff[] = "\"sound\"=dword:00000000";
constexpr char kSoundOn[] = "\"sound\"=dword:00000001";

// The five animation strips, which the timer moves whenever it likes: where they lie on the
// menu, read from the disc's own pictures.
struct tArea {
  int32_t m_Left;
  int32_t m_Top;
  int32_t m_Width;
  int32_t m_Height;

  bool Holds(int32_t x, int32_t y) const {
    return x >= m_Left && x < m_Left + m_Width && y >= m_Top && y < m_Top + m_Height;
  }
};

int32_t LittleEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  }
  return static_cast<int32_t>(value);
}

std::vector<tArea> AnimationAreas(const std::string& disc) {
  struct tStrip {
    const char* m_File;
    int32_t m_Frames;
    tPoint m_Position;
  };
  const tStrip strips[] = {{"anim_03.bmp", 4, {672, 458}},
                           {"anim_04.bmp", 4, {732, 442}},
                           {"matrix_1.bmp", 4, {1, 159}},
                           {"matrix_2.bmp", 4, {1, 590}},
                           {"kd_anim.bmp", 15, {1, 60}}};
  std::vector<tArea> areas;
  for (const tStrip& strip : strips) {
    std::string bytes = ReadFile(disc + "/_kd_data/" + strip.m_File).value_or("");
    if (bytes.size() < 26) {
      ADD_FAILURE() << "no strip " << strip.m_File;
      continue;
    }
    int32_t height = LittleEndian32(bytes, 22);
    areas.push_back({strip.m_Position.x, strip.m_Position.y, LittleEndian32(bytes, 18),
                     (height < 0 ? -height : height) / strip.m_Frames});
  }
  return areas;
}

// How two pictures of the menu differ outside the areas left out: the count of pixels, and the
// first one.
struct tDifference {
  int64_t m_Count = 0;
  std::string m_First;
};

tDifference Compare(const tScreenImage& a, const tScreenImage& b, const std::vector<tArea>& skip) {
  tDifference difference;
  if (a.m_Width != b.m_Width || a.m_Height != b.m_Height) {
    difference.m_Count = -1;
    difference.m_First = "sizes differ";
    return difference;
  }
  for (int32_t y = 0; y < a.m_Height; ++y) {
    for (int32_t x = 0; x < a.m_Width; ++x) {
      bool skipped = false;
      for (const tArea& area : skip) {
        skipped = skipped || area.Holds(x, y);
      }
      if (skipped || a.At(x, y) == b.At(x, y)) {
        continue;
      }
      if (difference.m_Count++ == 0) {
        difference.m_First = "(" + std::to_string(x) + ", " + std::to_string(y) +
                             "): " + Hex(a.At(x, y)) + " against " + Hex(b.At(x, y));
      }
    }
  }
  return difference;
}

void WritePng(const std::string& path, const tScreenImage& shot) {
  std::vector<uint8_t> rgb;
  for (uint32_t pixel : shot.m_Pixels) {
    rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<uint8_t>(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<uint32_t>(shot.m_Width);
  image.height = static_cast<uint32_t>(shot.m_Height);
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// The windows in a few words, for a failure's message.
std::string Describe(const std::vector<tScreenWindow>& windows) {
  std::string text;
  for (const tScreenWindow& window : windows) {
    text += "window \"" + window.m_Title + "\" " + std::to_string(window.m_Width) + "x" +
            std::to_string(window.m_Height) + " at " + std::to_string(window.m_X) + ", " +
            std::to_string(window.m_Y) + "\n";
  }
  return text;
}

class MenuE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Disc.Write(m_Dir / "disc");
    // Each program writes down the folder it ran in.
    WriteScript(m_Dir / "disc/apps/e2eclose", RecordFolder(m_Dir / "close.out"));
    WriteScript(m_Dir / "disc/apps/e2eopen", RecordFolder(m_Dir / "open.out"));
    WriteScript(m_Dir / "disc/apps/e2elaunch", RecordFolder(m_Dir / "launch.out"));
    std::filesystem::create_directories(m_Dir / "tmp");
    std::filesystem::create_directories(m_Dir / "config");
  }

  // Starts the test's display and points everything started from here at it: SDL's X11 video
  // and dummy sound, the error log and the settings folder inside the test's own folder, and
  // the menu's trace of its pages on its output.
  void StartDisplay(int32_t width = 1024, int32_t height = 768) {
    m_pDisplay = std::make_unique<tE2eDisplay>(width, height);
    ASSERT_FALSE(m_pDisplay->Name().empty()) << "Xvfb did not start";
    const std::pair<const char*, std::string> variables[] = {
        {"DISPLAY", m_pDisplay->Name()}, {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "dummy"},    {"TMP", m_Dir / "tmp"},
        {"TEMP", m_Dir / "tmp"},         {"XDG_CONFIG_HOME", m_Dir / "config"},
        {"KADERON_TRACE", "1"},
    };
    for (const auto& [name, value] : variables) {
      m_Environment.push_back(std::make_unique<tScopedEnv>(name, value.c_str()));
    }
  }

  // Starts the menu on a disc with the test's settings file; its output goes to menu.log.
  std::unique_ptr<tE2eProcess> StartMenu(const std::vector<std::string>& arguments = {kStartPage},
                                         const std::string& disc = "") {
    std::vector<std::string> words = {"-C", disc.empty() ? m_Dir / "disc" : disc, "--settings",
                                      Settings()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    auto menu = std::make_unique<tE2eProcess>(KADERON_PATH, words, m_Dir / "menu.log");
    EXPECT_TRUE(menu->Started());
    return menu;
  }

  std::string Settings() const { return m_Dir / "settings.reg"; }
  std::string MenuLog() const { return ReadFile(m_Dir / "menu.log").value_or(""); }

  // The menu a launcher started again shows the page the first copy left, without the intro,
  // and its trace follows the first copy's in the same output, which it inherits; then it ends.
  // The first copy has ended, and its window with it: a menu window now is the new copy's.
  void ComesBackOnItsPage() {
    std::optional<tScreenWindow> again;
    WaitUntil(
        [&] {
          std::vector<tScreenWindow> windows = MenuWindows();
          if (windows.size() == 1) {
            again = windows[0];
          }
          return again.has_value();
        },
        kWindowPatience);
    ASSERT_TRUE(again) << "the menu did not come back\n" << MenuLog();
    m_Window = *again;
    EXPECT_EQ(Hex(AwaitPixel(kPagePictureProbe, PaletteRgb(tScenarioDisc::kPagePictureIndex))),
              Hex(PaletteRgb(tScenarioDisc::kPagePictureIndex)));
    std::string page = std::string("event page id=\"") + kStartPage + "\"\n";
    EXPECT_EQ(MenuLog(), page + "event exit code=0\n" + page);
    ASSERT_TRUE(KeyToMenu("Escape"));
    EXPECT_TRUE(AwaitNoMenuWindow());
  }

  // The mapped windows titled like the menu and as large as it.
  std::vector<tScreenWindow> MenuWindows() {
    std::vector<tScreenWindow> found;
    for (const tScreenWindow& window : m_pDisplay->MappedWindows()) {
      if (window.m_Title == kTitle && window.m_Width == kMenuWidth &&
          window.m_Height == kMenuHeight) {
        found.push_back(window);
      }
    }
    return found;
  }

  // Waits for the menu's window to show with its page and to take input; the window is then
  // where the test's pointer and screenshots go.
  std::optional<tScreenWindow> AwaitMenu() {
    std::optional<tScreenWindow> window;
    WaitUntil(
        [&] {
          std::vector<tScreenWindow> windows = MenuWindows();
          if (windows.size() == 1 && MenuLog().find("page ") != std::string::npos) {
            window = windows.front();
          }
          return window.has_value();
        },
        kWindowPatience);
    if (window) {
      m_Window = *window;
      EXPECT_TRUE(SettleInput());
    }
    return window;
  }

  // The menu takes the keyboard focus as it shows (the test gives it back after the password
  // question), and SDL drops a click that it reads within a few milliseconds of gaining the
  // focus (see FocusingClickActs below). So before the test clicks: the focus is the menu's, the
  // menu has answered pointer moves that came after it, and a moment more has passed.
  // giveFocus: the test stands in for a window manager and gives the menu the focus until it
  // has it (nothing else does once the password question has closed on a bare display).
  testing::AssertionResult SettleInput(bool giveFocus = false) {
    constexpr auto kFocusClickWindow = 30ms;
    bool focused = WaitUntil(
        [&] {
          if (m_pDisplay->FocusedWindow() == m_Window.m_Id) {
            return true;
          }
          if (giveFocus) {
            xdotool::Focus(m_Window.m_Id);
          }
          return false;
        },
        kScreenPatience);
    if (!focused) {
      return testing::AssertionFailure() << "the focus is on " << m_pDisplay->FocusedWindow()
                                         << ", not on the menu's " << m_Window.m_Id;
    }
    // The page is traced before it is painted; the window is black until the first paint.
    tPoint button = tScenarioDisc::kExit.Probe();
    if (!WaitUntil([&] { return Pixel(button).value_or(0) != 0; }, kScreenPatience)) {
      return testing::AssertionFailure() << "the menu is not painted";
    }
    // The exit button lights up under the pointer and goes out when it leaves: the menu answers
    // the pointer. Its resting look is the one it keeps with the pointer away.
    if (!MoveTo(kBareSpot)) {
      return testing::AssertionFailure() << "the pointer can't be moved";
    }
    std::optional<uint32_t> resting;
    std::optional<uint32_t> before = Pixel(button);
    bool steady = WaitUntil(
        [&] {
          std::this_thread::sleep_for(100ms);
          resting = Pixel(button);
          bool same = resting && resting == before;
          before = resting;
          return same;
        },
        kScreenPatience);
    if (!steady) {
      return testing::AssertionFailure() << "the exit button doesn't come to rest";
    }
    if (!MoveTo(button) || !WaitUntil([&] { return Pixel(button) != resting; }, kScreenPatience)) {
      return testing::AssertionFailure() << "the exit button doesn't light up under the pointer";
    }
    if (!MoveTo(kBareSpot) ||
        !WaitUntil([&] { return Pixel(button) == resting; }, kScreenPatience)) {
      return testing::AssertionFailure() << "the exit button stays lit";
    }
    std::this_thread::sleep_for(kFocusClickWindow);
    return testing::AssertionSuccess();
  }

  bool AwaitNoMenuWindow() {
    return WaitUntil([&] { return !m_pDisplay->HasWindowTitled(kTitle); }, kExitPatience);
  }

  tPoint OnScreen(tPoint client) const {
    return {m_Window.m_X + client.x, m_Window.m_Y + client.y};
  }

  bool Click(tPoint client) {
    tPoint point = OnScreen(client);
    return xdotool::Click(point.x, point.y);
  }
  bool MoveTo(tPoint client) {
    tPoint point = OnScreen(client);
    return xdotool::MoveTo(point.x, point.y);
  }
  // A key to the menu's window, focused first as a click on it would.
  bool KeyToMenu(const std::string& name) {
    return xdotool::Focus(m_Window.m_Id) && xdotool::Key(name);
  }

  std::optional<uint32_t> Pixel(tPoint client) {
    tPoint point = OnScreen(client);
    std::optional<tScreenImage> shot = m_pDisplay->Grab(point.x, point.y, 1, 1);
    return shot ? std::optional<uint32_t>(shot->At(0, 0)) : std::nullopt;
  }

  // Waits until the menu shows the colour at the point; the colour it shows at the end.
  uint32_t AwaitPixel(tPoint client, uint32_t rgb) {
    std::optional<uint32_t> seen;
    WaitUntil(
        [&] {
          seen = Pixel(client);
          return seen == rgb;
        },
        kScreenPatience);
    return seen.value_or(0xFFFFFFFF);
  }

  std::optional<tScreenImage> MenuShot() {
    return m_pDisplay->Grab(m_Window.m_X, m_Window.m_Y, kMenuWidth, kMenuHeight);
  }

  // Selects the row's item and waits until the run button shows the item can run.
  void SelectItem(int32_t row) {
    ASSERT_TRUE(Click(Row(row)));
    EXPECT_EQ(
        Hex(AwaitPixel(tScenarioDisc::kRun.Probe(), FrameRgb(tScenarioDisc::kRun, kNormalFrame))),
        Hex(FrameRgb(tScenarioDisc::kRun, kNormalFrame)))
        << "the run button stays greyed after a click on row " << row;
  }

  tTempDir m_Dir;
  tScenarioDisc m_Disc{kCatalogue, false};
  std::unique_ptr<tE2eDisplay> m_pDisplay;
  std::vector<std::unique_ptr<tScopedEnv>> m_Environment;
  tScreenWindow m_Window;
};

// --- start-up ---

struct tPlaceCase {
  const char* m_Name;
  int32_t m_ScreenWidth;
  int32_t m_ScreenHeight;
  tPoint m_Position;
};

void PrintTo(const tPlaceCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tPlaceCase kPlaceCases[] = {
    {"Screen1024x768", 1024, 768, {112, 84}},
    {"Screen800x600", 800, 600, {0, 0}},
    // Only the width is tested: a low screen shows the menu reaching above its top.
    {"Screen800x480", 800, 480, {0, -60}},
};

class MenuPlaceTest : public MenuE2eTest, public testing::WithParamInterface<tPlaceCase> {};

TEST_P(MenuPlaceTest, ComesUpCentredWithItsPage) {
  const tPlaceCase& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartDisplay(row.m_ScreenWidth, row.m_ScreenHeight));
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  EXPECT_EQ(m_Window.m_X, row.m_Position.x);
  EXPECT_EQ(m_Window.m_Y, row.m_Position.y);

  // The background, the page picture and the buttons as a fresh start leaves them.
  EXPECT_EQ(Hex(AwaitPixel(kPagePictureProbe, PaletteRgb(tScenarioDisc::kPagePictureIndex))),
            Hex(PaletteRgb(tScenarioDisc::kPagePictureIndex)));
  EXPECT_EQ(Hex(*Pixel(kBareSpot)), Hex(kBackground));
  EXPECT_EQ(Hex(*Pixel(tScenarioDisc::kRun.Probe())),
            Hex(FrameRgb(tScenarioDisc::kRun, kDisabledFrame)));
  EXPECT_EQ(Hex(*Pixel(tScenarioDisc::kSound.Probe())),
            Hex(FrameRgb(tScenarioDisc::kSound, kNormalFrame)));
  EXPECT_EQ(Hex(*Pixel(tScenarioDisc::kExit.Probe())),
            Hex(FrameRgb(tScenarioDisc::kExit, kNormalFrame)));
  EXPECT_TRUE(menu->Running());
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPlaceTest, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<tPlaceCase>& info) {
                           return std::string(info.param.m_Name);
                         });

TEST_F(MenuE2eTest, SecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> first = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_TRUE(MoveTo(kBareSpot));
  AwaitPixel(kPagePictureProbe, PaletteRgb(tScenarioDisc::kPagePictureIndex));
  std::optional<tScreenImage> before = MenuShot();
  ASSERT_TRUE(before);
  tScreenWindow window = m_Window;

  tE2eProcess second(KADERON_PATH, {"-C", m_Dir / "disc", "--settings", Settings(), kStartPage},
                     m_Dir / "second.log");
  EXPECT_EQ(second.WaitForExit(kExitPatience), 0);
  // Its trace has its end and nothing before: no page, no window.
  EXPECT_EQ(ReadFile(m_Dir / "second.log").value_or(""), "event exit code=0\n");

  // The first runs on in the same place with the same picture but for its animations.
  EXPECT_TRUE(first->Running());
  std::vector<tScreenWindow> windows = MenuWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].m_Id, window.m_Id);
  EXPECT_EQ(windows[0].m_X, window.m_X);
  EXPECT_EQ(windows[0].m_Y, window.m_Y);
  std::optional<tScreenImage> after = MenuShot();
  ASSERT_TRUE(after);
  tDifference difference = Compare(*before, *after, AnimationAreas(m_Dir / "disc"));
  EXPECT_EQ(difference.m_Count, 0) << difference.m_First;

  // And it still answers.
  ASSERT_TRUE(KeyToMenu("Escape"));
  EXPECT_EQ(first->WaitForExit(kExitPatience), 0);
}

TEST_F(MenuE2eTest, WindowOfTheGameStopsTheStart) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  m_pDisplay->AddWindow("Actua Soccer 2");
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
  EXPECT_FALSE(m_pDisplay->HasWindowTitled(kTitle));
  EXPECT_EQ(MenuLog().find("page "), std::string::npos) << MenuLog();
}

TEST_F(MenuE2eTest, NarrowScreenShowsTheResolutionMessage) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay(640, 480));
  std::unique_ptr<tE2eProcess> menu = StartMenu();

  // A message box with the menu's title, smaller than the menu, waits for its OK.
  std::optional<tScreenWindow> box;
  WaitUntil(
      [&] {
        for (const tScreenWindow& window : m_pDisplay->MappedWindows()) {
          if (window.m_Title == kTitle) {
            box = window;
          }
        }
        return box.has_value();
      },
      kWindowPatience);
  ASSERT_TRUE(box) << MenuLog();
  EXPECT_LT(box->m_Width, kMenuWidth);
  EXPECT_LT(box->m_Height, kMenuHeight);
  EXPECT_TRUE(menu->Running()) << "the program ended without waiting for the message's OK";

  ASSERT_TRUE(xdotool::Focus(box->m_Id));
  ASSERT_TRUE(xdotool::Key("Return"));
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
  EXPECT_EQ(MenuLog().find("page "), std::string::npos) << "the menu came up all the same";
  EXPECT_TRUE(MenuWindows().empty());
}

// --- pointing, clicking, closing ---

TEST_F(MenuE2eTest, PointingAndClickingAnItemShowsItsPictureAndEnablesItsButtons) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();

  ASSERT_NO_FATAL_FAILURE(SelectItem(kCloseRow));
  EXPECT_EQ(Hex(AwaitPixel(kItemPictureProbe, kItemPicture)), Hex(kItemPicture));
  EXPECT_EQ(Hex(*Pixel(tScenarioDisc::kInstall.Probe())),
            Hex(FrameRgb(tScenarioDisc::kInstall, kNormalFrame)));
  // Now the enabled run button lights up under the pointer.
  ASSERT_TRUE(MoveTo(tScenarioDisc::kRun.Probe()));
  EXPECT_EQ(Hex(AwaitPixel(tScenarioDisc::kRun.Probe(),
                           FrameRgb(tScenarioDisc::kRun, kHighlightedFrame))),
            Hex(FrameRgb(tScenarioDisc::kRun, kHighlightedFrame)));

  // An item without a picture wipes the area, and install greys out: it has nothing to install.
  ASSERT_NO_FATAL_FAILURE(SelectItem(kOpenRow));
  EXPECT_EQ(Hex(AwaitPixel(kItemPictureProbe, kBackground)), Hex(kBackground));
  EXPECT_EQ(Hex(*Pixel(tScenarioDisc::kInstall.Probe())),
            Hex(FrameRgb(tScenarioDisc::kInstall, kDisabledFrame)));
  // A second click on it drops the selection.
  ASSERT_TRUE(Click(Row(kOpenRow)));
  EXPECT_EQ(
      Hex(AwaitPixel(tScenarioDisc::kRun.Probe(), FrameRgb(tScenarioDisc::kRun, kDisabledFrame))),
      Hex(FrameRgb(tScenarioDisc::kRun, kDisabledFrame)));
  EXPECT_TRUE(menu->Running());
}

// The click that gives the menu the keyboard focus acts. A window manager that focuses windows
// on a click hands the menu the focus and the click together, and SDL drops a button press that
// it reads within a few milliseconds of gaining the focus unless it is told not to: the reader's
// first click on the menu after working in another window (a program started in the "open"
// mode, say) would do nothing. A click on a window that is not active acts as any other.
TEST_F(MenuE2eTest, FocusingClickActs) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_TRUE(xdotool::Focus(m_pDisplay->AddWindow("Kladblok")));

  tPoint row = OnScreen(Row(kCloseRow));
  ASSERT_TRUE(xdotool::FocusAndClick(m_Window.m_Id, row.x, row.y));
  uint32_t enabled = FrameRgb(tScenarioDisc::kRun, kNormalFrame);
  EXPECT_EQ(Hex(AwaitPixel(tScenarioDisc::kRun.Probe(), enabled)), Hex(enabled))
      << "the click that focused the menu selected nothing";
}

struct tCloseCase {
  const char* m_Name;
  bool m_ByKey;
};

void PrintTo(const tCloseCase& row, std::ostream* out) {
  *out << row.m_Name;
}

class MenuCloseTest : public MenuE2eTest, public testing::WithParamInterface<tCloseCase> {};

TEST_P(MenuCloseTest, ClosesTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  if (GetParam().m_ByKey) {
    ASSERT_TRUE(KeyToMenu("Escape"));
  } else {
    ASSERT_TRUE(Click(tScenarioDisc::kExit.Probe()));
  }
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0) << MenuLog();
  EXPECT_FALSE(m_pDisplay->HasWindowTitled(kTitle));
  // Closing starts nothing.
  EXPECT_FALSE(ReadFile(m_Dir / "close.out"));
}

const tCloseCase kCloseCases[] = {{"EscapeKey", true}, {"ExitButton", false}};

INSTANTIATE_TEST_SUITE_P(Ways, MenuCloseTest, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<tCloseCase>& info) {
                           return std::string(info.param.m_Name);
                         });

// --- starting programs in each menu mode ---

TEST_F(MenuE2eTest, RunInCloseModeStartsTheProgramInItsFolderAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_NO_FATAL_FAILURE(SelectItem(kCloseRow));
  ASSERT_TRUE(Click(tScenarioDisc::kRun.Probe()));

  EXPECT_EQ(AwaitFile(m_Dir / "close.out"), FolderLine(m_Dir / "disc/apps")) << MenuLog();
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
  EXPECT_TRUE(AwaitNoMenuWindow());
}

TEST_F(MenuE2eTest, RunInOpenModeStartsTheProgramAndStaysOpen) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_NO_FATAL_FAILURE(SelectItem(kOpenRow));
  ASSERT_TRUE(Click(tScenarioDisc::kRun.Probe()));

  // The path is started from the disc's folder, which stays the current one.
  EXPECT_EQ(AwaitFile(m_Dir / "open.out"), FolderLine(m_Dir / "disc")) << MenuLog();
  // The start took the selection away; the menu still answers a click with the picture.
  EXPECT_EQ(
      Hex(AwaitPixel(tScenarioDisc::kRun.Probe(), FrameRgb(tScenarioDisc::kRun, kDisabledFrame))),
      Hex(FrameRgb(tScenarioDisc::kRun, kDisabledFrame)));
  ASSERT_NO_FATAL_FAILURE(SelectItem(kCloseRow));
  EXPECT_EQ(Hex(AwaitPixel(kItemPictureProbe, kItemPicture)), Hex(kItemPicture));
  EXPECT_TRUE(menu->Running());
  EXPECT_EQ(MenuWindows().size(), 1u);

  ASSERT_TRUE(KeyToMenu("Escape"));
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
}

TEST_F(MenuE2eTest, RunInLauncherModeClosesRunsTheProgramAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_NO_FATAL_FAILURE(SelectItem(kLauncherRow));
  ASSERT_TRUE(Click(tScenarioDisc::kRun.Probe()));

  // The menu closes first; the launcher it leaves behind runs the program in its folder.
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0) << MenuLog();
  EXPECT_EQ(AwaitFile(m_Dir / "launch.out"), FolderLine(m_Dir / "disc/apps")) << MenuLog();

  // Then the menu comes back on the page it left, without the intro. The first copy has ended,
  // and its window with it: a menu window now is the new copy's.
  ASSERT_NO_FATAL_FAILURE(ComesBackOnItsPage());
}

TEST_F(MenuE2eTest, FromADiscImageTheLauncherRunsTheProgramFromTheCacheAndComesBackOnIt) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  m_Environment.push_back(
      std::make_unique<tScopedEnv>("XDG_CACHE_HOME", (m_Dir / "cache").c_str()));
  std::string image = m_Dir / "disc.iso";
  std::string make = "genisoimage -quiet -J -R -V E2E_DISC -o '" + image + "' '" + m_Dir / "disc" +
                     "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  tDiscFiles disc(image);
  ASSERT_TRUE(disc.Image()) << disc.ImageError();
  std::string cache = tDiscExtractor::CacheFolder(*disc.Image());
  std::unique_ptr<tE2eProcess> menu = StartMenu({kStartPage}, image);
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_NO_FATAL_FAILURE(SelectItem(kLauncherRow));
  ASSERT_TRUE(Click(tScenarioDisc::kRun.Probe()));

  // The program's folder is copied out of the image, and the program runs there.
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0) << MenuLog();
  ASSERT_TRUE(AwaitFile(m_Dir / "launch.out")) << MenuLog();
  EXPECT_EQ(AwaitFile(m_Dir / "launch.out"), FolderLine(cache + "/apps")) << MenuLog();

  // The menu comes back, on the image and its page.
  ASSERT_NO_FATAL_FAILURE(ComesBackOnItsPage());
}

// --- the password question ---

struct tAnswerCase {
  const char* m_Name;
  const char* m_Typed;
  bool m_Accepted;
};

void PrintTo(const tAnswerCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tAnswerCase kAnswerCases[] = {
    {"RightInOtherCase", "mINOUS", true},
    {"Wrong", "Felix", false},
    {"RightWithTrailingBlank", "Minous ", false},
};

class MenuPasswordTest : public MenuE2eTest, public testing::WithParamInterface<tAnswerCase> {};

TEST_P(MenuPasswordTest, TypedAnswerDecides) {
  const tAnswerCase& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_TRUE(Click(Row(kSecretRow)));

  // The question stands over the menu where the page buttons begin, 320 by 182 pixels.
  std::optional<tScreenWindow> dialog;
  WaitUntil(
      [&] {
        for (const tScreenWindow& window : m_pDisplay->MappedWindows()) {
          if (window.m_Width == 320 && window.m_Height == 182) {
            dialog = window;
          }
        }
        return dialog.has_value();
      },
      kWindowPatience);
  ASSERT_TRUE(dialog) << "no question asked\n"
                      << Describe(m_pDisplay->MappedWindows()) << MenuLog();
  EXPECT_EQ(dialog->m_X, m_Window.m_X + 107);
  EXPECT_EQ(dialog->m_Y, m_Window.m_Y + 168);

  ASSERT_TRUE(xdotool::Focus(dialog->m_Id));
  ASSERT_TRUE(xdotool::Type(row.m_Typed));
  ASSERT_TRUE(xdotool::Key("Return"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const tScreenWindow& window : m_pDisplay->MappedWindows()) {
          if (window.m_Id == dialog->m_Id) {
            return false;
          }
        }
        return true;
      },
      kWindowPatience))
      << "the question stays open";
  // Without a window manager nothing gives the menu the focus back when the question closes
  // (it falls to the root window); the test gives it back as a window manager would.
  ASSERT_TRUE(SettleInput(true));

  uint32_t run = FrameRgb(tScenarioDisc::kRun, row.m_Accepted ? kNormalFrame : kDisabledFrame);
  uint32_t picture = row.m_Accepted ? kSecretPicture : kBackground;
  EXPECT_EQ(Hex(AwaitPixel(tScenarioDisc::kRun.Probe(), run)), Hex(run));
  EXPECT_EQ(Hex(AwaitPixel(kItemPictureProbe, picture)), Hex(picture));
  if (row.m_Accepted) {
    ASSERT_TRUE(Click(tScenarioDisc::kRun.Probe()));
    EXPECT_EQ(AwaitFile(m_Dir / "open.out"), FolderLine(m_Dir / "disc"));
  }
  EXPECT_TRUE(menu->Running());
}

INSTANTIATE_TEST_SUITE_P(Answers, MenuPasswordTest, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<tAnswerCase>& info) {
                           return std::string(info.param.m_Name);
                         });

// --- the sound setting ---

TEST_F(MenuE2eTest, SoundSwitchIsStoredAndReadAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_TRUE(Click(tScenarioDisc::kSound.Probe()));
  EXPECT_TRUE(WaitUntil(
      [&] { return ReadFile(Settings()).value_or("").find(kSoundOff) != std::string::npos; },
      kScreenPatience))
      << ReadFile(Settings()).value_or("(no settings file)");
  ASSERT_TRUE(KeyToMenu("Escape"));
  ASSERT_EQ(menu->WaitForExit(kExitPatience), 0);
  // Nothing was written to the user's own settings.
  EXPECT_FALSE(std::filesystem::exists(m_Dir / "config/kaderoncd"));

  // The next start comes up with the switch latched off; a click turns the sound on again.
  menu = StartMenu();
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  ASSERT_TRUE(MoveTo(kBareSpot));
  uint32_t off = FrameRgb(tScenarioDisc::kSound, kPressedFrame);
  EXPECT_EQ(Hex(AwaitPixel(tScenarioDisc::kSound.Probe(), off)), Hex(off));
  ASSERT_TRUE(Click(tScenarioDisc::kSound.Probe()));
  EXPECT_TRUE(WaitUntil(
      [&] { return ReadFile(Settings()).value_or("").find(kSoundOn) != std::string::npos; },
      kScreenPatience))
      << ReadFile(Settings()).value_or("(no settings file)");
  ASSERT_TRUE(KeyToMenu("Escape"));
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
}

// --- the same engine draws both backends ---

// The real window and a headless run of the same input show the same pixels. The five
// animations are left out: the real timer moves them on the wall clock, the headless one on
// its ticks. Everything else on the menu must agree exactly.
struct tSameCase {
  const char* m_Name;
  bool m_DemoDisc;
  // Clicks in menu coordinates, in order, before the pointer rests on a bare spot.
  std::vector<tPoint> m_Clicks;
};

void PrintTo(const tSameCase& row, std::ostream* out) {
  *out << row.m_Name;
}

const tSameCase kSameCases[] = {
    {"ScenarioDiscFreshStart", false, {}},
    {"ScenarioDiscItemChosen", false, {Row(kCloseRow)}},
    {"DemoDiscFreshStart", true, {}},
    {"DemoDiscTwoClicks", true, {Row(1), Row(0)}},
};

class MenuSamePixelsTest : public MenuE2eTest, public testing::WithParamInterface<tSameCase> {};

TEST_P(MenuSamePixelsTest, HeadlessScreenshotMatchesTheRealWindow) {
  const tSameCase& row = GetParam();
  std::string disc = row.m_DemoDisc ? std::string(KD_DEMO_DISC) : m_Dir / "disc";
  std::string page = row.m_DemoDisc ? "main" : kStartPage;

  // The headless run first: the screenshot after the clicks, the pointer at rest.
  std::string script = "tick 1\n";
  for (tPoint click : row.m_Clicks) {
    std::string at = std::to_string(click.x) + " " + std::to_string(click.y);
    script += "move " + at + "\nclick " + at + "\ntick 1\n";
  }
  script += "move " + std::to_string(kBareSpot.x) + " " + std::to_string(kBareSpot.y) +
            "\ntick 1\nscreenshot " + m_Dir / "headless.png" + "\n";
  WriteFile(m_Dir / "script", script);
  int headless = RunToEnd(KADERON_PATH, {"--headless", "-C", disc, "--settings", Settings(),
                                         "--script", m_Dir / "script", "--journal",
                                         m_Dir / "journal", "--screen", "1024x768", page});
  ASSERT_EQ(headless, 0);
  std::optional<tScreenImage> expected = ReadPng(m_Dir / "headless.png");
  ASSERT_TRUE(expected);

  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  std::unique_ptr<tE2eProcess> menu = StartMenu({page}, disc);
  ASSERT_TRUE(AwaitMenu()) << MenuLog();
  for (tPoint click : row.m_Clicks) {
    ASSERT_TRUE(Click(click));
  }
  ASSERT_TRUE(MoveTo(kBareSpot));

  // The real window catches up with its input in its own time.
  std::vector<tArea> animations = AnimationAreas(disc);
  std::optional<tScreenImage> real;
  tDifference difference;
  WaitUntil(
      [&] {
        real = MenuShot();
        difference = real ? Compare(*real, *expected, animations) : tDifference{-1, "no shot"};
        return difference.m_Count == 0;
      },
      kScreenPatience);
  if (difference.m_Count != 0 && real) {
    // Kept beside the test for whoever looks into it.
    std::string keep = std::string(row.m_Name) + "-";
    WritePng(keep + "real.png", *real);
    WritePng(keep + "headless.png", *expected);
  }
  EXPECT_EQ(difference.m_Count, 0) << "real against headless at " << difference.m_First;
  ASSERT_TRUE(KeyToMenu("Escape"));
  EXPECT_EQ(menu->WaitForExit(kExitPatience), 0);
}

INSTANTIATE_TEST_SUITE_P(Discs, MenuSamePixelsTest, testing::ValuesIn(kSameCases),
                         [](const testing::TestParamInfo<tSameCase>& info) {
                           return std::string(info.param.m_Name);
                         });

}  // namespace
