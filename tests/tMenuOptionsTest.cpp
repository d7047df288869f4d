/*
 * Checks how tMenuOptions::Parse turns the menu's words into options and an outcome. Each row is
 * parsed into a fresh tMenuOptions with its own error string, so no row sees another's state. Page
 * rows must give Run, and the test compares the start page and the headless flag and checks that
 * journal and settings stay empty. Option rows compare the outcome and the exact error text, and
 * the last test parses one long line and reads back every value it keeps.
 */
#include "app/tMenuOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tWords = std::vector<std::string>;
using tOutcome = tMenuOptions::tOutcome;

// One parse that must give Run; m_Page is the start page expected, nullopt when no word names one.
struct tPageCase {
  tWords m_Words;
  std::optional<std::string> m_Page;
  bool m_Headless;
};

// The first word that is no option names the page, and nothing after it is read: a page id
// never becomes an option, whatever it holds.
TEST(MenuOptionsTest, NothingAfterThePageIsRead) {
  // "--headless" before "main" is kept while the "--journal" after it is never read; a lone "--"
  // ends the options with no page, and an empty word still names a page.
  const tPageCase kCases[] = {
      {{}, std::nullopt, false},
      {{"main"}, "main", false},
      {{"main", "ignored"}, "main", false},
      {{"evil", "--headless", "--journal", "FILE", "--settings", "FILE"}, "evil", false},
      {{"--headless", "main", "--journal", "FILE"}, "main", true},
      {{"--", "-x"}, "-x", false},
      {{"--headless", "--", "--help"}, "--help", true},
      {{"--", "--"}, "--", false},
      {{"--"}, std::nullopt, false},
      {{"-"}, "-", false},
      {{"", "other"}, "", false},
      {{"main", "--help"}, "main", false},
      {{"Spellen & Demo's"}, "Spellen & Demo's", false},
      {{"a \"b\" c\\"}, "a \"b\" c\\", false},
  };
  for (const tPageCase& c : kCases) {
    tMenuOptions options;
    std::string error;
    // A row with no words has no front(), so it is shown as "(none)".
    std::string shown = c.m_Words.empty() ? "(none)" : c.m_Words.front();
    // ASSERT ends the test at the first row that doesn't Run, since the checks below read options
    // such a parse never filled; the error text is added to show why.
    ASSERT_EQ(tMenuOptions::Parse(c.m_Words, options, error), tOutcome::Run) << shown << error;
    EXPECT_EQ(options.m_StartPage, c.m_Page) << shown;
    EXPECT_EQ(options.m_Headless, c.m_Headless) << shown;
    EXPECT_EQ(options.m_Journal, "") << shown;
    EXPECT_EQ(options.m_Settings, "") << shown;
  }
}

// m_Error is the exact text Parse must leave, empty for Help and Version.
struct tOptionCase {
  tWords m_Words;
  tOutcome m_Outcome;
  std::string m_Error;
};

TEST(MenuOptionsTest, OptionsBeforeThePageAreReadOrRefused) {
  const tOptionCase kCases[] = {
      {{"--help", "main"}, tOutcome::Help, ""},
      {{"--version"}, tOutcome::Version, ""},
      {{"-x"}, tOutcome::Bad, "unknown option -x"},
      {{"--settings"}, tOutcome::Bad, "option --settings needs a value"},
      {{"--journal", "j", "main"}, tOutcome::Bad, "--journal is for headless runs: add --headless"},
      {{"--log", "e.log"}, tOutcome::Bad, "--log is for headless runs: add --headless"},
      {{"--scale", "5"}, tOutcome::Bad, "--scale wants 1, 2, 3, 4 or auto, not '5'"},
      {{"--headless", "--screen", "640"},
       tOutcome::Bad,
       "--screen wants WIDTHxHEIGHT, such as 1024x768, not '640'"},
  };
  for (const tOptionCase& c : kCases) {
    tMenuOptions options;
    std::string error;
    // Every row here holds at least one word, so front() is valid.
    EXPECT_EQ(tMenuOptions::Parse(c.m_Words, options, error), c.m_Outcome) << c.m_Words.front();
    EXPECT_EQ(error, c.m_Error) << c.m_Words.front();
  }
}

TEST(MenuOptionsTest, ValuesAreKept) {
  tMenuOptions options;
  std::string error;
  ASSERT_EQ(
      tMenuOptions::Parse({"-C",           "disc",       "--settings", "s.reg", "--scale",   "auto",
                           "--fullscreen", "--headless", "--script",   "-",     "--journal", "-",
                           "--screen",     "800x480",    "--window",   "A",     "--window",  "B",
                           "--no-audio",   "--log",      "e.log",      "main"},
                          options, error),
      tOutcome::Run);
  EXPECT_EQ(options.m_Disc, "disc");
  EXPECT_EQ(options.m_Settings, "s.reg");
  // "--scale auto" is kept as 0.
  EXPECT_EQ(options.m_Display.m_Scale, 0);
  EXPECT_TRUE(options.m_Display.m_FullScreen);
  // "-" for --script and --journal is kept as the word itself.
  EXPECT_EQ(options.m_Script, "-");
  EXPECT_EQ(options.m_Journal, "-");
  EXPECT_EQ(options.m_Log, "e.log");
  EXPECT_EQ(options.m_Screen.x, 800);
  EXPECT_EQ(options.m_Screen.y, 480);
  // --window may be given more than once; each value is kept in the order given.
  EXPECT_EQ(options.m_Windows, (tWords{"A", "B"}));
  EXPECT_TRUE(options.m_NoAudio);
  EXPECT_EQ(options.m_StartPage, "main");
}

}  // namespace
