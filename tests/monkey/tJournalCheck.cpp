/*
 * Reads a journal's text one line at a time, parsing each line as JSON and requiring an object
 * with a whole-millisecond "t", a non-empty "event" text and times that never go back, while
 * counting lines and event kinds into the summary. The first fault stops the walk and is returned
 * with the line count reached so far. After the loop, the last line must be an exit carrying an
 * integer code.
 */
#include "tests/monkey/tJournalCheck.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace {

using nlohmann::json;

// The line as one JSON value; a discarded value when it is no well-formed JSON (RFC 8259).
json Parse(const std::string& text) {
  // Passing false for exceptions makes a parse failure return a discarded value instead of
  // throwing.
  return json::parse(text, nullptr, false);
}

}  // namespace

tJournalCheck CheckJournal(const std::string& text) {
  tJournalCheck check;
  tJournalSummary& summary = check.m_Summary;
  uint64_t last = 0;
  json lastLine = json::object();
  std::string lastText;
  size_t start = 0;
  // m_Lines already counts the faulty line, so the message names it by its 1-based number.
  auto fail = [&](const std::string& why) {
    check.m_Error = "line " + std::to_string(summary.m_Lines) + ": " + why;
    return check;
  };
  // The loop relies on every find reaching a '\n', so a text without a final line end is refused
  // up front; the unfinished line is counted so that the fault names it.
  if (!text.empty() && text.back() != '\n') {
    ++summary.m_Lines;
    return fail("the journal does not end with a line end");
  }
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++summary.m_Lines;
    json read = Parse(line);
    if (read.is_discarded()) {
      return fail("not one JSON value: " + line);
    }
    if (!read.is_object()) {
      return fail("not a JSON object: " + line);
    }
    json time = read.value("t", json());
    if (!time.is_number_unsigned()) {
      return fail("no time \"t\" of whole milliseconds: " + line);
    }
    json event = read.value("event", json());
    if (!event.is_string() || event.get_ref<const std::string&>().empty()) {
      return fail("no \"event\" text: " + line);
    }
    uint64_t t = time.get<uint64_t>();
    if (t < last) {
      return fail("the time goes back from " + std::to_string(last) + ": " + line);
    }
    last = t;
    // Keys are the event's JSON dump with its quotes, so a close event counts under "\"close\"".
    ++summary.m_Kinds[event.dump()];
    // Only the first close sets the close time; later ones are just counted.
    if (event == "close" && !summary.m_Closed) {
      summary.m_Closed = true;
      summary.m_CloseTime = t;
    }
    lastLine = std::move(read);
    lastText = line;
  }
  if (lastLine.value("event", "") != "exit") {
    return fail("the last line is not the program's exit: " + lastText);
  }
  if (!lastLine.value("code", json()).is_number_integer()) {
    return fail("the exit line has no code: " + lastText);
  }
  summary.m_ExitCode = lastLine["code"].get<int64_t>();
  // Without a close, the last line's time stands in, so m_CloseTime is the session's virtual
  // length either way.
  if (!summary.m_Closed) {
    summary.m_CloseTime = last;
  }
  return check;
}
