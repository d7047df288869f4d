/*
 * Tests that the display mode asked for on the command line is stored as settings values and taken
 * back on a later start that asks for nothing. `tDisplaySetting::Choose` and `Read` are driven
 * directly on a settings store. Hand-written binary values check that `Read` falls back to the
 * 800x600 window when a value is odd. The built program is then run headless with `--screen`,
 * `--scale` and `--fullscreen`, and the window position and size are read from the JSON journal it
 * prints. Runs within one test share a settings file, so each start sees what the one before it
 * chose.
 */
#include "app/tDisplaySetting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "app/tRegistry.h"
#include "platform/tRegStore.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

namespace {

std::string Text(const tDisplayMode& mode) {
  // Renders a mode as text so that a failed comparison prints something readable instead of raw
  // struct bytes.
  return "scale " + std::to_string(mode.m_Scale) + (mode.m_FullScreen ? " full screen" : "");
}

// Reads one DWORD from the key that holds the sound setting and gives `nullopt` when `ReadValue`
// finds nothing there.
std::optional<uint32_t> Stored(tSettingsStore& store, const char* name) {
  tRegistry registry(store);
  registry.SetMainKey(kSoundKeyPath);
  uint32_t value = 0;
  return registry.ReadValue(name, value) ? std::optional<uint32_t>(value) : std::nullopt;
}

TEST(DisplaySettingTest, TheLastModeAskedForIsKeptAndTakenWhenNoneIsAsked) {
  struct tStep {
    tDisplaySetting::tAsked m_Asked;
    tDisplayMode m_Mode;
  };
  // One run of starts on the same store, each with what its command line asked.
  const tStep steps[] = {
      // Nothing kept yet: the window as designed.
      {{}, {1, false}},
      {{2, false}, {2, false}},
      {{}, {2, false}},
      // Full screen keeps the scale to come back to; the scale alone leaves full screen.
      {{std::nullopt, true}, {2, true}},
      {{}, {2, true}},
      {{3, false}, {3, false}},
      {{tDisplayMode::kAutoScale, true}, {tDisplayMode::kAutoScale, true}},
      {{}, {tDisplayMode::kAutoScale, true}},
      {{tDisplayMode::kAutoScale, false}, {tDisplayMode::kAutoScale, false}},
      // Back to the window as designed, for good.
      {{1, false}, {1, false}},
      {{}, {1, false}},
  };
  // One file-backed store serves every step, so each `Choose` starts from what the step before it
  // left behind.
  tTempDir folder;
  tRegStore store(folder / "settings.reg");
  int start = 0;
  for (const tStep& step : steps) {
    ++start;
    // `Choose` both picks the mode and stores it; the `Read` that follows must give back the same
    // mode.
    EXPECT_EQ(Text(tDisplaySetting::Choose(store, step.m_Asked)), Text(step.m_Mode))
        << "start " << start;
    // What the next start reads is what this one ran in.
    EXPECT_EQ(Text(tDisplaySetting::Read(store)), Text(step.m_Mode)) << "start " << start;
  }
  // Values of our own beside the sound setting, which they leave alone.
  EXPECT_EQ(Stored(store, tDisplaySetting::kScaleValueName), 1u);
  // The last step asked for scale 1 in a window, so the full-screen value now holds 0.
  EXPECT_EQ(Stored(store, tDisplaySetting::kFullScreenValueName), 0u);
  // No step writes the sound value, so it stays absent after all these writes to its key.
  EXPECT_EQ(Stored(store, kSoundValueName), std::nullopt);
}

TEST(DisplaySettingTest, NothingSensibleKeptIsTheWindowAsDesigned) {
  struct tCase {
    const char* m_Name;
    std::vector<uint8_t> m_Scale;  // bytes of a DWORD, empty for none
    std::vector<uint8_t> m_FullScreen;
    tDisplayMode m_Mode;
  };
  // The bytes are a little-endian DWORD, so `{4,0,0,0}` reads as 4 and `0x80` in the last byte
  // makes a huge number; 0 stands for the automatic scale. Any scale outside 0 to 4, or any value
  // whose length is not four bytes, gives the plain window, full-screen flag included.
  const tCase cases[] = {
      {"nothing", {}, {}, {1, false}},
      {"auto", {0, 0, 0, 0}, {}, {tDisplayMode::kAutoScale, false}},
      {"four, full", {4, 0, 0, 0}, {1, 0, 0, 0}, {4, true}},
      {"a scale never written", {5, 0, 0, 0}, {}, {1, false}},
      {"a huge scale", {0, 0, 0, 0x80}, {}, {1, false}},
      {"full screen only as 1", {2, 0, 0, 0}, {2, 0, 0, 0}, {2, false}},
      {"a text where the scale goes", {'2', 0}, {}, {1, false}},
      {"longer than a DWORD", {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, false}},
  };
  for (const tCase& c : cases) {
    tRegStore store("");
    std::optional<tSettingsStore::tKey> key = store.CreateKey(kSoundKeyPath);
    ASSERT_TRUE(key.has_value());
    // An empty byte list leaves the value unwritten, which covers the case where nothing is
    // stored.
    if (!c.m_Scale.empty()) {
      ASSERT_TRUE(store.SetValue(*key, tDisplaySetting::kScaleValueName, tSettingsStore::kBinary,
                                 c.m_Scale.data(), static_cast<uint32_t>(c.m_Scale.size())));
    }
    if (!c.m_FullScreen.empty()) {
      ASSERT_TRUE(store.SetValue(*key, tDisplaySetting::kFullScreenValueName,
                                 tSettingsStore::kBinary, c.m_FullScreen.data(),
                                 static_cast<uint32_t>(c.m_FullScreen.size())));
    }
    EXPECT_EQ(Text(tDisplaySetting::Read(store)), Text(c.m_Mode)) << c.m_Name;
  }
}

// The window event of a headless run of the menu on a disc with nothing on it.
class DisplayOptionsTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(m_Disc / "_kd_data"); }

  // Fixed options come first and the test's own options follow them. The disc is an empty
  // `_kd_data` folder, and the settings file sits in a separate temporary folder.
  tRun Start(std::vector<std::string> options) {
    std::vector<std::string> arguments = {"--headless", "-C",        m_Disc.Path(), "--settings",
                                          m_Settings,   "--journal", "-",           "--no-audio"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunProgram(KADERON_PATH, arguments);
  }

  // The place and size of the shown window, as the journal tells them.
  std::string ShownWindow(std::vector<std::string> options) {
    tRun run = Start(std::move(options));
    EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
    const std::string show = R"("event":"window","op":"show",)";
    // Finds the first window show event in standard output and keeps the text from after its
    // prefix up to the next closing brace.
    size_t at = run.m_Out.find(show);
    if (at == std::string::npos) {
      // A missing event gives a string holding the whole output, so the failed comparison shows
      // what the run printed.
      return "no window in " + run.m_Out;
    }
    at += show.size();
    return run.m_Out.substr(at, run.m_Out.find('}', at) - at);
  }

  tTempDir m_Disc;
  tTempDir m_Home;
  // Every start in one test uses this file, which is what carries a choice from one start to the
  // next.
  std::string m_Settings = m_Home / "settings.reg";
};

TEST_F(DisplayOptionsTest, TheNextStartRemembersTheChoice) {
  const std::string screen = "1920x1200";
  struct tStart {
    std::vector<std::string> m_Options;
    const char* m_Window;
  };
  // The window is 800x600 times the scale, centred. On 1920x1200 at scale 1 that is
  // x=(1920-800)/2=560 and y=(1200-600)/2=300; at scale 2 it is 1600x1200 at x=160, y=0. Automatic
  // on 3840x2160 gives 2400x1800, but the same kept setting on 1920x1200 gives 800x600. The last
  // start shows that the explicit 1 was kept, not the automatic scale.
  const tStart starts[] = {
      {{"--screen", screen}, R"("x":560,"y":300,"width":800,"height":600)"},
      {{"--screen", screen, "--scale", "2"}, R"("x":160,"y":0,"width":1600,"height":1200)"},
      {{"--screen", screen}, R"("x":160,"y":0,"width":1600,"height":1200)"},
      // The remembered scale on another screen is centred on that one.
      {{"--screen", "3840x2400"}, R"("x":1120,"y":600,"width":1600,"height":1200)"},
      {{"--screen", screen, "--fullscreen"}, R"("x":0,"y":0,"width":1920,"height":1200)"},
      {{"--screen", screen}, R"("x":0,"y":0,"width":1920,"height":1200)"},
      {{"--screen", "3840x2160", "--scale", "auto"},
       R"("x":720,"y":180,"width":2400,"height":1800)"},
      {{"--screen", screen}, R"("x":560,"y":300,"width":800,"height":600)"},
      {{"--screen", screen, "--scale", "1"}, R"("x":560,"y":300,"width":800,"height":600)"},
      {{"--screen", "3840x2160"}, R"("x":1520,"y":780,"width":800,"height":600)"},
  };
  int start = 0;
  for (const tStart& s : starts) {
    ++start;
    EXPECT_EQ(ShownWindow(s.m_Options), s.m_Window) << "start " << start;
  }
}

TEST_F(DisplayOptionsTest, AScaleOutsideTheChoiceIsAUsageErrorAndChangesNothing) {
  // Scale 3 on 3840x2400 gives 2400x1800 at x=720, y=(2400-1800)/2=300, and every later start must
  // find this unchanged.
  ASSERT_EQ(ShownWindow({"--scale", "3", "--screen", "3840x2400"}),
            R"("x":720,"y":300,"width":2400,"height":1800)");
  // Each of these runs, and the one with no value after `--scale`, must exit with status 2. None
  // of them may overwrite the stored scale 3, as the check at the end proves.
  for (const char* bad : {"0", "5", "2x", "Auto", "", "-1", "22"}) {
    tRun run = Start({"--scale", bad});
    EXPECT_EQ(run.m_Exit, 2) << bad;
    EXPECT_NE(run.m_Err.find("--scale wants 1, 2, 3, 4 or auto"), std::string::npos) << run.m_Err;
  }
  tRun run = Start({"--scale"});
  EXPECT_EQ(run.m_Exit, 2);
  EXPECT_EQ(ShownWindow({"--screen", "3840x2400"}),
            R"("x":720,"y":300,"width":2400,"height":1800)");
}

TEST_F(DisplayOptionsTest, TheHelpTellsBothOptions) {
  tRun run = Start({"--help"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_NE(run.m_Out.find("--scale N"), std::string::npos) << run.m_Out;
  EXPECT_NE(run.m_Out.find("--fullscreen"), std::string::npos) << run.m_Out;
}

}  // namespace
