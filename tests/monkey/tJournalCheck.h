#pragma once

// What the monkey asks of every journal: each line one JSON object with a number "t" and a
// string "event", the times never going back, and a last line that tells the program's exit
// (so the message loop answered to its end).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct tJournalSummary {
  size_t m_Lines = 0;
  // The time of the first "close" line (the menu began to close), else of the last line.
  uint64_t m_CloseTime = 0;
  bool m_Closed = false;
  int64_t m_ExitCode = -1;
  // How many lines of each event, by its JSON text ("\"page\"").
  std::map<std::string, uint64_t> m_Kinds;
};

// The summary of a journal's text, or in m_Error the first fault found ("line 4: ...").
struct tJournalCheck {
  tJournalSummary m_Summary;
  std::optional<std::string> m_Error;
};

tJournalCheck CheckJournal(const std::string& text);
