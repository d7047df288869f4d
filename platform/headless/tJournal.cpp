#include "platform/headless/tJournal.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <variant>

#include "platform/tCodePage.h"

namespace {

using nlohmann::json;

// A \u escape: its letter, then four hex digits.
constexpr size_t kHexDigits = 4;
constexpr size_t kEscapeSize = sizeof "\\u0000";
// DEL, and the C1 controls U+0080 to U+009F (the code page's unassigned bytes), which UTF-8
// writes as 0xC2 and a second byte up to 0x9F.
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kLastC1Second = 0x9F;

void AppendEscape(std::string& out, unsigned code) {
  char escape[kEscapeSize];
  std::snprintf(escape, sizeof escape, "\\u%04X", code);
  out += escape;
}

// A JSON text the library wrote, as the journal writes it: the hex digits of the \u escapes in
// capitals, and DEL and the C1 controls escaped too, which the library leaves as they are: they
// show as nothing, or garble a terminal.
std::string AsJournalText(const std::string& dumped) {
  std::string out;
  out.reserve(dumped.size());
  for (size_t i = 0; i < dumped.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(dumped[i]);
    unsigned char next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
    if (c == kDelete) {
      AppendEscape(out, c);
    } else if (c == kC1Lead && next >= 0x80 && next <= kLastC1Second) {
      AppendEscape(out, next);
      ++i;
    } else if (c == '\\') {
      // An escape the library wrote, a backslash and a letter; after "u", four hex digits.
      out += '\\';
      out += static_cast<char>(next);
      for (size_t digit = 0; next == 'u' && digit < kHexDigits; ++digit) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(dumped[i + 2 + digit])));
      }
      i += next == 'u' ? 1 + kHexDigits : 1;
    } else {
      out += dumped[i];
    }
  }
  return out;
}

std::string ValueText(const tEvent::tValue& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) {
    return tJournal::Quote(*text);
  }
  return std::visit([](const auto& v) { return json(v).dump(); }, value);
}

// One member of a line, after those before it. A line is put together member by member rather
// than as one object, so that the event's fields keep their order and a field may bear the name
// of a key in front ("t").
void AppendMember(std::string& line, std::string_view name, const std::string& valueText) {
  line += line.size() > 1 ? "," : "";
  line += tJournal::Quote(name);
  line += ':';
  line += valueText;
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
  std::string line = "{";
  AppendMember(line, "t", json(timeMs).dump());
  AppendMember(line, "event", Quote(event.m_Name));
  for (const auto& [name, value] : event.m_Fields) {
    AppendMember(line, name, ValueText(value));
  }
  line += '}';
  return line;
}

std::string tJournal::Quote(std::string_view ansi) {
  return AsJournalText(json(tCodePage::ToUtf8(ansi)).dump());
}
