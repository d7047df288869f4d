// The build installed into a folder of the test's own (DESTDIR), as a package or a user would
// install it: the programs, the desktop entry, the icons and the manual pages.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/tProgramStarter.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

namespace {

// The install prefix the tests assume; Installed puts it after the test's DESTDIR folder, because
// a DESTDIR install nests the whole prefix inside that folder.
constexpr char kPrefix[] = "/usr/local";

// The width and height a PNG file's header gives; none for anything else.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& path) {
  std::optional<std::string> bytes = ReadFile(path);
  // A PNG begins with its 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
  // so the width starts at byte 16 and the height at byte 20. A file shorter than 24 bytes, or one
  // without the signature, gives none.
  constexpr size_t kWidthAt = 16;
  if (!bytes || bytes->size() < kWidthAt + 8 || bytes->compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) {
    return std::nullopt;
  }
  // Reads four bytes big-endian, as PNG stores them: 00 00 01 00 gives 256. The cast to unsigned
  // char keeps a high byte such as 0x89 from being sign-extended over the upper bits.
  auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      value = (value << 8) | static_cast<unsigned char>((*bytes)[at + i]);
    }
    return value;
  };
  return std::pair{word(kWidthAt), word(kWidthAt + 4)};
}

bool IsExecutable(const std::string& path) {
  struct stat info;
  // Only a regular file with the owner's execute bit counts. A failed stat, such as on a missing
  // file, gives false.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    // cmake --install places every file under DESTDIR. gtest builds a new fixture for each test,
    // so each test installs into a fresh m_Dest of its own.
    tScopedEnv destDir("DESTDIR", m_Dest.Path().c_str());
    tRun install = RunProgram(KD_CMAKE, {"--install", KD_BUILD_DIR});
    // A failed install stops the test and prints both outputs.
    ASSERT_EQ(install.m_Exit, 0) << install.m_Out << install.m_Err;
  }

  // A path below the prefix, inside the test's folder.
  std::string Installed(const std::string& path) const {
    return m_Dest.Path() + kPrefix + "/" + path;
  }

  tTempDir m_Dest;
};

TEST_F(InstallTest, InstallsTheProgramsThatAnswerTheirVersion) {
  for (const char* program : {"kaderon", "kdtool", "launch"}) {
    EXPECT_TRUE(IsExecutable(Installed(std::string("bin/") + program))) << program;
  }
  // launch is only checked for being executable; it is not asked for its version.
  for (const char* program : {"kaderon", "kdtool"}) {
    tRun run = RunProgram(Installed(std::string("bin/") + program), {"--version"});
    EXPECT_EQ(run.m_Exit, 0) << program;
    EXPECT_TRUE(run.m_Out.starts_with(std::string(program) + " 12.00.000")) << run.m_Out;
  }
  // The menu's launcher command names Launch.exe; the installed menu finds launch beside itself.
  tProgramStarter starter(Installed("bin"));
  // With PATH pointing at an empty folder, nothing on the machine's PATH can supply launch, so the
  // planner must find the copy in the installed bin folder it was given.
  tTempDir elsewhere;
  tScopedEnv path("PATH", elsewhere.Path().c_str());
  std::optional<tProgramStarter::tPlan> plan =
      starter.Plan(tCommandLine("Launch.exe 1000 \"apps\" \"setup.exe\" .. \"kaderon.exe main\""));
  ASSERT_TRUE(plan.has_value());
  // The planned path must already equal the canonical form of bin/launch, because only the
  // right-hand side is canonicalised.
  EXPECT_EQ(std::filesystem::path(plan->m_Path),
            std::filesystem::canonical(Installed("bin/launch")));
}

TEST_F(InstallTest, TheDesktopEntryOpensADiscAndValidates) {
  std::string entry = Installed("share/applications/kaderon.desktop");
  std::string text = ReadFile(entry).value_or("");
  // The newlines on both sides make each key match a whole line that is not the file's first.
  EXPECT_NE(text.find("\nExec=kaderon -C %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=kaderon\n"), std::string::npos) << text;
  for (const char* type :
       {"x-content/win32-software;", "application/x-iso9660-image;", "application/x-cue;"}) {
    EXPECT_NE(text.find(type), std::string::npos) << type;
  }
  tRun validate = RunProgram("/usr/bin/desktop-file-validate", {entry});
  EXPECT_EQ(validate.m_Exit, 0) << validate.m_Out << validate.m_Err;
  // Passing is not enough: any warning the validator prints also fails the test.
  EXPECT_EQ(validate.m_Out + validate.m_Err, "");
}

TEST_F(InstallTest, TheIconComesInItsTwoSizes) {
  // The same icon must be installed in the hicolor tree at 48 and at 256 pixels, and each PNG
  // header must give a square of that size.
  for (uint32_t size : {48u, 256u}) {
    std::string side = std::to_string(size);
    std::optional<std::pair<uint32_t, uint32_t>> shape =
        PngSize(Installed("share/icons/hicolor/" + side + "x" + side + "/apps/kaderon.png"));
    ASSERT_TRUE(shape.has_value()) << side;
    EXPECT_EQ(*shape, std::pair(size, size));
  }
}

TEST_F(InstallTest, EachProgramHasAManualPageThatRenders) {
  for (const char* program : {"kaderon", "kdtool", "launch"}) {
    std::string page = Installed(std::string("share/man/man1/") + program + ".1");
    ASSERT_TRUE(std::filesystem::exists(page)) << page;
    tScopedEnv width("MANWIDTH", "80");
    // MANWIDTH fixes the line width so the output does not depend on a terminal. -l formats the
    // given file instead of searching the manual path, and -P cat keeps a pager out of the run.
    tRun man = RunProgram("/usr/bin/man", {"-l", "-P", "cat", page});
    EXPECT_EQ(man.m_Exit, 0) << program << man.m_Err;
    // Warnings of the formatter would come on standard error.
    EXPECT_EQ(man.m_Err, "") << program;
    EXPECT_NE(man.m_Out.find("NAME"), std::string::npos) << program;
    EXPECT_NE(man.m_Out.find(program), std::string::npos) << program;
  }
}

}  // namespace
