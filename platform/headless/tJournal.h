#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tClock.h"
#include "platform/tEvent.h"

// The record of a headless run: one JSON object a line, its first key "t" (the virtual
// milliseconds since the start), its second "event" (the event's name), then the event's fields
// in their order. Texts are the system's Windows-1252 bytes and are written as UTF-8.
class tJournal {
 public:
  // The lines go to out as they are written, when there is one, and are kept in memory too.
  tJournal(const tClock& clock, std::ostream* out);

  void Write(const tEvent& event);
  // The lines written so far, without their line ends, oldest first.
  const std::vector<std::string>& Lines() const { return m_Lines; }
  // False once a line could not be written to the output.
  bool Ok() const { return m_Ok; }

  // The line of an event at a time, without its line end.
  static std::string FormatLine(uint64_t timeMs, const tEvent& event);
  // A Windows-1252 text as a JSON string, quotes included.
  static std::string Quote(std::string_view ansi);

 private:
  const tClock& m_Clock;
  std::ostream* m_pOut;
  std::vector<std::string> m_Lines;
  bool m_Ok = true;
};
