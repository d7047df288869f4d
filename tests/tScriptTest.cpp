/*
 * Tests the headless script parser, which turns text into numbered commands or into one error
 * message. tScript::Parse returns a variant holding either the parsed tScript or the error string
 * for the first bad line. Single-line cases compare the one command read against a fully built
 * expected command. Other cases cover skipped comments and blank lines, empty scripts, the exact
 * wording of each error, and RebaseFiles, which makes relative screenshot paths absolute.
 */
#include "platform/headless/tScript.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/VirtualKeys.h"

namespace {

using tKind = tScriptCommand::tKind;

tScriptCommand Command(tKind kind, int64_t number = 0, tPoint point = {}, std::string text = {}) {
  tScriptCommand command;
  command.m_Kind = kind;
  command.m_Number = number;
  command.m_Point = point;
  command.m_Text = std::move(text);
  command.m_Line = 1;
  return command;
}

struct tGoodLineCase {
  const char* m_Line;
  tScriptCommand m_Expected;
};

// Key names are matched ignoring case, and so are command names and yes/no words. A lone digit or
// letter is that character's key. Longer numbers are key codes, in decimal or 0x hex. Answer and
// type keep everything after the one space that follows the command, including further spaces.
// Screenshot drops trailing blanks but keeps inner spaces. Wine maps no, yes and fails to 0, 1 and
// 2. Leading blanks, tabs and a trailing carriage return are ignored.
TEST(ScriptTest, EachCommandFormReadsAsItsCommand) {
  // The edge values show the accepted ranges. Tick and wait take up to 4294967295. Coordinates run
  // from -32768 to 32767. Wheel takes negative amounts, shell takes -1, and a bare tick counts 1.
  const tGoodLineCase kCases[] = {
      {"tick", Command(tKind::Tick, 1)},
      {"tick 40", Command(tKind::Tick, 40)},
      {"tick 0", Command(tKind::Tick, 0)},
      {"wait 1000", Command(tKind::Wait, 1000)},
      {"wait 4294967295", Command(tKind::Wait, 4294967295)},
      {"move 10 20", Command(tKind::Move, 0, {10, 20})},
      {"press 0 599", Command(tKind::Press, 0, {0, 599})},
      {"release -5 -32768", Command(tKind::Release, 0, {-5, -32768})},
      {"click 32767 3", Command(tKind::Click, 0, {32767, 3})},
      {"wheel -120", Command(tKind::Wheel, -120)},
      {"wheel 360", Command(tKind::Wheel, 360)},
      {"key escape", Command(tKind::Key, kVkEscape)},
      {"key enter", Command(tKind::Key, kVkReturn)},
      {"key tab", Command(tKind::Key, kVkTab)},
      {"key space", Command(tKind::Key, kVkSpace)},
      {"key up", Command(tKind::Key, kVkUp)},
      {"key down", Command(tKind::Key, kVkDown)},
      {"key left", Command(tKind::Key, kVkLeft)},
      {"key right", Command(tKind::Key, kVkRight)},
      {"key pageup", Command(tKind::Key, kVkPrior)},
      {"key pagedown", Command(tKind::Key, kVkNext)},
      {"key home", Command(tKind::Key, kVkHome)},
      {"key end", Command(tKind::Key, kVkEnd)},
      {"key PageDown", Command(tKind::Key, kVkNext)},
      {"key a", Command(tKind::Key, 'A')},
      {"key Z", Command(tKind::Key, 'Z')},
      // A single digit is the digit's key, never a code.
      {"key 0", Command(tKind::Key, '0')},
      {"key 7", Command(tKind::Key, '7')},
      {"key 13", Command(tKind::Key, kVkReturn)},
      {"key 0x1b", Command(tKind::Key, kVkEscape)},
      {"key 254", Command(tKind::Key, 254)},
      {"answer Amsterdam", Command(tKind::Answer, 0, {}, "Amsterdam")},
      {"answer  two  spaces ", Command(tKind::Answer, 0, {}, " two  spaces ")},
      {"answer", Command(tKind::Answer, 0, {}, "")},
      {"answer #1", Command(tKind::Answer, 0, {}, "#1")},
      {"giveup", Command(tKind::GiveUp)},
      {"HOLD", Command(tKind::Hold)},
      {"type Amsterdam", Command(tKind::Type, 0, {}, "Amsterdam")},
      {"type  two  spaces ", Command(tKind::Type, 0, {}, " two  spaces ")},
      {"type \xE2\x82\xAC", Command(tKind::Type, 0, {}, "\xE2\x82\xAC")},
      {"shell 2", Command(tKind::Shell, 2)},
      {"shell -1", Command(tKind::Shell, -1)},
      {"screenshot out/first page.png  ", Command(tKind::Screenshot, 0, {}, "out/first page.png")},
      {"close", Command(tKind::Close)},
      {"wine no", Command(tKind::Wine, 0)},
      {"wine YES", Command(tKind::Wine, 1)},
      {"wine fails", Command(tKind::Wine, 2)},
      {"dosbox yes", Command(tKind::Dosbox, 1)},
      {"  TICK\t3", Command(tKind::Tick, 3)},
      {"click 1 2\r", Command(tKind::Click, 0, {1, 2})},
  };
  for (const tGoodLineCase& row : kCases) {
    tScript::tParsed parsed = tScript::Parse(row.m_Line);
    // The error string is only read when the assertion fails, and then the variant holds it.
    ASSERT_TRUE(std::holds_alternative<tScript>(parsed))
        << row.m_Line << ": " << std::get<std::string>(parsed);
    const tScript& script = std::get<tScript>(parsed);
    ASSERT_EQ(script.Commands().size(), 1u) << row.m_Line;
    EXPECT_EQ(script.Commands()[0], row.m_Expected) << row.m_Line;
  }
}

// A CRLF ending counts as one line, and skipped lines still count. So the tick on the fifth line
// reports 5 and the key on the seventh reports 7.
TEST(ScriptTest, CommentsAndBlankLinesAreLeftOutAndLinesKeepTheirNumbers) {
  tScript::tParsed parsed = tScript::Parse(
      "# a comment\r\n"
      "\n"
      "   \t\n"
      "  # an indented comment\n"
      "tick 2\r\n"
      "\n"
      "key escape");
  ASSERT_TRUE(std::holds_alternative<tScript>(parsed));
  const std::vector<tScriptCommand>& commands = std::get<tScript>(parsed).Commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].m_Kind, tKind::Tick);
  EXPECT_EQ(commands[0].m_Line, 5u);
  EXPECT_EQ(commands[1].m_Kind, tKind::Key);
  EXPECT_EQ(commands[1].m_Line, 7u);
}

// An empty text, blank lines or comments alone all give a script with no commands, not an error.
TEST(ScriptTest, AnEmptyScriptHasNoCommands) {
  for (const char* text : {"", "\n\n", "# nothing\n"}) {
    tScript::tParsed parsed = tScript::Parse(text);
    ASSERT_TRUE(std::holds_alternative<tScript>(parsed)) << text;
    EXPECT_TRUE(std::get<tScript>(parsed).Commands().empty());
  }
}

struct tBadScriptCase {
  const char* m_Text;
  const char* m_Error;
};

TEST(ScriptTest, TheFirstBadLineIsToldWithItsNumber) {
  // Parsing stops at the first bad line and reports its number, as the four-line case with "ticks"
  // shows. The boundary values show the ranges again. 4294967296 is past tick's range, 32768 past
  // a coordinate's, 40000 past wheel's, and 2147483648 past shell's. Key 255 and the two-digit
  // "00" are not keys. A "#" after a command is an extra word, not a comment. Type needs text
  // where answer does not, and dosbox refuses "fails" where wine accepts it.
  const tBadScriptCase kCases[] = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"tick\n\n# fine so far\nticks 2", "line 4: unknown command \"ticks\""},
      {"tick x", "line 1: bad number \"x\" for tick"},
      {"tick -1", "line 1: bad number \"-1\" for tick"},
      {"tick 2 3", "line 1: unexpected \"3\" after tick"},
      {"tick 4294967296", "line 1: bad number \"4294967296\" for tick"},
      {"wait", "line 1: wait needs a number"},
      {"wait 1.5", "line 1: bad number \"1.5\" for wait"},
      {"wait +5", "line 1: bad number \"+5\" for wait"},
      {"wait 99999999999999999999", "line 1: bad number \"99999999999999999999\" for wait"},
      {"tick\nmove 10", "line 2: move needs X and Y"},
      {"press 10 y", "line 1: bad number \"y\" for press"},
      {"click 10 20 30", "line 1: unexpected \"30\" after click"},
      {"release 32768 0", "line 1: bad number \"32768\" for release"},
      {"wheel", "line 1: wheel needs a number"},
      {"wheel 40000", "line 1: bad number \"40000\" for wheel"},
      {"key", "line 1: key needs a key name"},
      {"key escap", "line 1: unknown key \"escap\""},
      {"key 255", "line 1: unknown key \"255\""},
      {"key 00", "line 1: unknown key \"00\""},
      {"key 0x", "line 1: unknown key \"0x\""},
      {"key enter escape", "line 1: unexpected \"escape\" after key"},
      {"giveup now", "line 1: unexpected \"now\" after giveup"},
      {"hold on", "line 1: unexpected \"on\" after hold"},
      {"type", "line 1: type needs a text"},
      {"type ", "line 1: type needs a text"},
      {"close 1", "line 1: unexpected \"1\" after close"},
      {"shell", "line 1: shell needs a number"},
      {"shell 2147483648", "line 1: bad number \"2147483648\" for shell"},
      {"screenshot", "line 1: screenshot needs a file name"},
      {"screenshot   \t", "line 1: screenshot needs a file name"},
      {"tick 3 # three", "line 1: unexpected \"#\" after tick"},
      {"wine maybe", "line 1: wine wants yes, no or fails, not \"maybe\""},
      {"dosbox fails", "line 1: dosbox wants yes or no, not \"fails\""},
  };
  for (const tBadScriptCase& row : kCases) {
    tScript::tParsed parsed = tScript::Parse(row.m_Text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.m_Text;
    EXPECT_EQ(std::get<std::string>(parsed), row.m_Error) << row.m_Text;
  }
}

TEST(ScriptTest, RelativeScreenshotFilesAreTakenFromTheGivenFolder) {
  // Mixes a relative, an absolute and a nested screenshot path with an answer whose text merely
  // looks like a file name.
  tScript::tParsed parsed =
      tScript::Parse("screenshot a.png\nscreenshot /abs/b.png\nanswer c.png\nscreenshot d/e.png");
  ASSERT_TRUE(std::holds_alternative<tScript>(parsed));
  tScript script = std::get<tScript>(parsed);
  // Only relative screenshot paths get the folder put in front. Absolute ones, and the answer's
  // text, stay as written.
  script.RebaseFiles("/start/here");
  const std::vector<tScriptCommand>& commands = script.Commands();
  EXPECT_EQ(commands[0].m_Text, "/start/here/a.png");
  EXPECT_EQ(commands[1].m_Text, "/abs/b.png");
  EXPECT_EQ(commands[2].m_Text, "c.png");
  EXPECT_EQ(commands[3].m_Text, "/start/here/d/e.png");
}

}  // namespace
