#include "platform/headless/tJournal.h"

#include <cstdio>
#include <ostream>
#include <type_traits>
#include <variant>

#include "platform/tCodePage.h"

namespace {

constexpr char32_t kFirstPrintable = 0x20;
// DEL and the C1 controls (the code page's unassigned bytes) are escaped too: they show as
// nothing, or garble a terminal.
constexpr char32_t kFirstHighControl = 0x7F;
constexpr char32_t kLastHighControl = 0x9F;
constexpr size_t kEscapeSize = sizeof "\\u0000";

void AppendEscaped(std::string& out, char32_t code) {
  switch (code) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (code < kFirstPrintable || (code >= kFirstHighControl && code <= kLastHighControl)) {
    char escape[kEscapeSize];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
    out += escape;
    return;
  }
  tCodePage::AppendUtf8(out, code);
}

void AppendValue(std::string& out, const tEvent::tValue& value) {
  std::visit(
      [&out](const auto& v) {
        using tType = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<tType, std::string>) {
          out += tJournal::Quote(v);
        } else if constexpr (std::is_same_v<tType, bool>) {
          out += v ? "true" : "false";
        } else {
          out += std::to_string(v);
        }
      },
      value);
}

}  // namespace

tJournal::tJournal(const tClock& clock, std::ostream* out) : m_Clock(clock), m_pOut(out) {}

void tJournal::Write(const tEvent& event) {
  m_Lines.push_back(FormatLine(m_Clock.NowMs(), event));
  if (m_pOut != nullptr) {
    // Each line goes out whole at once, so a run that stops early leaves a readable journal.
    *m_pOut << m_Lines.back() << '\n' << std::flush;
    if (!*m_pOut) {
      m_Ok = false;
    }
  }
}

std::string tJournal::FormatLine(uint64_t timeMs, const tEvent& event) {
  std::string line = "{\"t\":" + std::to_string(timeMs) + ",\"event\":" + Quote(event.m_Name);
  for (const auto& [name, value] : event.m_Fields) {
    line += ',';
    line += Quote(name);
    line += ':';
    AppendValue(line, value);
  }
  line += '}';
  return line;
}

std::string tJournal::Quote(std::string_view ansi) {
  std::string out = "\"";
  out.reserve(ansi.size() + 2);
  for (unsigned char c : ansi) {
    AppendEscaped(out, tCodePage::ToUnicode(c));
  }
  out += '"';
  return out;
}
