#include "app/ErrorLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/tAnyError.h"
#include "tests/TestSupport.h"

namespace {

struct tPathCase {
  const char* m_Tmp;
  const char* m_Temp;
  const char* m_Expected;
};

TEST(LogPathTest, FolderFromTmpThenTempThenCurrent) {
  const tPathCase kCases[] = {
      {"/var/tmp/x", "/ignored", "/var/tmp/x/Errors.log"},
      {"/var/tmp/x/", nullptr, "/var/tmp/x/Errors.log"},
      {"C:", nullptr, "C:Errors.log"},
      {"C:\\Temp\\", nullptr, "C:\\Temp\\/Errors.log"},
      {nullptr, "/var/t", "/var/t/Errors.log"},
      {nullptr, nullptr, "./Errors.log"},
      // An empty variable names no folder; it would otherwise put the log at the root.
      {"", "/var/t", "/var/t/Errors.log"},
      {"", "", "./Errors.log"},
  };
  for (const tPathCase& row : kCases) {
    char path[kLogPathSize];
    MakeLogPath(row.m_Tmp, row.m_Temp, path);
    EXPECT_STREQ(path, row.m_Expected) << (row.m_Tmp ? row.m_Tmp : "(unset)");
  }
}

TEST(LogPathTest, OverlongFolderIsCutToTheBuffer) {
  std::string folder(400, 'd');
  char path[kLogPathSize];
  std::memset(path, 'x', sizeof(path));
  MakeLogPath(folder.c_str(), nullptr, path);
  EXPECT_EQ(std::strlen(path), kLogPathSize - 1);
  EXPECT_EQ(std::string(path), std::string(kLogPathSize - 1, 'd'));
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
  void TearDown() override { InitLogPath(); }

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

TEST_F(ErrorLogTest, WriteErrorIsReportedOnTheDebuggerOutput) {
  std::strcpy(g_LogPath, "/dev/full");
  testing::internal::CaptureStderr();
  WriteLog("lost", false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** Failed to write to log file '/dev/full' (code 32)\n");
}

}  // namespace
