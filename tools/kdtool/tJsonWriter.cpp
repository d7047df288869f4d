#include "tools/kdtool/tJsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr char kIndent[] = "  ";
constexpr unsigned char kFirstPrintable = 0x20;
// Room for the shortest form of any double: sign, 17 digits, point and exponent.
constexpr size_t kMaxRealDigits = 32;

// The short escape JSON has for a control character, or 0 when it has none.
char ShortEscape(char c) {
  switch (c) {
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    default:
      return 0;
  }
}

void AppendControl(std::string& out, char c) {
  out += '\\';
  if (char letter = ShortEscape(c)) {
    out += letter;
    return;
  }
  char code[8];
  std::snprintf(code, sizeof code, "u%04X", static_cast<unsigned char>(c));
  out += code;
}

}  // namespace

void tJsonWriter::AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < kFirstPrintable) {
      AppendControl(out, c);
    } else {
      out += c;
    }
  }
}

void tJsonWriter::Key(std::string_view name) {
  BeginValue();
  m_Text += '"';
  AppendEscaped(m_Text, name);
  m_Text += "\": ";
  m_AfterKey = true;
}

void tJsonWriter::String(std::string_view utf8) {
  BeginValue();
  m_Text += '"';
  AppendEscaped(m_Text, utf8);
  m_Text += '"';
}

void tJsonWriter::Bool(bool value) {
  BeginValue();
  m_Text += value ? "true" : "false";
}

void tJsonWriter::Number(int64_t value) {
  BeginValue();
  m_Text += std::to_string(value);
}

void tJsonWriter::Real(double value) {
  BeginValue();
  if (!std::isfinite(value)) {
    m_Text += "null";
    return;
  }
  char digits[kMaxRealDigits];
  std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  m_Text.append(digits, result.ptr);
}

void tJsonWriter::Open(char bracket) {
  BeginValue();
  m_Text += bracket;
  m_Filled.push_back(false);
}

void tJsonWriter::Close(char bracket) {
  bool filled = !m_Filled.empty() && m_Filled.back();
  if (!m_Filled.empty()) {
    m_Filled.pop_back();
  }
  // An empty object or array stays on one line: "[]".
  if (filled) {
    NewLine();
  }
  m_Text += bracket;
}

void tJsonWriter::BeginValue() {
  if (m_AfterKey) {
    m_AfterKey = false;
    return;
  }
  if (m_Filled.empty()) {
    return;
  }
  if (m_Filled.back()) {
    m_Text += ',';
  }
  m_Filled.back() = true;
  NewLine();
}

void tJsonWriter::NewLine() {
  m_Text += '\n';
  for (size_t level = 0; level < m_Filled.size(); ++level) {
    m_Text += kIndent;
  }
}
