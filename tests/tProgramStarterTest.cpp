#include "platform/posix/tProgramStarter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/ProgramFixtures.h"
#include "tests/TestSupport.h"

namespace {

using tWords = std::vector<std::string>;

// A machine in a folder: the running program's own folder, the disc (the current directory
// during the test) and a folder of PATH, each with a few programs.
class ProgramStarterTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"own", "disc/Folder", "bin", "empty"}) {
      std::filesystem::create_directories(m_Root / folder);
    }
    m_Cwd.emplace(m_Root / "disc");
  }

  // Words whose "@" marks a path below the test's folder, as the starter writes it.
  tWords Expand(const tWords& words) const {
    tWords out;
    for (const std::string& word : words) {
      out.push_back(word.starts_with("@")
                        ? std::filesystem::canonical(m_Root / word.substr(1)).string()
                        : word);
    }
    return out;
  }

  std::string Path(const std::string& name) const { return m_Root / name; }

  tTempDir m_Root;
  std::optional<tScopedCurrentDirectory> m_Cwd;
};

struct tPlanCase {
  const char* m_Line;
  tWords m_Words;  // what runs, "@" below the test's folder; empty when nothing starts
};

TEST_F(ProgramStarterTest, ProgramsAreFoundAndRunAsTheirKind) {
  WriteScript(Path("own/launch"), "");
  WriteScript(Path("own/both"), "");
  WriteScript(Path("disc/both"), "");
  WriteScript(Path("disc/TOOL"), "");
  WriteScript(Path("disc/dual"), "");
  WriteScript(Path("disc/dual.exe"), "");
  WriteScript(Path("own/first.exe"), "");
  WriteScript(Path("disc/first"), "");
  WriteWindowsProgram(Path("disc/game.exe"));
  WriteWindowsProgram(Path("disc/Setup.EXE"));
  WriteWindowsProgram(Path("disc/marked.exe"));
  ::chmod(Path("disc/marked.exe").c_str(), 0755);
  WriteWindowsProgram(Path("disc/oldtool"));
  WriteFile(Path("disc/readme.txt"), "just text");
  ::chmod(Path("disc/readme.txt").c_str(), 0755);
  WriteFile(Path("disc/plain"), "#!/bin/sh\n");
  WriteScript(Path("disc/apps/Tool/prog"), "");
  WriteWindowsProgram(Path("disc/apps/Tool/prog.exe"));
  WriteWindowsProgram(Path("disc/apps/Tool/win.exe"));
  WriteScript(Path("disc/apps/Tool/my game"), "");
  WriteScript(Path("bin/pathprog"), "");
  WriteScript(Path("bin/wine"), "");
  std::filesystem::copy_file("/bin/true", Path("disc/elf"));
  tScopedEnv path("PATH", Path("bin").c_str());

  const tPlanCase kCases[] = {
      // A name ending in .exe runs its native twin, found without regard to letter case.
      {"Launch.exe a b", {"@own/launch", "a", "b"}},
      {"tool.EXE", {"@disc/TOOL"}},
      {"dual.exe x", {"@disc/dual", "x"}},
      // The running program's folder comes first, then the current directory, then PATH.
      {"both", {"@own/both"}},
      {"first.exe", {"@own/first.exe"}},
      {"pathprog \"a b\"", {"@bin/pathprog", "a b"}},
      {"elf", {"@disc/elf"}},
      // Windows programs run through wine, marked executable or not; without an extension
      // the name is tried with .exe too.
      {"game.exe -x", {"@bin/wine", "@disc/game.exe", "-x"}},
      {"GAME.exe", {"@bin/wine", "@disc/game.exe"}},
      {"setup", {"@bin/wine", "@disc/Setup.EXE"}},
      {"marked.exe", {"@bin/wine", "@disc/marked.exe"}},
      {"oldtool", {"@bin/wine", "@disc/oldtool"}},
      // A name with a folder is found from the current directory, or the disc's root.
      {R"(apps\tool\PROG.EXE x)", {"@disc/apps/Tool/prog", "x"}},
      {R"(APPS\Tool\win.exe)", {"@bin/wine", "@disc/apps/Tool/win.exe"}},
      {R"(\apps\tool\win.exe)", {"@bin/wine", "@disc/apps/Tool/win.exe"}},
      {R"(D:\apps\tool\win.exe)", {"@bin/wine", "@disc/apps/Tool/win.exe"}},
      {R"("apps\tool\my game" "x y")", {"@disc/apps/Tool/my game", "x y"}},
      // Nothing to run.
      {"missing.exe", {}},
      {R"(apps\missing.exe)", {}},
      {"readme.txt", {}},
      {"plain", {}},
      {"folder", {}},
      {"..", {}},
      {".exe", {}},
      {"", {}},
      {R"("" game.exe)", {}},
      {"/bin/true", {}},
  };
  tProgramStarter starter(Path("own"), tDiscFiles(Path("disc")));
  for (const tPlanCase& row : kCases) {
    std::optional<tProgramStarter::tPlan> plan = starter.Plan(tCommandLine(row.m_Line));
    if (row.m_Words.empty()) {
      EXPECT_FALSE(plan.has_value()) << row.m_Line << " -> " << plan->m_Path;
      continue;
    }
    ASSERT_TRUE(plan.has_value()) << row.m_Line;
    EXPECT_EQ(plan->m_Words, Expand(row.m_Words)) << row.m_Line;
    EXPECT_EQ(plan->m_Path, plan->m_Words.front()) << row.m_Line;
  }
}

TEST_F(ProgramStarterTest, WindowsProgramsNeedWine) {
  WriteWindowsProgram(Path("disc/game.exe"));
  WriteScript(Path("own/launch"), "");
  tScopedEnv path("PATH", Path("empty").c_str());
  tProgramStarter starter(Path("own"));
  EXPECT_FALSE(starter.Plan(tCommandLine("game.exe")).has_value());
  EXPECT_FALSE(starter.Start(tCommandLine("game.exe")));
  EXPECT_FALSE(starter.StartAndWait(tCommandLine("game.exe")).has_value());
  EXPECT_TRUE(starter.Plan(tCommandLine("Launch.exe")).has_value());
}

// What a file is, by its first bytes and then its name.
TEST_F(ProgramStarterTest, FilesAreToldApartByTheirHeaders) {
  std::filesystem::copy_file("/bin/true", Path("disc/elf"));
  std::filesystem::copy_file("/bin/true", Path("disc/elf-unmarked"));
  ::chmod(Path("disc/elf-unmarked").c_str(), 0644);
  WriteScript(Path("disc/script"), "");
  WriteWindowsProgram(Path("disc/win"));
  WriteFile(Path("disc/win16"), DosHeader() + "NE\x05\x01");
  WriteDosProgram(Path("disc/dos.exe"));
  // An MZ file whose newer header would lie beyond its end.
  WriteFile(Path("disc/short"), std::string("MZ") + std::string(0x3A, '\0') + "\xFF\xFF\0\0");
  WriteFile(Path("disc/TOOL.COM"), "\xB4\x4C\xCD\x21");
  WriteFile(Path("disc/go.bat"), "@echo off\r\n");
  WriteFile(Path("disc/text.exe"), "not a program");
  WriteFile(Path("disc/readme"), "text");
  const std::pair<const char*, tProgramKind> kCases[] = {
      {"elf", tProgramKind::Native},    {"elf-unmarked", tProgramKind::Other},
      {"script", tProgramKind::Native}, {"win", tProgramKind::Windows},
      {"win16", tProgramKind::Windows}, {"dos.exe", tProgramKind::Dos},
      {"short", tProgramKind::Dos},     {"TOOL.COM", tProgramKind::Dos},
      {"go.bat", tProgramKind::Dos},    {"text.exe", tProgramKind::Windows},
      {"readme", tProgramKind::Other},
  };
  for (const auto& [name, kind] : kCases) {
    EXPECT_EQ(tProgramStarter::KindOfFile(Path("disc/") + name), kind) << name;
  }
}

struct tCheckCase {
  const char* m_Line;
  bool m_Wine;
  bool m_Dosbox;
  tStartCheck m_Check;
};

// Why nothing would start: the first file of the name that was found tells.
TEST_F(ProgramStarterTest, ChecksTellWhatAProgramLacks) {
  WriteWindowsProgram(Path("disc/game.exe"));
  WriteDosProgram(Path("disc/oldgame.exe"));
  WriteFile(Path("disc/tool.com"), "\xB4\x4C\xCD\x21");
  WriteFile(Path("disc/run.bat"), "@echo off\r\n");
  WriteFile(Path("disc/notes.doc"), "text");
  std::filesystem::copy_file("/bin/true", Path("disc/unmarked"));
  ::chmod(Path("disc/unmarked").c_str(), 0644);
  WriteWindowsProgram(Path("disc/Folder/inner.exe"));
  WriteScript(Path("disc/native"), "");
  const tCheckCase kCases[] = {
      {"native", false, false, tStartCheck::Ready},
      {"game.exe", true, false, tStartCheck::Ready},
      {"game.exe", false, true, tStartCheck::NeedsWine},
      {"oldgame.exe", true, true, tStartCheck::Ready},
      {"oldgame.exe", true, false, tStartCheck::NeedsDosbox},
      {"oldgame.exe", false, true, tStartCheck::NeedsDosbox},
      {"tool.com", true, false, tStartCheck::NeedsDosbox},
      {"run.bat", false, false, tStartCheck::NeedsDosbox},
      {"notes.doc", true, true, tStartCheck::NotProgram},
      {"unmarked", true, true, tStartCheck::NotProgram},
      {"gone.exe", true, true, tStartCheck::Missing},
      {R"(folder\inner.exe)", false, false, tStartCheck::NeedsWine},
      {"", true, true, tStartCheck::Missing},
  };
  tProgramStarter starter(Path("own"), tDiscFiles(Path("disc")));
  for (const tCheckCase& row : kCases) {
    std::filesystem::remove_all(Path("tools"));
    std::filesystem::create_directories(Path("tools"));
    if (row.m_Wine) {
      WriteScript(Path("tools/wine"), "");
    }
    if (row.m_Dosbox) {
      WriteScript(Path("tools/dosbox"), "");
    }
    tScopedEnv path("PATH", Path("tools").c_str());
    SCOPED_TRACE(std::string(row.m_Line) + (row.m_Wine ? " wine" : "") +
                 (row.m_Dosbox ? " dosbox" : ""));
    EXPECT_EQ(starter.Check(tCommandLine(row.m_Line)), row.m_Check);
    // The plan agrees with the check.
    EXPECT_EQ(starter.Plan(tCommandLine(row.m_Line)).has_value(),
              row.m_Check == tStartCheck::Ready);
  }
}

// A name is looked for from another folder as if it were the current directory.
TEST_F(ProgramStarterTest, ChecksFromAnotherFolder) {
  WriteScript(Path("disc/Folder/inside"), "");
  tScopedEnv path("PATH", Path("empty").c_str());
  tProgramStarter starter(Path("own"), tDiscFiles(Path("disc")));
  EXPECT_EQ(starter.Check(tCommandLine("inside")), tStartCheck::Missing);
  EXPECT_EQ(starter.InFolder(Path("disc/Folder")).Check(tCommandLine("inside")),
            tStartCheck::Ready);
}

struct tHostileCase {
  std::string m_Line;
  std::optional<tWords> m_Received;  // none: nothing may start
};

// Whatever a catalogue value holds, only the program it names starts, with the words as split,
// and no shell ever reads them.
TEST_F(ProgramStarterTest, HostileLinesStartOnlyTheNamedProgram) {
  std::string record = Path("record");
  WriteScript(Path("disc/rec"), RecordArguments(record));
  // A shell that read any of these lines would find touch here.
  std::string path = Path("bin") + ":/usr/bin:/bin";
  tScopedEnv pathEnv("PATH", path.c_str());
  std::string pwned = Path("pwned");

  const tHostileCase kCases[] = {
      {"rec \"a;b\" $(touch " + pwned + ") `touch " + pwned + "`",
       tWords{"a;b", "$(touch", pwned + ")", "`touch", pwned + "`"}},
      {"rec a|touch " + pwned + " >" + pwned, tWords{"a|touch", pwned, ">" + pwned}},
      {"rec \"x\ntouch " + pwned + "\"", tWords{"x\ntouch " + pwned}},
      {"rec $HOME ${PATH} ~ * 'q r'", tWords{"$HOME", "${PATH}", "~", "*", "'q", "r'"}},
      {"rec.exe \"\" \"a b\" \\\"", tWords{"", "a b", "\""}},
      {"rec;touch " + pwned, std::nullopt},
      {"rec&&touch " + pwned, std::nullopt},
      {"rec\ntouch " + pwned, std::nullopt},
      {"$(touch " + pwned + ")", std::nullopt},
      {"`touch " + pwned + "`", std::nullopt},
      {"\"rec; touch " + pwned + "\"", std::nullopt},
  };
  tProgramStarter starter(Path("own"));
  for (const tHostileCase& row : kCases) {
    std::filesystem::remove(record);
    std::optional<int> exit = starter.StartAndWait(tCommandLine(row.m_Line));
    EXPECT_EQ(exit.has_value(), row.m_Received.has_value()) << row.m_Line;
    EXPECT_EQ(RecordedWords(record), row.m_Received) << row.m_Line;
    EXPECT_FALSE(std::filesystem::exists(pwned)) << row.m_Line;
  }
}

TEST_F(ProgramStarterTest, StartDoesNotWaitAndLeavesNoZombie) {
  std::string go = Path("go");
  std::string pidFile = Path("pid");
  // The program ends only after the test has gone on past Start.
  WriteScript(Path("disc/worker"), "i=0\nwhile [ ! -f '" + go + "' ] && [ $i -lt 200 ]; do\n" +
                                       "  /bin/sleep 0.05; i=$((i+1))\ndone\necho $$ > '" +
                                       pidFile + "'\n");
  tProgramStarter starter(Path("own"));
  ASSERT_TRUE(starter.Start(tCommandLine("worker")));
  EXPECT_FALSE(std::filesystem::exists(pidFile)) << "Start waited for the program";
  WriteFile(go, "");
  std::optional<std::string> pid = AwaitFile(pidFile);
  ASSERT_TRUE(pid.has_value());
  pid->pop_back();
  std::string proc = "/proc/" + *pid;
  // Once it has ended, it is collected: no zombie stays in the process table.
  for (int i = 0; i < 500 && std::filesystem::exists(proc); ++i) {
    ::usleep(10000);
  }
  EXPECT_FALSE(std::filesystem::exists(proc));
}

struct tWineStartCase {
  const char* m_Wine;  // the body of the wine on PATH
  bool m_Started;
};

// A program handed to wine is watched for a moment: wine failing at once did not start it.
TEST_F(ProgramStarterTest, WineFailingAtOnceIsNoStart) {
  std::string ran = Path("ran");
  const tWineStartCase kCases[] = {
      {"exit 1\n", false},
      {"exit 3\n", false},
      {"kill -TERM $$\n", false},
      {"exit 0\n", true},
      // Still running when the watch ends.
      {"/bin/sleep 2.5\n", true},
      // Running for a moment, then ending in failure: a failure of the program, not wine's.
      {"/bin/sleep 2.5\nexit 1\n", true},
  };
  WriteWindowsProgram(Path("disc/game.exe"));
  WriteDosProgram(Path("disc/olddos.exe"));
  WriteScript(Path("bin/dosbox"), "");
  tScopedEnv path("PATH", Path("bin").c_str());
  tProgramStarter starter(Path("own"));
  for (const tWineStartCase& row : kCases) {
    SCOPED_TRACE(row.m_Wine);
    std::filesystem::remove(ran);
    WriteScript(Path("bin/wine"), RecordArguments(ran) + row.m_Wine);
    EXPECT_EQ(starter.Start(tCommandLine("game.exe -x")), row.m_Started);
    EXPECT_EQ(RecordedWords(ran), Expand({"@disc/game.exe", "-x"}));
    EXPECT_EQ(starter.Start(tCommandLine("olddos.exe")), row.m_Started);
  }
}

// A native program is not watched: ending in failure at once is its own affair.
TEST_F(ProgramStarterTest, NativeProgramsAreNotJudgedByTheirEnd) {
  WriteScript(Path("disc/fails"), "exit 1\n");
  WriteScript(Path("bin/wine"), "exit 1\n");
  tScopedEnv path("PATH", Path("bin").c_str());
  tProgramStarter starter(Path("own"));
  EXPECT_TRUE(starter.Start(tCommandLine("fails")));
}

TEST_F(ProgramStarterTest, StartAndWaitGivesTheExitCode) {
  WriteScript(Path("disc/seven"), "exit 7\n");
  WriteScript(Path("disc/killed"), "kill -TERM $$\n");
  tProgramStarter starter(Path("own"));
  EXPECT_EQ(starter.StartAndWait(tCommandLine("seven")), 7);
  EXPECT_EQ(starter.StartAndWait(tCommandLine("killed")), 128 + SIGTERM);
}

// A started program begins clean: no ignored or blocked signal and no open descriptor of ours.
TEST_F(ProgramStarterTest, StartedProgramsInheritNoSignalsOrDescriptors) {
  int descriptor = ::open(Path("own").c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 3);
  std::string report = Path("report");
  WriteScript(Path("disc/check"),
              "if [ -e /proc/$$/fd/" + std::to_string(descriptor) + " ]; then echo kept > '" +
                  report + "'; else echo closed > '" + report + "'; fi\nkill -USR1 $$\nexit 0\n");
  struct sigaction ignore = {};
  struct sigaction old = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR1, &ignore, &old);
  sigset_t blocked;
  sigset_t oldMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);

  std::optional<int> exit = tProgramStarter(Path("own")).StartAndWait(tCommandLine("check"));

  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGUSR1, &old, nullptr);
  ::close(descriptor);
  EXPECT_EQ(exit, 128 + SIGUSR1);
  EXPECT_EQ(ReadFile(report), "closed\n");
}

struct tDirectoryCase {
  const char* m_From;  // below the disc
  const char* m_Path;
  const char* m_To;  // below the disc; null when the change fails and nothing moves
};

TEST_F(ProgramStarterTest, ChangeDirectoryByWindowsPath) {
  std::filesystem::create_directories(Path("disc/apps/Tool"));
  WriteFile(Path("disc/apps/file.txt"), "");
  const tDirectoryCase kCases[] = {
      {"", R"(APPS\tool)", "apps/Tool"},
      {"", "apps/TOOL/", "apps/Tool"},
      {"", ".", ""},
      {"apps", "tool", "apps/Tool"},
      {"apps", R"(\apps\tool)", "apps/Tool"},
      {"apps", R"(E:\)", ""},
      {"", "missing", nullptr},
      {"", R"(apps\file.txt)", nullptr},
      {"apps", "", nullptr},
  };
  tProgramStarter starter(Path("own"), tDiscFiles(Path("disc")));
  for (const tDirectoryCase& row : kCases) {
    std::string from = Path("disc/") + row.m_From;
    std::filesystem::current_path(from);
    bool changed = starter.ChangeDirectory(row.m_Path);
    EXPECT_EQ(changed, row.m_To != nullptr) << row.m_From << " " << row.m_Path;
    std::string expected = Path("disc/") + (row.m_To != nullptr ? row.m_To : row.m_From);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(expected))
        << row.m_From << " " << row.m_Path;
  }
}

TEST(ProgramStarterFolderTest, RunningProgramFolderHoldsTheRunningProgram) {
  std::string folder = tProgramStarter::RunningProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(
      std::filesystem::equivalent(folder + "/" + program_invocation_short_name, "/proc/self/exe"));
}

}  // namespace
