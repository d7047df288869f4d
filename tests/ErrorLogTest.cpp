#include "platform/ErrorLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tAnyError.h"
#include "tests/TestSupport.h"

namespace {

struct tPathCase {
  const char* m_Tmp;
  const char* m_Temp;
  const char* m_TmpDir;
  const char* m_Expected;
};

// Never the current folder, which is the disc.
TEST(LogPathTest, FolderFromTmpThenTempThenTmpDirThenSlashTmp) {
  const tPathCase kCases[] = {
      {"/var/tmp/x", "/ignored", "/ignored", "/var/tmp/x/Errors.log"},
      {"/var/tmp/x/", nullptr, nullptr, "/var/tmp/x/Errors.log"},
      {"C:", nullptr, nullptr, "C:Errors.log"},
      {"C:\\Temp\\", nullptr, nullptr, "C:\\Temp\\/Errors.log"},
      {nullptr, "/var/t", "/ignored", "/var/t/Errors.log"},
      {nullptr, nullptr, "/run/user/1", "/run/user/1/Errors.log"},
      {nullptr, nullptr, nullptr, "/tmp/Errors.log"},
      // An empty variable names no folder; it would otherwise put the log at the root.
      {"", "/var/t", nullptr, "/var/t/Errors.log"},
      {"", "", "", "/tmp/Errors.log"},
  };
  for (const tPathCase& row : kCases) {
    char path[kLogPathSize];
    MakeLogPath(row.m_Tmp, row.m_Temp, row.m_TmpDir, path);
    EXPECT_STREQ(path, row.m_Expected) << (row.m_Tmp ? row.m_Tmp : "(unset)");
  }
}

// A path cut to the buffer would name another file than the log; the longest that fits is kept.
TEST(LogPathTest, OverlongFolderGivesNoLog) {
  const size_t kFits = kLogPathSize - 1 - std::strlen("/Errors.log");
  for (size_t length : {kFits, kFits + 1, size_t{400}}) {
    std::string folder(length, 'd');
    char path[kLogPathSize];
    std::memset(path, 'x', sizeof(path));
    MakeLogPath(folder.c_str(), nullptr, nullptr, path);
    EXPECT_EQ(std::string(path), length == kFits ? folder + "/Errors.log" : "") << length;
  }
}

// Set at start to the file a run names: kept whole, or no log at all.
TEST(LogPathTest, SetKeepsAPathThatFitsOnly) {
  const std::string kFits(kLogPathSize - 1, 'p');
  const std::string kCases[][2] = {
      {"/var/log/kd/Errors.log", "/var/log/kd/Errors.log"},
      {kFits, kFits},
      {kFits + "q", ""},
      {"", ""},
  };
  for (const auto& [path, expected] : kCases) {
    std::strcpy(g_LogPath, "/before");
    SetLogPath(path.c_str());
    EXPECT_EQ(std::string(g_LogPath), expected) << path.size();
  }
  InitLogPath();
}

TEST(LogPathTest, InitReadsTheEnvironment) {
  tScopedEnv tmp("TMP", nullptr);
  tScopedEnv temp("TEMP", "/some/where");
  InitLogPath();
  EXPECT_STREQ(g_LogPath, "/some/where/Errors.log");
}

// Points the log into a folder of the test's own.
class ErrorLogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string path = m_Dir / "Errors.log";
    std::strcpy(g_LogPath, path.c_str());
  }
  void TearDown() override {
    SetLogMachine(nullptr);
    InitLogPath();
  }

  std::string Log() { return ReadFile(m_Dir / "Errors.log").value_or("<missing>"); }

  tTempDir m_Dir;
};

TEST_F(ErrorLogTest, HoldsTheLatestMessageOnly) {
  testing::internal::CaptureStderr();
  WriteLog("first", false);
  WriteLog("second", true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "second");
  EXPECT_EQ(Log(), "second\n");
}

TEST_F(ErrorLogTest, LogPrintfFormatsAndCutsAt255Characters) {
  testing::internal::CaptureStderr();
  std::string fits(255, 'a');
  LogPrintf("%s", fits.c_str());
  EXPECT_EQ(Log(), fits + "\n");
  LogPrintf("%s%d", std::string(300, 'b').c_str(), 7);
  EXPECT_EQ(Log(), std::string(255, 'b') + "\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), fits + std::string(255, 'b'));
}

TEST_F(ErrorLogTest, FormatErrorAppendsALineEndAndLogsOnly) {
  testing::internal::CaptureStderr();
  char buffer[100];
  char* result = FormatError(buffer, "Failed to open file %s", "x.wav");
  EXPECT_EQ(result, buffer);
  EXPECT_STREQ(buffer, "Failed to open file x.wav\n");
  EXPECT_EQ(Log(), "Failed to open file x.wav\n\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Too long a message still ends in its line end, inside the buffer.
  FormatError(buffer, "%s", std::string(500, 'z').c_str());
  EXPECT_EQ(std::string(buffer), std::string(98, 'z') + "\n");
  tAnyError error(buffer);
  EXPECT_EQ(std::string(error.message), std::string(98, 'z') + "\n");
}

TEST_F(ErrorLogTest, AnyErrorKeepsTheFirst99Bytes) {
  tAnyError error(std::string(150, 'e').c_str());
  EXPECT_EQ(std::string(error.message), std::string(99, 'e'));
}

TEST_F(ErrorLogTest, FailedAssumptionIsLoggedAndTheProgramGoesOn) {
  testing::internal::CaptureStderr();
  int after = 0;
  int value = 3;
  ASSUME(value == 3);
  EXPECT_EQ(Log(), "<missing>");
  const int line = __LINE__ + 1;
  ASSUME(value == 4);
  after = 1;
  EXPECT_EQ(after, 1);
  std::string expected = "Assumption 'value == 4' failed in file '" + std::string(__FILE__) +
                         "' line " + std::to_string(line) + "\n";
  EXPECT_EQ(Log(), expected + "\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST_F(ErrorLogTest, UnwritableFolderLogsNothingButTheDebuggerStillHears) {
  std::strcpy(g_LogPath, (m_Dir / "no/such/folder/Errors.log").c_str());
  testing::internal::CaptureStderr();
  LogPrintf("still %s", "heard");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still heard");
}

// The log writes only its own file: a symlink in its place is not followed (whatever it points
// at stays as it was), a FIFO is not waited on, and a new log is the user's alone.
TEST_F(ErrorLogTest, WritesOnlyItsOwnFile) {
  std::string log = m_Dir / "Errors.log";
  std::string elsewhere = m_Dir / "elsewhere";
  WriteFile(elsewhere, "kept");
  std::filesystem::create_symlink(elsewhere, log);
  WriteLog("through the link", false);
  EXPECT_EQ(ReadFile(elsewhere), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(log));

  std::filesystem::remove(log);
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  WriteLog("into the fifo", false);
  EXPECT_TRUE(std::filesystem::is_fifo(log));

  std::filesystem::remove(log);
  WriteLog("new", false);
  EXPECT_EQ(Log(), "new\n");
  struct stat info {};
  ASSERT_EQ(::stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Through a headless machine each message goes to the journal as it was handed to the log, and a
// file is written only when the run named one; the debugger output hears what it always hears.
TEST_F(ErrorLogTest, ThroughAHeadlessMachineTheLogIsJournalledAndWritesOnlyANamedFile) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = m_Dir.Path();
  tHeadlessPlatform machine(options);
  SetLogMachine(&machine);
  SetLogPath("");
  testing::internal::CaptureStderr();
  LogPrintf("no %s", "file");
  char buffer[64];
  FormatError(buffer, "Failed to open %s", "_kd_data\\x.wav");
  EXPECT_TRUE(std::filesystem::is_empty(m_Dir.Path()));

  SetLogPath((m_Dir / "Errors.log").c_str());
  WriteLog("named", false);
  EXPECT_EQ(Log(), "named\n");
  // Once the machine is taken back the log writes its file alone.
  SetLogMachine(nullptr);
  WriteLog("after", false);
  EXPECT_EQ(Log(), "after\n");

  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no file");
  EXPECT_EQ(machine.JournalLines(),
            (std::vector<std::string>{
                R"({"t":0,"event":"log","text":"no file"})",
                R"({"t":0,"event":"log","text":"Failed to open _kd_data\\x.wav\n"})",
                R"({"t":0,"event":"log","text":"named"})"}));
}

TEST_F(ErrorLogTest, WriteErrorIsReportedOnTheDebuggerOutput) {
  std::strcpy(g_LogPath, "/dev/full");
  testing::internal::CaptureStderr();
  WriteLog("lost", false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** Failed to write to log file '/dev/full' (code 32)\n");
}

}  // namespace
