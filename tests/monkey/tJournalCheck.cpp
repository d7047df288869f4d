#include "tests/monkey/tJournalCheck.h"

#include <cctype>
#include <cstdlib>

namespace {

// A strict reader of one JSON value that only tells whether the text is well-formed; for an
// object at the top it also hands back the raw text of two of its members.
class tJsonReader {
 public:
  explicit tJsonReader(const std::string& text) : m_Text(text) {}

  bool Value(int depth = 0) {
    Blanks();
    if (m_Pos >= m_Text.size() || depth > 64) {
      return false;
    }
    char c = m_Text[m_Pos];
    if (c == '{') {
      return Object(depth);
    }
    if (c == '[') {
      return Array(depth);
    }
    if (c == '"') {
      return String();
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      return Number();
    }
    return Word("true") || Word("false") || Word("null");
  }
  bool AtEnd() {
    Blanks();
    return m_Pos == m_Text.size();
  }
  size_t Pos() const { return m_Pos; }

  // The raw text of the top object's members "t" and "event", as read.
  std::string m_T;
  std::string m_Event;
  bool m_TopIsObject = false;

 private:
  void Blanks() {
    while (m_Pos < m_Text.size() && (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' ||
                                     m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r')) {
      ++m_Pos;
    }
  }
  bool Expect(char c) {
    Blanks();
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == c) {
      ++m_Pos;
      return true;
    }
    return false;
  }
  bool Object(int depth) {
    if (depth == 0) {
      m_TopIsObject = true;
    }
    ++m_Pos;
    if (Expect('}')) {
      return true;
    }
    do {
      Blanks();
      size_t keyStart = m_Pos;
      if (m_Pos >= m_Text.size() || m_Text[m_Pos] != '"' || !String()) {
        return false;
      }
      std::string key = m_Text.substr(keyStart, m_Pos - keyStart);
      if (!Expect(':')) {
        return false;
      }
      Blanks();
      size_t valueStart = m_Pos;
      if (!Value(depth + 1)) {
        return false;
      }
      if (depth == 0 && key == "\"t\"") {
        m_T = m_Text.substr(valueStart, m_Pos - valueStart);
      } else if (depth == 0 && key == "\"event\"") {
        m_Event = m_Text.substr(valueStart, m_Pos - valueStart);
      }
    } while (Expect(','));
    return Expect('}');
  }
  bool Array(int depth) {
    ++m_Pos;
    if (Expect(']')) {
      return true;
    }
    do {
      if (!Value(depth + 1)) {
        return false;
      }
    } while (Expect(','));
    return Expect(']');
  }
  bool String() {
    ++m_Pos;
    while (m_Pos < m_Text.size()) {
      unsigned char c = static_cast<unsigned char>(m_Text[m_Pos++]);
      if (c == '"') {
        return true;
      }
      if (c < 0x20) {
        return false;
      }
      if (c == '\\') {
        if (m_Pos >= m_Text.size()) {
          return false;
        }
        char e = m_Text[m_Pos++];
        if (e == 'u') {
          for (int i = 0; i < 4; ++i) {
            if (m_Pos >= m_Text.size() ||
                !std::isxdigit(static_cast<unsigned char>(m_Text[m_Pos++]))) {
              return false;
            }
          }
        } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool Digits() {
    size_t start = m_Pos;
    while (m_Pos < m_Text.size() && m_Text[m_Pos] >= '0' && m_Text[m_Pos] <= '9') {
      ++m_Pos;
    }
    return m_Pos > start;
  }
  bool Number() {
    if (m_Text[m_Pos] == '-') {
      ++m_Pos;
    }
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == '0') {
      ++m_Pos;
    } else if (!Digits()) {
      return false;
    }
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == '.') {
      ++m_Pos;
      if (!Digits()) {
        return false;
      }
    }
    if (m_Pos < m_Text.size() && (m_Text[m_Pos] == 'e' || m_Text[m_Pos] == 'E')) {
      ++m_Pos;
      if (m_Pos < m_Text.size() && (m_Text[m_Pos] == '+' || m_Text[m_Pos] == '-')) {
        ++m_Pos;
      }
      if (!Digits()) {
        return false;
      }
    }
    return true;
  }
  bool Word(const char* word) {
    std::string w(word);
    if (m_Text.compare(m_Pos, w.size(), w) == 0) {
      m_Pos += w.size();
      return true;
    }
    return false;
  }

  const std::string& m_Text;
  size_t m_Pos = 0;
};

bool IsPlainCount(const std::string& text) {
  if (text.empty() || text.size() > 18) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsJsonValue(const std::string& text) {
  tJsonReader reader(text);
  return reader.Value() && reader.AtEnd();
}

tJournalCheck CheckJournal(const std::string& text) {
  tJournalCheck check;
  tJournalSummary& summary = check.m_Summary;
  uint64_t last = 0;
  std::string lastEvent;
  std::string lastLine;
  size_t start = 0;
  auto fail = [&](const std::string& why) {
    check.m_Error = "line " + std::to_string(summary.m_Lines) + ": " + why;
    return check;
  };
  if (!text.empty() && text.back() != '\n') {
    ++summary.m_Lines;
    return fail("the journal does not end with a line end");
  }
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++summary.m_Lines;
    tJsonReader reader(line);
    if (!reader.Value() || !reader.AtEnd()) {
      return fail("not one JSON value: " + line);
    }
    if (!reader.m_TopIsObject) {
      return fail("not a JSON object: " + line);
    }
    if (!IsPlainCount(reader.m_T)) {
      return fail("no time \"t\" of whole milliseconds: " + line);
    }
    if (reader.m_Event.size() < 3 || reader.m_Event.front() != '"') {
      return fail("no \"event\" text: " + line);
    }
    uint64_t t = std::strtoull(reader.m_T.c_str(), nullptr, 10);
    if (t < last) {
      return fail("the time goes back from " + std::to_string(last) + ": " + line);
    }
    last = t;
    lastEvent = reader.m_Event;
    ++summary.m_Kinds[reader.m_Event];
    lastLine = line;
    if (reader.m_Event == "\"close\"" && !summary.m_Closed) {
      summary.m_Closed = true;
      summary.m_CloseTime = t;
    }
  }
  if (lastEvent != "\"exit\"") {
    return fail("the last line is not the program's exit: " + lastLine);
  }
  size_t code = lastLine.find("\"code\":");
  if (code == std::string::npos) {
    return fail("the exit line has no code: " + lastLine);
  }
  summary.m_ExitCode = std::strtoll(lastLine.c_str() + code + 7, nullptr, 10);
  if (!summary.m_Closed) {
    summary.m_CloseTime = last;
  }
  return check;
}
