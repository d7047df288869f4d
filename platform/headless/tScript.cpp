/*
 * Turns a script text into a list of commands, one a line. Blank lines and lines whose first
 * non-blank character is # are skipped. The first word picks the command, in any case, and a
 * per-line parser checks the arguments and stores them in the command's number, point or text. The
 * first bad line ends the parse with an error that names its line number. Numbers must be whole
 * words within ranges that fit the messages they become. Key names map to virtual key codes, and
 * RebaseFiles later puts relative screenshot names under a folder.
 */
#include "platform/headless/tScript.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/VirtualKeys.h"

namespace {

using tKind = tScriptCommand::tKind;

constexpr char kBlanks[] = " \t";
constexpr char kCommentMark = '#';
constexpr int kHexBase = 16;
constexpr std::string_view kHexPrefix = "0x";
// Pointer messages carry their coordinates and the wheel its distance as 16-bit signed values.
constexpr int64_t kMinShort = std::numeric_limits<int16_t>::min();
constexpr int64_t kMaxShort = std::numeric_limits<int16_t>::max();
// Counts and waits must fit an unsigned 32-bit value, shell codes a signed 32-bit one.
constexpr int64_t kMaxCount = std::numeric_limits<uint32_t>::max();
constexpr int64_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

struct tNamedKey {
  std::string_view m_Name;
  uint32_t m_Code;
};

// Checked before single letters and digits, against the lowered word.
constexpr tNamedKey kNamedKeys[] = {
    {"escape", kVkEscape}, {"enter", kVkReturn},  {"tab", kVkTab},   {"space", kVkSpace},
    {"up", kVkUp},         {"down", kVkDown},     {"left", kVkLeft}, {"right", kVkRight},
    {"pageup", kVkPrior},  {"pagedown", kVkNext}, {"home", kVkHome}, {"end", kVkEnd},
};

struct tCommandName {
  std::string_view m_Name;
  tKind m_Kind;
};

constexpr tCommandName kCommandNames[] = {
    {"tick", tKind::Tick},       {"wait", tKind::Wait},
    {"move", tKind::Move},       {"press", tKind::Press},
    {"release", tKind::Release}, {"click", tKind::Click},
    {"wheel", tKind::Wheel},     {"key", tKind::Key},
    {"answer", tKind::Answer},   {"giveup", tKind::GiveUp},
    {"hold", tKind::Hold},       {"type", tKind::Type},
    {"shell", tKind::Shell},     {"screenshot", tKind::Screenshot},
    {"close", tKind::Close},     {"wine", tKind::Wine},
    {"dosbox", tKind::Dosbox},   {"program", tKind::Program},
};

// A kind's index here is the number a program command carries: native gives 0, missing gives 4.
constexpr std::string_view kProgramKinds[] = {"native", "windows", "dos", "other", "missing"};

// Only ASCII A to Z are folded; every other byte is kept as it is.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    size_t end = text.find_first_of(kBlanks, at);
    // The last word runs to the end of the text when no blank follows it.
    words.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    at = end == std::string_view::npos ? end : text.find_first_not_of(kBlanks, end);
  }
  return words;
}

// The whole word as a number of the given base within [low, high]; nothing for anything else.
std::optional<int64_t> ParseNumber(std::string_view word, int64_t low, int64_t high,
                                   int base = 10) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, value, base);
  // The whole word must be read: "12x" stops before x, so stop differs from end and it is
  // rejected; "-5" parses but fails when low is 0.
  if (word.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<uint32_t> ParseKey(std::string_view word) {
  std::string name = Lower(word);
  for (const tNamedKey& key : kNamedKeys) {
    if (name == key.m_Name) {
      return key.m_Code;
    }
  }
  // Single letters and digits map onto codes counted from kVkA and kVk0, so "c" gives kVkA + 2 and
  // "7" gives kVk0 + 7.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return kVkA + (name[0] - 'a');
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return kVk0 + (name[0] - '0');
  }
  std::optional<int64_t> code;
  // A 0x prefix reads the rest in base 16, else in decimal; either way the code must lie within
  // kVkFirst to kVkLast, and since the name is lowered, 0X works too.
  if (name.starts_with(kHexPrefix)) {
    code =
        ParseNumber(std::string_view(name).substr(kHexPrefix.size()), kVkFirst, kVkLast, kHexBase);
  } else {
    code = ParseNumber(name, kVkFirst, kVkLast);
  }
  if (!code) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(*code);
}

// Reads one line's command; the error text, without the line number, when it is bad.
class tLineParser {
 public:
  tLineParser(std::string_view name, std::string_view rest, tScriptCommand& command)
      : m_Name(name), m_Rest(rest), m_Words(SplitWords(rest)), m_Command(command) {}

  // Returns nothing after filling m_Command, or the error text.
  std::optional<std::string> Parse() {
    switch (m_Command.m_Kind) {
      case tKind::Tick:
        // A bare tick counts as 1.
        return m_Words.empty() ? Fill(1) : Number(0, kMaxCount);
      case tKind::Wait:
        return Number(0, kMaxCount);
      case tKind::Move:
      case tKind::Press:
      case tKind::Release:
      case tKind::Click:
        return Point();
      case tKind::Wheel:
        return Number(kMinShort, kMaxShort);
      case tKind::Key:
        return Key();
      case tKind::Shell:
        return Number(kMinInt, kMaxInt);
      case tKind::Answer:
        // The blank after the command word separates; everything after it is the answer.
        m_Command.m_Text = std::string(m_Rest.empty() ? m_Rest : m_Rest.substr(1));
        return std::nullopt;
      case tKind::Type:
        // Only the one character after the command word is dropped, so further leading and
        // trailing blanks stay in the typed text.
        m_Command.m_Text = std::string(m_Rest.empty() ? m_Rest : m_Rest.substr(1));
        if (m_Command.m_Text.empty()) {
          return m_Name + " needs a text";
        }
        return std::nullopt;
      case tKind::Screenshot:
        // Screenshot names are trimmed on both sides, unlike the texts of answer and type.
        m_Command.m_Text = std::string(TrimBlanks(m_Rest));
        if (m_Command.m_Text.empty()) {
          return m_Name + " needs a file name";
        }
        return std::nullopt;
      case tKind::GiveUp:
      case tKind::Hold:
      case tKind::Close:
        // These take no arguments, so any word after them is reported as unexpected.
        return Count(0, "");
      case tKind::Wine:
        return YesNo(true);
      case tKind::Dosbox:
        return YesNo(false);
      case tKind::Program:
        return Program();
    }
    return std::nullopt;
  }

 private:
  // With "click 5", Count(2, "X and Y") gives "click needs X and Y"; with "click 1 2 3" it gives:
  // unexpected "3" after click.
  std::optional<std::string> Count(size_t expected, const char* what) {
    if (m_Words.size() < expected) {
      return m_Name + " needs " + what;
    }
    if (m_Words.size() > expected) {
      return "unexpected \"" + std::string(m_Words[expected]) + "\" after " + m_Name;
    }
    return std::nullopt;
  }

  // orFails: "fails" is a third answer, told as 2.
  std::optional<std::string> YesNo(bool orFails) {
    // The count is checked first, so a missing word or a second word fails before the word itself
    // is looked at.
    if (std::optional<std::string> error = Count(1, orFails ? "yes, no or fails" : "yes or no")) {
      return error;
    }
    std::string word = Lower(m_Words[0]);
    if (orFails && word == "fails") {
      return Fill(2);
    }
    if (word != "yes" && word != "no") {
      return m_Name + (orFails ? " wants yes, no or fails, not \"" : " wants yes or no, not \"") +
             std::string(m_Words[0]) + "\"";
    }
    // Numbers stored: yes gives 1, no gives 0, and fails (only where allowed) gives 2.
    return Fill(word == "yes" ? 1 : 0);
  }

  std::optional<std::string> Program() {
    if (m_Words.size() < 2) {
      return m_Name + " needs a kind and a name";
    }
    std::string kind = Lower(m_Words[0]);
    for (size_t i = 0; i < std::size(kProgramKinds); ++i) {
      if (kind == kProgramKinds[i]) {
        std::string_view rest = TrimBlanks(m_Rest);
        // The name is what follows the kind in the trimmed rest, trimmed again, so it may hold
        // blanks: "program dos My Game" gives 2 and "My Game".
        m_Command.m_Text = std::string(TrimBlanks(rest.substr(m_Words[0].size())));
        return Fill(static_cast<int64_t>(i));
      }
    }
    return "unknown program kind \"" + std::string(m_Words[0]) + "\"";
  }

  std::optional<std::string> Fill(int64_t value) {
    m_Command.m_Number = value;
    return std::nullopt;
  }

  std::optional<std::string> BadNumber(std::string_view word) {
    return "bad number \"" + std::string(word) + "\" for " + m_Name;
  }

  std::optional<std::string> Number(int64_t low, int64_t high) {
    if (std::optional<std::string> error = Count(1, "a number")) {
      return error;
    }
    std::optional<int64_t> value = ParseNumber(m_Words[0], low, high);
    if (!value) {
      return BadNumber(m_Words[0]);
    }
    return Fill(*value);
  }

  std::optional<std::string> Point() {
    if (std::optional<std::string> error = Count(2, "X and Y")) {
      return error;
    }
    std::optional<int64_t> x = ParseNumber(m_Words[0], kMinShort, kMaxShort);
    if (!x) {
      return BadNumber(m_Words[0]);
    }
    std::optional<int64_t> y = ParseNumber(m_Words[1], kMinShort, kMaxShort);
    if (!y) {
      return BadNumber(m_Words[1]);
    }
    // Both values were range-checked as 16-bit numbers, so the casts keep them whole.
    m_Command.m_Point = {static_cast<int32_t>(*x), static_cast<int32_t>(*y)};
    return std::nullopt;
  }

  std::optional<std::string> Key() {
    if (std::optional<std::string> error = Count(1, "a key name")) {
      return error;
    }
    std::optional<uint32_t> code = ParseKey(m_Words[0]);
    if (!code) {
      return "unknown key \"" + std::string(m_Words[0]) + "\"";
    }
    return Fill(*code);
  }

  // The lowered command word, used in every error text.
  std::string m_Name;
  std::string_view m_Rest;
  std::vector<std::string_view> m_Words;
  tScriptCommand& m_Command;
};

std::optional<tKind> KindOf(std::string_view word) {
  std::string name = Lower(word);
  for (const tCommandName& command : kCommandNames) {
    if (name == command.m_Name) {
      return command.m_Kind;
    }
  }
  return std::nullopt;
}

// The command of one line that is neither blank nor a comment; the error text when it is bad.
std::optional<std::string> ParseLine(std::string_view line, tScriptCommand& command) {
  // Blank and comment lines never reach here, so start finds a command word.
  size_t start = line.find_first_not_of(kBlanks);
  size_t end = line.find_first_of(kBlanks, start);
  std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
  // rest keeps its leading blank, which answer and type drop as the separator.
  std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
  std::optional<tKind> kind = KindOf(word);
  if (!kind) {
    return "unknown command \"" + std::string(word) + "\"";
  }
  command.m_Kind = *kind;
  return tLineParser(Lower(word), rest, command).Parse();
}

}  // namespace

tScript::tParsed tScript::Parse(std::string_view text) {
  tScript script;
  uint32_t lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // A CR before the LF is dropped, so Windows line ends parse the same.
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    std::string_view content = TrimBlanks(line);
    // A # starts a comment only as the first non-blank character; after a command word it belongs
    // to the arguments.
    if (content.empty() || content.front() == kCommentMark) {
      continue;
    }
    tScriptCommand command;
    command.m_Line = lineNumber;
    if (std::optional<std::string> error = ParseLine(line, command)) {
      // The error text is returned in place of a script; the commands read so far are dropped.
      return "line " + std::to_string(lineNumber) + ": " + *error;
    }
    script.m_Commands.push_back(std::move(command));
  }
  return script;
}

void tScript::RebaseFiles(const std::string& folder) {
  for (tScriptCommand& command : m_Commands) {
    std::filesystem::path file(command.m_Text);
    // Only screenshot commands with relative names change; absolute names and every other kind's
    // text are left as they are.
    if (command.m_Kind == tScriptCommand::tKind::Screenshot && file.is_relative()) {
      command.m_Text = (std::filesystem::path(folder) / file).string();
    }
  }
}
