#include "platform/tCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using tWords = std::vector<std::string>;

struct tSplitCase {
  std::string m_Line;
  tWords m_Words;
};

// The arguments after a program's name, by the C runtime's rules.
TEST(CommandLineTest, ArgumentsSplitByTheRuntimeRules) {
  const tSplitCase kCases[] = {
      {R"(p "abc" d e)", {"p", "abc", "d", "e"}},
      {R"(p a\\b d"e f"g h)", {"p", R"(a\\b)", "de fg", "h"}},
      // 2n+1 backslashes before a quote: n backslashes and a literal quote.
      {R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
      {R"(p a\"b)", {"p", R"(a"b)"}},
      // 2n backslashes before a quote: n backslashes, and the quote groups.
      {R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
      {R"(p "dir\\" next)", {"p", R"(dir\)", "next"}},
      {R"(p "ab\"c" "\\" d)", {"p", R"(ab"c)", R"(\)", "d"}},
      // Two quotes inside a quoted part: one literal quote, and the part goes on.
      {R"(p a"b"" c d)", {"p", R"(ab" c d)"}},
      {R"(p """")", {"p", R"(")"}},
      // Outside a quoted part they open and close an empty one.
      {R"(p a""b)", {"p", "ab"}},
      {R"(p "" "")", {"p", "", ""}},
      {R"(p "")", {"p", ""}},
      // Backslashes not before a quote are literal, trailing ones too.
      {R"(p \\server\share x\)", {"p", R"(\\server\share)", R"(x\)"}},
      // An unclosed quote runs to the end of the line, blanks and all.
      {"p \"a b  ", {"p", "a b  "}},
      {"p\t a \t b  ", {"p", "a", "b"}},
      // Only blanks and tabs separate: a line break is part of its word.
      {"p a\nb\rc", {"p", "a\nb\rc"}},
      // A shell's special characters are plain text.
      {"p a;b $(c) `d` 'e f' $HOME ~ * | >out",
       {"p", "a;b", "$(c)", "`d`", "'e", "f'", "$HOME", "~", "*", "|", ">out"}},
  };
  for (const tSplitCase& row : kCases) {
    EXPECT_EQ(tCommandLine::Split(row.m_Line), row.m_Words) << row.m_Line;
  }
}

// The program's name is a path: its backslashes never escape, its quotes only group.
TEST(CommandLineTest, ProgramNameKeepsItsBackslashes) {
  const tSplitCase kCases[] = {
      {R"("C:\Program Files\x.exe" a)", {R"(C:\Program Files\x.exe)", "a"}},
      {R"("apps\tool\" x)", {R"(apps\tool\)", "x"}},
      {R"(a\"b c)", {R"(a\b c)"}},
      {R"(apps\tool\setup.exe)", {R"(apps\tool\setup.exe)"}},
      {R"(set"up ex"e.exe x)", {"setup exe.exe", "x"}},
      {"   setup.exe", {"setup.exe"}},
      {R"("" x)", {"", "x"}},
      {"", {}},
      {" \t ", {}},
      // Where the line came from, it ended at a NUL.
      {"a b\0c d"s, {"a", "b"}},
  };
  for (const tSplitCase& row : kCases) {
    EXPECT_EQ(tCommandLine::Split(row.m_Line), row.m_Words) << row.m_Line;
  }
}

// The lines the menu hands its launcher come apart into the launcher's words.
TEST(CommandLineTest, LauncherLinesOfTheMenu) {
  const tSplitCase kCases[] = {
      {R"(Launch.exe 1000 "apps\tool" "setup.exe" .. "kaderon.exe Games")",
       {"Launch.exe", "1000", R"(apps\tool)", "setup.exe", "..", "kaderon.exe Games"}},
      {R"(Launch.exe 1000 "" "setup.exe" .. "kaderon.exe")",
       {"Launch.exe", "1000", "", "setup.exe", "..", "kaderon.exe"}},
      {R"(Launch.exe 1000 "movies" "demo.scm" .. "kaderon.exe main" "demo.scm - lotus screencam 97")",
       {"Launch.exe", "1000", "movies", "demo.scm", "..", "kaderon.exe main",
        "demo.scm - lotus screencam 97"}},
      {R"(Launch.exe 1000 "\apps" "my game.exe" .. "kaderon.exe Spellen & Demo's")",
       {"Launch.exe", "1000", R"(\apps)", "my game.exe", "..", "kaderon.exe Spellen & Demo's"}},
  };
  for (const tSplitCase& row : kCases) {
    EXPECT_EQ(tCommandLine::Split(row.m_Line), row.m_Words) << row.m_Line;
  }
}

TEST(CommandLineTest, ProgramAndArguments) {
  tCommandLine line(R"(kaderon.exe "main page" x)");
  EXPECT_EQ(line.Program(), "kaderon.exe");
  EXPECT_EQ(line.Arguments(), (tWords{"main page", "x"}));

  tCommandLine empty("  ");
  EXPECT_EQ(empty.Program(), "");
  EXPECT_TRUE(empty.Arguments().empty());

  tCommandLine words(tWords{"setup.exe", "a b"});
  EXPECT_EQ(words.Program(), "setup.exe");
  EXPECT_EQ(words.Arguments(), tWords{"a b"});
}

}  // namespace
