/*
 * Tests tSdlPlatform against a test display: finding top-level windows by their exact title, the
 * screen size, the pointer position, the stored dialog colours, message boxes and trace output. It
 * also checks the message box colour scheme and how the sound focus reaches each device. The X11
 * fixture creates windows with chosen names and can set the window manager's client list, so
 * FindWindow is tested both through that list and over the whole window tree.
 */
#include "platform/sdl/tSdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/tSdlFocusedSoundDevice.h"
#include "platform/sdl/tSdlMessageBox.h"
#include "tests/TestSupport.h"
#include "tests/sdl/tRecordingHandler.h"
#include "tests/sdl/tTestDisplay.h"
#include "tests/sdl/tX11Fixture.h"

namespace {

class SdlPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!tTestDisplay::Start()) {
      GTEST_SKIP() << "no Xvfb to look at";
    }
    m_pX11 = std::make_unique<tX11Fixture>();
    ASSERT_TRUE(m_pX11->IsOpen());
  }

  tTempDir m_Disc;
  std::unique_ptr<tX11Fixture> m_pX11;
  // Declared after m_Disc, so the directory path already exists when the platform is built;
  // members are built before SetUp runs.
  tSdlPlatform m_Platform{m_Disc.Path()};
};

// Titles are given in Windows-1252. The fixture stores one title as Latin-1 in WM_NAME and one as
// UTF-8 in _NET_WM_NAME, so both encodings must match the same code-page title. A prefix, a
// trailing space or an empty string never match, and the platform's own window is found even
// before it is shown.
TEST_F(SdlPlatformTest, FindsTopLevelWindowsByTheirExactTitle) {
  m_pX11->AddStoredName("Actua Soccer 2");
  m_pX11->AddStoredName("Caf\xE9");           // WM_NAME in Latin-1
  m_pX11->AddNetName("Bj\xC3\xB6rk");         // _NET_WM_NAME in UTF-8
  m_pX11->AddNestedStoredName("Inner Game");  // below a frame
  tRecordingHandler handler;
  // Our own window is found while it is still hidden: a second copy sees it at once.
  std::unique_ptr<tWindow> window =
      m_Platform.CreateMainWindow("KaderonCD", {112, 84, 912, 684}, handler);
  ASSERT_NE(window, nullptr);

  struct tCase {
    const char* m_Title;  // Windows-1252
    bool m_Found;
  };
  const tCase cases[] = {
      {"Actua Soccer 2", true},
      {"Caf\xE9", true},
      {"Bj\xF6rk", true},
      {"Inner Game", true},
      {"KaderonCD", true},
      {"Actua Soccer", false},
      {"Actua Soccer 2 ", false},
      {"Nothing Of The Sort", false},
      {"", false},
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(m_Platform.FindWindow(c.m_Title), c.m_Found) << c.m_Title;
  }

  window->Destroy();
  // Once destroyed, the window is no longer found.
  EXPECT_FALSE(m_Platform.FindWindow("KaderonCD"));
}

TEST_F(SdlPlatformTest, LooksOnlyAtTheClientsOfAWindowManagerThatListsThem) {
  unsigned long listed = m_pX11->AddStoredName("Actua Soccer 2");
  m_pX11->AddStoredName("Unlisted");
  // Only the first window is listed. While a list exists, unlisted windows are not searched.
  m_pX11->ListClients({listed});

  EXPECT_TRUE(m_Platform.FindWindow("Actua Soccer 2"));
  EXPECT_FALSE(m_Platform.FindWindow("Unlisted"));

  // An empty list is no list: the whole tree is looked through.
  m_pX11->ListClients({});
  EXPECT_TRUE(m_Platform.FindWindow("Unlisted"));
}

TEST_F(SdlPlatformTest, FindsNothingWithoutADisplay) {
  m_pX11->AddStoredName("Actua Soccer 2");
  ASSERT_TRUE(m_Platform.FindWindow("Actua Soccer 2"));
  // DISPLAY is cleared only for this scope; the same title found just above must then be missed.
  tScopedEnv noDisplay("DISPLAY", nullptr);
  EXPECT_FALSE(m_Platform.FindWindow("Actua Soccer 2"));
}

TEST_F(SdlPlatformTest, MeasuresThePrimaryScreenAndFollowsThePointer) {
  EXPECT_EQ(m_Platform.ScreenSize().x, tTestDisplay::kWidth);
  EXPECT_EQ(m_Platform.ScreenSize().y, tTestDisplay::kHeight);

  m_pX11->WarpPointer(300, 200);
  EXPECT_EQ(m_Platform.GetCursorPos().x, 300);
  EXPECT_EQ(m_Platform.GetCursorPos().y, 200);
  m_pX11->WarpPointer(0, 767);
  EXPECT_EQ(m_Platform.GetCursorPos().x, 0);
  EXPECT_EQ(m_Platform.GetCursorPos().y, 767);
}

TEST_F(SdlPlatformTest, KeepsTheDialogColoursOnceSet) {
  EXPECT_FALSE(m_Platform.DialogColors().has_value());
  m_Platform.SetDialogColors(MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255));
  ASSERT_TRUE(m_Platform.DialogColors().has_value());
  EXPECT_EQ(m_Platform.DialogColors()->m_Background, MakeColorRef(0, 0, 0));
  EXPECT_EQ(m_Platform.DialogColors()->m_Text, MakeColorRef(255, 255, 255));
}

TEST_F(SdlPlatformTest, AMessageBoxWithNowhereToShowStillReachesTheTerminal) {
  tScopedEnv noDisplay("DISPLAY", nullptr);
  testing::internal::CaptureStderr();
  // With no display to show it on, the box still writes "title: text" to standard error, converted
  // to UTF-8, so byte E9 becomes C3 A9.
  m_Platform.MessageBox("KaderonCD", "Caf\xE9 ferm\xE9");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KaderonCD: Caf\xC3\xA9 ferm\xC3\xA9"),
            std::string::npos);
}

TEST(SdlPlatformTraceTest, TellsEffectsOnTheDebugOutputOnlyWhenAskedTo) {
  tTempDir disc;
  tSdlPlatform platform(disc.Path());
  // Without KADERON_TRACE nothing is written. With it set, one line is written: the event name,
  // then name=value pairs, with strings quoted.
  tEvent event("setting", {{"name", std::string("sound")}, {"value", int64_t{0}}, {"ok", true}});
  {
    tScopedEnv trace("KADERON_TRACE", nullptr);
    testing::internal::CaptureStderr();
    platform.Report(event);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  tScopedEnv trace("KADERON_TRACE", "1");
  testing::internal::CaptureStderr();
  platform.Report(event);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "event setting name=\"sound\" value=0 ok=true\n");
}

// Only r, g and b are compared, so the alpha SDL leaves unset cannot fail the check.
bool operator==(const SDL_MessageBoxColor& a, const SDL_MessageBoxColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(SdlMessageBoxTest, DrawsTheBoxInTheDialogColours) {
  struct tCase {
    tDialogColors m_Colors;
    SDL_MessageBoxColor m_Background;
    SDL_MessageBoxColor m_Text;
    SDL_MessageBoxColor m_Selected;
  };
  // The selected colour is the midpoint of background and text per channel, with a half rounded
  // up: (0+255)/2 = 127.5 gives 128, and (10+200)/2 gives 105.
  const tCase cases[] = {
      {{MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255)},
       {0, 0, 0},
       {255, 255, 255},
       {128, 128, 128}},
      {{MakeColorRef(10, 20, 30), MakeColorRef(200, 100, 50)},
       {10, 20, 30},
       {200, 100, 50},
       {105, 60, 40}},
  };
  for (const tCase& c : cases) {
    SDL_MessageBoxColorScheme scheme = tSdlMessageBox::ColorScheme(c.m_Colors);
    EXPECT_TRUE(scheme.colors[SDL_MESSAGEBOX_COLOR_BACKGROUND] == c.m_Background);
    EXPECT_TRUE(scheme.colors[SDL_MESSAGEBOX_COLOR_TEXT] == c.m_Text);
    EXPECT_TRUE(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BORDER] == c.m_Text);
    EXPECT_TRUE(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND] == c.m_Background);
    EXPECT_TRUE(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED] == c.m_Selected);
  }
}

// Writes each focus change it is told to a log that outlives it.
class tFocusLog : public tSoundDevice {
 public:
  // The log is shared, so the test can still read it after the device has been destroyed.
  explicit tFocusLog(std::shared_ptr<std::vector<bool>> log) : m_pLog(std::move(log)) {}
  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat&, const uint8_t*, size_t,
                                             const std::string&) override {
    // No buffers are needed here; only the focus calls are recorded.
    return nullptr;
  }
  void SetFocus(bool focused) override { m_pLog->push_back(focused); }

 private:
  std::shared_ptr<std::vector<bool>> m_pLog;
};

// Each device is told the current focus when it is created, then every later change; a destroyed
// device hears nothing more. That is why first logs true, false, true, false, while second,
// created in the background, logs false, true.
TEST(SdlSoundFocusTest, EveryLiveDeviceFollowsTheFocusAndAGoneOneIsLeftAlone) {
  auto focus = std::make_shared<tSdlSoundFocus>();
  auto firstLog = std::make_shared<std::vector<bool>>();
  auto secondLog = std::make_shared<std::vector<bool>>();
  auto first =
      std::make_unique<tSdlFocusedSoundDevice>(std::make_unique<tFocusLog>(firstLog), focus);
  focus->SetFocus(false);
  // A device opened in the background starts silent.
  auto second =
      std::make_unique<tSdlFocusedSoundDevice>(std::make_unique<tFocusLog>(secondLog), focus);
  focus->SetFocus(true);
  second.reset();
  focus->SetFocus(false);

  EXPECT_EQ(*firstLog, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(*secondLog, (std::vector<bool>{false, true}));

  // The focus may go first, the device after it.
  focus.reset();
  first.reset();
}

}  // namespace
