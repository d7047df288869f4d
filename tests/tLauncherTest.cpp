// The launcher's limits, in process: its DELAY and its waits are bounded, and a menu that can't
// come back is said so.

#include "tools/launch/tLauncher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/posix/tProgramStarter.h"
#include "resources/Resources.h"
#include "tests/ProgramFixtures.h"
#include "tests/TestSupport.h"

namespace {

using tWords = std::vector<std::string>;

// A desktop where the menu's window never goes.
class tMenuNeverGoes : public tWindowFinder {
 public:
  bool Exists(const std::string& title) override { return title == g_AppTitle; }
};

TEST(LauncherLimitsTest, DelayIsAMinuteAtMost) {
  const std::pair<const char*, uint32_t> kCases[] = {
      {"0", 0}, {"1000", 1000}, {"60000", 60000}, {"60001", 60000}, {"4294967295", 60000}};
  for (const auto& [delay, expected] : kCases) {
    std::string error;
    std::optional<tLauncher::tRequest> request =
        tLauncher::Parse({delay, "apps", "setup.exe", "..", "kaderon.exe main"}, error);
    ASSERT_TRUE(request.has_value()) << delay;
    EXPECT_EQ(request->m_DelayMs, expected) << delay;
  }
}

// The old window outlives the wait: a menu started now would refuse, so none is, the launcher
// says why and ends with a failure.
TEST(LauncherLimitsTest, AMenuThatCantComeBackIsSaidSo) {
  tTempDir disc;
  WriteScript(disc / "item", "exit 0\n");
  WriteScript(disc / "menu", RecordArguments(disc / "menu.args"));
  tScopedCurrentDirectory here(disc.Path());
  tScopedEnv path("PATH", disc.Path().c_str());
  tProgramStarter starter("");
  tMenuNeverGoes desktop;
  tLauncher launcher(starter, &desktop, nullptr, {50, 50, 50});
  std::string error;
  std::optional<tLauncher::tRequest> request =
      tLauncher::Parse({"0", "", "item.exe", "..", "menu.exe main"}, error);
  ASSERT_TRUE(request.has_value());
  testing::internal::CaptureStderr();
  EXPECT_EQ(launcher.Run(*request), tLauncher::kNotAllStarted);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("launch: the menu did not come back: the menu's window was still open "
                     "after 50 ms\n"),
            std::string::npos)
      << err;
  EXPECT_FALSE(ReadFile(disc / "menu.args").has_value());
}

TEST(LauncherLimitsTest, AMenuThatCantBeStartedIsSaidSo) {
  tTempDir disc;
  WriteScript(disc / "item", "exit 0\n");
  tScopedCurrentDirectory here(disc.Path());
  tScopedEnv path("PATH", disc.Path().c_str());
  tProgramStarter starter("");
  tLauncher launcher(starter, nullptr);
  std::string error;
  std::optional<tLauncher::tRequest> request =
      tLauncher::Parse({"0", "", "item.exe", "..", "gone.exe main"}, error);
  ASSERT_TRUE(request.has_value());
  testing::internal::CaptureStderr();
  EXPECT_EQ(launcher.Run(*request), tLauncher::kNotAllStarted);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("launch: the menu did not come back: \"gone.exe\" could not be started\n"),
            std::string::npos)
      << err;
}

}  // namespace
