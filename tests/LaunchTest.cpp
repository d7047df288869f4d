// The launcher as the menu runs it: the built program, in a disc folder, starting small scripts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/tProgramStarter.h"
#include "tests/ProgramFixtures.h"
#include "tests/TestSupport.h"

namespace {

using tWords = std::vector<std::string>;

constexpr char kNoWaitWindow[] = "--no-wait-window";

struct tLaunchRun {
  int m_Exit = -1;
  std::string m_Err;
};

// Runs the built launcher in the folder with the words; an exit of -1 when it did not end by
// itself.
tLaunchRun RunLaunch(const std::string& folder, const tWords& arguments) {
  tTempDir capture;
  std::string errPath = capture / "err";
  tWords words = {LAUNCH_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::chdir(folder.c_str()) != 0 || err < 0 || ::dup2(err, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  tLaunchRun run;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.m_Exit = WEXITSTATUS(status);
  }
  run.m_Err = ReadFile(errPath).value_or("");
  return run;
}

// A disc with an item program in apps/Tool and a menu program at its root, each writing down
// where it ran and what it was given. The item takes a moment and leaves a mark when done; the
// menu writes down whether that mark was there when it started.
class LaunchTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_Bin);
    std::filesystem::create_symlink("/usr/bin/touch", m_Bin + "/touch");
    WriteScript(Path("disc/apps/Tool/setup"), "/bin/sleep 0.2\n" + RecordFolder(Path("item.pwd")) +
                                                  RecordArguments(Path("item.args")));
    WriteScript(Path("disc/menu"), "if [ -f '" + Path("item.pwd") + "' ]; then echo after; else " +
                                       "echo before; fi > '" + Path("menu.order") + "'\n" +
                                       RecordFolder(Path("menu.pwd")) +
                                       RecordArguments(Path("menu.args")));
  }

  std::string Path(const std::string& name) const { return m_Root / name; }

  // Checks that the item ran in apps/Tool with no arguments, then the menu at the disc's root
  // with the page, after the item had ended.
  void ExpectItemThenMenu(const std::string& page) {
    EXPECT_EQ(ReadFile(Path("item.pwd")), FolderLine(Path("disc/apps/Tool")));
    EXPECT_EQ(RecordedWords(Path("item.args")), tWords{});
    EXPECT_EQ(AwaitFile(Path("menu.pwd")), FolderLine(Path("disc")));
    EXPECT_TRUE(AwaitFile(Path("menu.args")).has_value());
    EXPECT_EQ(RecordedWords(Path("menu.args")), tWords{page});
    EXPECT_EQ(ReadFile(Path("menu.order")), "after\n");
  }

  tTempDir m_Root;
  // Only the test's own programs, and touch for a shell that should never read a name.
  std::string m_Bin = m_Root / "bin";
  tScopedEnv m_Path{"PATH", m_Bin.c_str()};
};

TEST_F(LaunchTest, StartsTheItemInItsFolderThenTheMenuOnItsPage) {
  tLaunchRun run = RunLaunch(
      Path("disc"), {kNoWaitWindow, "0", R"(APPS\tool)", "SETUP.EXE", "..", "menu.exe Games"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  ExpectItemThenMenu("Games");
}

// Without a desktop there is no menu window to wait for.
TEST_F(LaunchTest, WithoutADisplayNothingIsWaitedFor) {
  tScopedEnv display("DISPLAY", nullptr);
  tLaunchRun run =
      RunLaunch(Path("disc"), {"0", R"(apps\tool)", "setup.exe", "..", "menu.exe Games"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  ExpectItemThenMenu("Games");
}

// The line the menu builds goes through the same starter: "Launch.exe" finds the launcher beside
// the running program, and the launcher finds the item and the menu.
TEST_F(LaunchTest, TheMenusOwnCommandLineReachesTheLauncher) {
  tScopedCurrentDirectory disc(Path("disc"));
  std::string launchFolder = std::filesystem::path(LAUNCH_PATH).parent_path().string();
  tProgramStarter starter(launchFolder);
  std::optional<int> exit =
      starter.StartAndWait(tCommandLine(std::string("Launch.exe ") + kNoWaitWindow +
                                        R"( 0 "apps\tool" "setup.exe" .. "menu.exe main")"));
  EXPECT_EQ(exit, 0);
  ExpectItemThenMenu("main");
}

// The page comes to the menu as one word, never as an option: the menu's own line for an id
// with blanks, quotes or a leading "-", and a command that tries to smuggle options in.
TEST_F(LaunchTest, ThePageReachesTheMenuAsOneWord) {
  const std::pair<const char*, tWords> kCases[] = {
      {"menu.exe -- -x", {"--", "-x"}},
      {"menu.exe \"Spellen & Demo's\"", {"Spellen & Demo's"}},
      {"menu.exe \"evil --headless --journal FILE\"", {"evil --headless --journal FILE"}},
      {"menu.exe --headless --journal FILE", {"--", "--headless"}},
      {"menu.exe main extra words", {"main"}},
  };
  for (const auto& [command, words] : kCases) {
    std::filesystem::remove(Path("menu.args"));
    tLaunchRun run = RunLaunch(Path("disc"), {kNoWaitWindow, "0", "", "none.exe", "..", command});
    EXPECT_TRUE(AwaitFile(Path("menu.args")).has_value()) << command;
    EXPECT_EQ(RecordedWords(Path("menu.args")), words) << command;
  }
}

TEST_F(LaunchTest, AWindowTitleMayFollow) {
  tLaunchRun run = RunLaunch(Path("disc"), {kNoWaitWindow, "10", R"(apps\tool)", "setup.exe", "..",
                                            "menu.exe main", "setup.exe - installer"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  ExpectItemThenMenu("main");
}

// A document is handed to the desktop's xdg-open, then the menu comes back.
TEST_F(LaunchTest, ADocumentGoesToTheDesktop) {
  WriteFile(Path("disc/movies/Demo.scm"), "");
  WriteScript(Path("bin/xdg-open"), RecordArguments(Path("opened")));
  tLaunchRun run = RunLaunch(Path("disc"), {kNoWaitWindow, "0", "movies", "demo.scm", "..",
                                            "menu.exe main", "demo.scm - lotus screencam 97"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(RecordedWords(Path("opened")),
            tWords{std::filesystem::canonical(Path("disc/movies/Demo.scm")).string()});
  EXPECT_TRUE(AwaitFile(Path("menu.args")).has_value());
  EXPECT_EQ(RecordedWords(Path("menu.args")), tWords{"main"});
}

// An item that can't be started, whatever its name holds, starts nothing; the menu still comes
// back, and the exit code tells.
TEST_F(LaunchTest, AnItemThatCantStartStillBringsTheMenuBack) {
  std::string pwned = Path("pwned");
  WriteWindowsProgram(Path("disc/apps/Tool/old.exe"));
  WriteScript(Path("bin/xdg-open"), "echo > '" + Path("opened") + "'\n");
  // A Windows program without wine is no document for the desktop either.
  const tWords kNames = {"missing.exe",
                         "old.exe",
                         "setup.exe; touch " + pwned,
                         "$(touch " + pwned + ")",
                         "setup.exe\ntouch " + pwned,
                         "`touch " + pwned + "`",
                         ""};
  for (const std::string& name : kNames) {
    std::filesystem::remove(Path("menu.args"));
    tLaunchRun run =
        RunLaunch(Path("disc"), {kNoWaitWindow, "0", R"(apps\tool)", name, "..", "menu.exe x"});
    EXPECT_EQ(run.m_Exit, 1) << name;
    EXPECT_FALSE(std::filesystem::exists(Path("item.pwd"))) << name;
    EXPECT_TRUE(AwaitFile(Path("menu.args")).has_value()) << name;
    EXPECT_FALSE(std::filesystem::exists(pwned)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("opened")));
}

TEST_F(LaunchTest, AFolderThatIsNotThereLeavesTheItemToBeFoundFromHere) {
  WriteScript(Path("disc/here"), RecordFolder(Path("item.pwd")));
  tLaunchRun run =
      RunLaunch(Path("disc"), {kNoWaitWindow, "0", "nowhere", "here.exe", "..", "menu.exe p"});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(ReadFile(Path("item.pwd")), FolderLine(Path("disc")));
  EXPECT_TRUE(AwaitFile(Path("menu.args")).has_value());
}

TEST_F(LaunchTest, BadCommandLinesAreRefused) {
  const tWords kGood = {"0", "apps", "setup.exe", "..", "menu.exe main"};
  const std::vector<tWords> kCases = {
      {},
      {kNoWaitWindow},
      {"1000"},
      {"0", "apps", "setup.exe", ".."},
      {"0", "apps", "setup.exe", "..", "menu.exe main", "title", "one more"},
      {"", "apps", "setup.exe", "..", "menu.exe main"},
      {"x", "apps", "setup.exe", "..", "menu.exe main"},
      {"-5", "apps", "setup.exe", "..", "menu.exe main"},
      {"+5", "apps", "setup.exe", "..", "menu.exe main"},
      {" 5", "apps", "setup.exe", "..", "menu.exe main"},
      {"5ms", "apps", "setup.exe", "..", "menu.exe main"},
      {"99999999999999999999", "apps", "setup.exe", "..", "menu.exe main"},
  };
  for (const tWords& words : kCases) {
    tLaunchRun run = RunLaunch(Path("disc"), words);
    std::string shown = words.empty() ? "(none)" : words.front();
    EXPECT_EQ(run.m_Exit, 2) << shown;
    EXPECT_NE(run.m_Err.find("usage: launch"), std::string::npos) << shown;
  }
  // Refused lines start nothing at all.
  EXPECT_FALSE(std::filesystem::exists(Path("item.pwd")));
  EXPECT_FALSE(std::filesystem::exists(Path("menu.pwd")));
}

}  // namespace
