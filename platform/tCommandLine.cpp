#include "platform/tCommandLine.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view text, size_t& i) {
  while (i < text.size() && IsBlank(text[i])) {
    ++i;
  }
}

// The program's name: a path, so a backslash never escapes anything; quotes only group.
std::string ReadProgramName(std::string_view text, size_t& i) {
  std::string name;
  bool quoted = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && IsBlank(c)) {
      break;
    } else {
      name += c;
    }
  }
  return name;
}

// A run of backslashes at i and what follows it: before a double quote they are halved and may
// escape the quote; anywhere else they stand as they are.
void ReadBackslashes(std::string_view text, size_t& i, std::string& word) {
  size_t count = 0;
  while (i < text.size() && text[i] == '\\') {
    ++count;
    ++i;
  }
  if (i >= text.size() || text[i] != '"') {
    word.append(count, '\\');
    return;
  }
  word.append(count / 2, '\\');
  // An odd backslash makes the quote literal; after an even run it is left to group.
  if (count % 2 == 1) {
    word += '"';
    ++i;
  }
}

std::string ReadArgument(std::string_view text, size_t& i) {
  std::string word;
  bool quoted = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\\') {
      ReadBackslashes(text, i, word);
    } else if (c == '"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote inside a quoted part is one literal quote; the part goes on.
        word += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else if (!quoted && IsBlank(c)) {
      break;
    } else {
      word += c;
      ++i;
    }
  }
  return word;
}

}  // namespace

tCommandLine::tCommandLine(std::string_view text) : m_Words(Split(text)) {}

tCommandLine::tCommandLine(std::vector<std::string> words) : m_Words(std::move(words)) {}

std::vector<std::string> tCommandLine::Split(std::string_view text) {
  // The line is a C string where it came from: nothing after a NUL belongs to it.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> words;
  size_t i = 0;
  SkipBlanks(text, i);
  if (i >= text.size()) {
    return words;
  }
  words.push_back(ReadProgramName(text, i));
  for (SkipBlanks(text, i); i < text.size(); SkipBlanks(text, i)) {
    words.push_back(ReadArgument(text, i));
  }
  return words;
}

const std::string& tCommandLine::Program() const {
  static const std::string kNone;
  return m_Words.empty() ? kNone : m_Words.front();
}

std::vector<std::string> tCommandLine::Arguments() const {
  if (m_Words.empty()) {
    return {};
  }
  return std::vector<std::string>(m_Words.begin() + 1, m_Words.end());
}
