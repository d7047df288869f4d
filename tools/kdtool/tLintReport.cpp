#include "tools/kdtool/tLintReport.h"

#include <cstdio>

namespace {

// A finding is one line: line breaks inside a message (the menu's boxes have them) become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return line;
}

}  // namespace

void tLintReport::Error(std::string_view where, std::string_view what) {
  ++m_Errors;
  Print("error", where, what);
}

void tLintReport::Warning(std::string_view where, std::string_view what) {
  Print("warning", where, what);
}

void tLintReport::Print(const char* severity, std::string_view where, std::string_view what) {
  std::printf("%s: %s: %s\n", severity, OneLine(where).c_str(), OneLine(what).c_str());
}
