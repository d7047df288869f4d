// The page id's way back: the menu's launcher command, split by the machine, read by the
// launcher, split again for the menu and read by the menu's options.

#include "navigation/tLauncherCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/tMenuOptions.h"
#include "platform/tCommandLine.h"
#include "tools/launch/tLauncher.h"

namespace {

using tWords = std::vector<std::string>;

// The page the menu started by the launcher comes up on, with the options it was given.
struct tBack {
  tWords m_MenuWords;
  tMenuOptions m_Options;
};

tBack GoRound(const std::optional<std::string>& page) {
  std::string command = tLauncherCommand::Build("apps", "setup.exe", page, std::nullopt);
  tWords words = tCommandLine::Split(command);
  std::string error;
  std::optional<tLauncher::tRequest> request =
      tLauncher::Parse(tWords(words.begin() + 1, words.end()), error);
  EXPECT_TRUE(request.has_value()) << command;
  tBack back;
  back.m_MenuWords = tLauncher::MenuWords(request ? request->m_MenuCommand : "");
  EXPECT_FALSE(back.m_MenuWords.empty()) << command;
  if (!back.m_MenuWords.empty()) {
    EXPECT_EQ(tMenuOptions::Parse(tWords(back.m_MenuWords.begin() + 1, back.m_MenuWords.end()),
                                  back.m_Options, error),
              tMenuOptions::tOutcome::Run)
        << command;
  }
  return back;
}

struct tLineCase {
  std::optional<std::string> m_Page;
  // The launcher's command line the menu builds.
  std::string m_Line;
  // The words the launcher starts the menu with.
  tWords m_MenuWords;
};

// A plain id keeps the line as it always was; an id that holds blanks or quotes is quoted inside
// the restart command, and one that begins with "-" follows a "--".
TEST(LauncherCommandTest, EveryPageIdComesBackAsOneWord) {
  const tLineCase kCases[] = {
      {"main",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe main")",
       {"kaderon.exe", "main"}},
      {std::nullopt, R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe")", {"kaderon.exe"}},
      {"Spellen & Demo's",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe \"Spellen & Demo's\"")",
       {"kaderon.exe", "Spellen & Demo's"}},
      {"-x",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe -- -x")",
       {"kaderon.exe", "--", "-x"}},
      {"evil --headless --journal FILE --settings FILE",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe \"evil --headless --journal FILE --settings FILE\"")",
       {"kaderon.exe", "evil --headless --journal FILE --settings FILE"}},
      {"--headless",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe -- --headless")",
       {"kaderon.exe", "--", "--headless"}},
      {"", R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe \"\"")", {"kaderon.exe", ""}},
      {"a\\\"b\\",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe \"a\\\\\\\"b\\\\\"")",
       {"kaderon.exe", "a\\\"b\\"}},
      {"dir\\page\\",
       R"(Launch.exe 1000 "apps" "setup.exe" .. "kaderon.exe dir\page\\")",
       {"kaderon.exe", "dir\\page\\"}},
  };
  for (const tLineCase& c : kCases) {
    std::string shown = c.m_Page.value_or("(none)");
    EXPECT_EQ(tLauncherCommand::Build("apps", "setup.exe", c.m_Page, std::nullopt), c.m_Line)
        << shown;
    tBack back = GoRound(c.m_Page);
    EXPECT_EQ(back.m_MenuWords, c.m_MenuWords) << shown;
    EXPECT_EQ(back.m_Options.m_StartPage, c.m_Page) << shown;
    EXPECT_FALSE(back.m_Options.m_Headless) << shown;
    EXPECT_EQ(back.m_Options.m_Journal, "") << shown;
  }
}

// An id longer than the restart carries (or one with a NUL) brings the menu back on a page no
// catalogue holds, beginning as the id does: the menu says the page is missing.
TEST(LauncherCommandTest, AnIdTheRestartCantCarryLandsOnAMissingPage) {
  const std::string kLong = "-" + std::string(tLauncherCommand::kLongestPageId, 'p');
  const std::string kWithNul("ab\0cd", 5);
  EXPECT_TRUE(tLauncherCommand::CarriesWhole(kLong.substr(1)));
  for (const std::string& page : {kLong, kWithNul}) {
    EXPECT_FALSE(tLauncherCommand::CarriesWhole(page));
    tBack back = GoRound(page);
    ASSERT_TRUE(back.m_Options.m_StartPage.has_value());
    const std::string& landed = *back.m_Options.m_StartPage;
    EXPECT_NE(landed, page);
    EXPECT_EQ(landed.back(), '\n');
    EXPECT_EQ(landed.substr(0, 2), page.substr(0, 2));
    EXPECT_FALSE(back.m_Options.m_Headless);
  }
}

// Whatever the launcher is handed as the menu's command, the menu gets one page word at most,
// never an option.
TEST(LauncherCommandTest, TheLauncherNeverTurnsTheMenuCommandIntoOptions) {
  const std::pair<const char*, tWords> kCases[] = {
      {"kaderon.exe main extra", {"kaderon.exe", "main"}},
      {"kaderon.exe --headless --journal x", {"kaderon.exe", "--", "--headless"}},
      {"kaderon.exe -- -x --headless", {"kaderon.exe", "--", "-x"}},
      {"kaderon.exe --", {"kaderon.exe", "--", "--"}},
      {"kaderon.exe", {"kaderon.exe"}},
      {"", {}},
  };
  for (const auto& [command, words] : kCases) {
    EXPECT_EQ(tLauncher::MenuWords(command), words) << command;
  }
}

}  // namespace
