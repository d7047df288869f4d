// The signals that end the menu, sent to the real program on the test display while a message
// box is open.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/TestSupport.h"
#include "tests/sdl/tTestDisplay.h"

namespace {

using tClock = std::chrono::steady_clock;

// Long enough for a loaded machine; a menu deaf to the signal never ends at all.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

constexpr char kSettings[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD\\12.00.000]\n"
    "\"sound\"=dword:00000000\n";

// The parent of a process, from its stat line; -1 when it can't be read.
pid_t ParentOf(const std::string& process) {
  std::optional<std::string> stat = ReadFile("/proc/" + process + "/stat");
  if (!stat) {
    return -1;
  }
  size_t close = stat->rfind(')');
  return close == std::string::npos || close + 4 >= stat->size()
             ? -1
             : static_cast<pid_t>(std::atoi(stat->c_str() + close + 4));
}

// Whether the menu shows a message box: SDL shows each from a copy of the program it forks.
bool ShowsABox(pid_t menu) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") == std::string::npos && ParentOf(name) == menu) {
      return true;
    }
  }
  return false;
}

// The exit status when the process ends within the patience; none when it doesn't.
std::optional<int> AwaitEnd(pid_t process) {
  auto deadline = tClock::now() + kPatience;
  while (tClock::now() < deadline) {
    int status = 0;
    if (::waitpid(process, &status, WNOHANG) == process) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(kPoll);
  }
  return std::nullopt;
}

struct tSignalCase {
  int m_Signal;
  int m_Status;
};

class SdlSignalsTest : public testing::TestWithParam<tSignalCase> {};

// A disc whose _kd_data holds no catalogue: the menu's first message box opens while the window
// is made. The signal ends the menu all the same, with the settings as they were.
TEST_P(SdlSignalsTest, EndsTheMenuWithAMessageBoxOpen) {
  if (!tTestDisplay::Start()) {
    GTEST_SKIP() << "no Xvfb to show the menu on";
  }
  tTempDir disc;
  std::filesystem::create_directories(disc / "_kd_data");
  std::string settings = disc / "settings.reg";
  WriteFile(settings, kSettings);
  pid_t menu = ::fork();
  if (menu == 0) {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(KADERON_PATH, KADERON_PATH, "-C", disc.Path().c_str(), "--settings", settings.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(menu, 0);
  // The box counts as open once it has been seen a few polls in a row.
  constexpr int kSteadyPolls = 10;
  int seen = 0;
  auto deadline = tClock::now() + kPatience;
  while (seen < kSteadyPolls && tClock::now() < deadline) {
    seen = ShowsABox(menu) ? seen + 1 : 0;
    std::this_thread::sleep_for(kPoll);
  }
  bool boxShown = seen == kSteadyPolls;
  ::kill(menu, GetParam().m_Signal);
  std::optional<int> status = AwaitEnd(menu);
  if (!status) {
    ::kill(menu, SIGKILL);
    ::waitpid(menu, nullptr, 0);
  }
  EXPECT_TRUE(boxShown) << "no message box was seen";
  ASSERT_TRUE(status.has_value()) << "the menu did not end";
  EXPECT_EQ(*status, GetParam().m_Status);
  EXPECT_FALSE(ShowsABox(menu));
  EXPECT_EQ(ReadFile(settings).value_or(""), kSettings);
}

INSTANTIATE_TEST_SUITE_P(Signals, SdlSignalsTest,
                         testing::Values(tSignalCase{SIGTERM, 0}, tSignalCase{SIGINT, 130},
                                         tSignalCase{SIGHUP, 129}));

}  // namespace
