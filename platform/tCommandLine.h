#pragma once

#include <string>
#include <string_view>
#include <vector>

// A command line as a Windows program receives it, split into its words the way the C runtime
// splits it for main: the first word is the program's name, the rest are its arguments. Nothing
// in it is ever read by a shell, so quotes, semicolons, "$(...)" and line breaks are plain text.
class tCommandLine {
 public:
  explicit tCommandLine(std::string_view text);
  // A command line already in words, the program's name first.
  explicit tCommandLine(std::vector<std::string> words);

  // The words of text. Blanks and tabs separate words; a double quote starts or ends a quoted
  // part, in which blanks are kept; 2n backslashes before a double quote give n backslashes and
  // the quote starts or ends a quoted part, 2n+1 give n backslashes and a literal quote; two
  // double quotes inside a quoted part give one literal quote; other backslashes are literal. In
  // the program's name backslashes are always literal (it is a path) and quotes only group. An
  // unclosed quoted part runs to the end; the line ends at a NUL byte.
  static std::vector<std::string> Split(std::string_view text);

  // The program's name; empty when the line names none.
  const std::string& Program() const;
  // The words after the program's name.
  std::vector<std::string> Arguments() const;
  const std::vector<std::string>& Words() const { return m_Words; }

 private:
  std::vector<std::string> m_Words;
};
