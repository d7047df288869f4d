#include "tools/kdtool/tCatalogueScan.h"

#include <algorithm>
#include <span>

#include "platform/tCodePage.h"
#include "tools/kdtool/tLintReport.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kPageMarker = "##";
constexpr std::string_view kItemMarker = "#";
constexpr std::string_view kComment = "//";

constexpr std::string_view kPageKeys[] = {
    "page_id",
    "page_image",
    "page_info",
    "page_big_font",
    "page_intro_avi",
    "page_button_navigate",
    "page_button_install",
    "page_button_run",
    "page_navigation_target",
};
constexpr std::string_view kItemKeys[] = {
    "item_name",   "item_info",     "item_image",  "item_run",    "item_install",
    "item_target", "item_password", "item_menu_r", "item_menu_i",
};
constexpr std::string_view kMenuModeKeys[] = {"item_menu_r", "item_menu_i"};
constexpr std::string_view kMenuWords[] = {"launcher", "close", "open"};

// A byte that the form of the file can't carry to the menu as its author wrote it.
struct tBadByte {
  unsigned char m_Byte;
  const char* m_Why;
};

// In the plain twin: what the menu reads now, and what scrambling would make of it.
constexpr tBadByte kPlainBadBytes[] = {
    {0x00, "a zero byte cuts its line short"},
    {0xF5, "byte 0xF5 can't be stored: its stored form would be a line feed"},
    {0xF2, "byte 0xF2 can't be stored: its stored form would be a carriage return"},
    {0xE5, "byte 0xE5 can't be stored: its stored form 0x1A would end the catalogue there"},
    {0xFF, "byte 0xFF can't be stored: its stored form, a zero byte, would cut its line short"},
};

// In the stored file: bytes whose plain form the menu reads otherwise.
constexpr tBadByte kStoredBadBytes[] = {
    {0x00, "a zero byte cuts its line short"},
    {0xFF, "stored byte 0xFF is a plain zero byte, which cuts its line short"},
    {0xF5, "stored byte 0xF5 is a plain line feed inside the line"},
    {0xF2, "stored byte 0xF2 is a plain carriage return inside the line"},
};

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(tCodePage::FoldAscii(static_cast<unsigned char>(c)));
  }
  return lower;
}

bool IsOneOf(std::string_view key, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

std::string Quoted(std::string_view ansi) {
  return "\"" + tCodePage::ToUtf8(ansi) + "\"";
}

// True when something the menu would read follows the end-of-file byte.
bool HasTextAfter(std::string_view rest) {
  return rest.find_first_not_of("\r\n\x1A") != std::string_view::npos;
}

}  // namespace

size_t tScannedSection::KeyLine(std::string_view key) const {
  auto found = m_KeyLines.find(key);
  return found != m_KeyLines.end() ? found->second : m_Line;
}

tCatalogueScan::tCatalogueScan(tLintReport& report, std::string file)
    : m_Report(report), m_File(std::move(file)) {}

std::string tCatalogueScan::Where(size_t line) const {
  return m_File + ":" + std::to_string(line);
}

void tCatalogueScan::Read(std::string_view bytes, bool descramble) {
  CheckBytes(bytes, descramble);
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  std::string line;
  size_t number = 1;
  for (size_t start = 0; start < bytes.size(); ++number) {
    size_t end = bytes.find('\n', start);
    bool endedByLineFeed = end != std::string_view::npos;
    end = endedByLineFeed ? end : bytes.size();
    std::string_view raw = bytes.substr(start, end - start);
    if (endedByLineFeed && !raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
    }
    line = raw.substr(0, raw.find('\0'));
    if (descramble) {
      for (char& c : line) {
        c = c == '\r' || c == '\n' ? c : static_cast<char>(~c);
      }
      line.resize(std::min(line.find('\0'), line.size()));
    }
    Line(Trim(line), number);
    start = end + 1;
  }
}

void tCatalogueScan::CheckBytes(std::string_view bytes, bool descramble) {
  std::span<const tBadByte> bad = descramble ? std::span<const tBadByte>(kStoredBadBytes)
                                             : std::span<const tBadByte>(kPlainBadBytes);
  size_t line = 1;
  size_t column = 1;
  for (size_t offset = 0; offset < bytes.size(); ++offset) {
    unsigned char byte = static_cast<unsigned char>(bytes[offset]);
    if (byte == kEndOfFile) {
      if (HasTextAfter(bytes.substr(offset + 1))) {
        m_Report.Error(Where(line), "column " + std::to_string(column) +
                                        ": byte 0x1A ends the catalogue here; the rest of the "
                                        "file is never read");
      }
      return;
    }
    for (const tBadByte& candidate : bad) {
      if (byte == candidate.m_Byte) {
        m_Report.Error(Where(line), "column " + std::to_string(column) + ": " + candidate.m_Why);
      }
    }
    column = byte == '\n' ? 1 : column + 1;
    line += byte == '\n' ? 1 : 0;
  }
}

void tCatalogueScan::Line(std::string_view line, size_t number) {
  if (line == kPageMarker) {
    m_Pages.push_back({});
    m_Pages.back().m_Line = number;
    m_InPage = true;
    m_InItem = false;
  } else if (line == kItemMarker) {
    m_InItem = true;
    if (m_InPage) {
      m_Pages.back().m_Items.push_back({});
      m_Pages.back().m_Items.back().m_Line = number;
    } else {
      m_Report.Error(Where(number),
                     "an item section before the first page section (\"##\") belongs to no "
                     "page, and the menu drops it");
    }
  } else if (line.empty() || line.starts_with(kComment)) {
    return;
  } else if (line.find('=') != std::string_view::npos) {
    KeyLine(line, number);
  } else {
    m_Report.Warning(Where(number), "the menu ignores this line " + Quoted(line) +
                                        ": it is no section marker (\"##\" or \"#\" alone), key "
                                        "line or comment");
  }
}

void tCatalogueScan::KeyLine(std::string_view line, size_t number) {
  size_t equals = line.find('=');
  std::string key = Lower(Trim(line.substr(0, equals)));
  std::string_view value = Trim(line.substr(equals + 1));
  if (IsOneOf(key, kPageKeys)) {
    if (m_InPage) {
      m_Pages.back().m_KeyLines[key] = number;
    } else {
      m_Report.Warning(Where(number),
                       "page key " + key + " before the first page section (\"##\") is ignored");
    }
  } else if (IsOneOf(key, kItemKeys)) {
    ItemKey(key, value, number);
  } else {
    m_Report.Warning(Where(number), "unknown key " + Quoted(key) + " is ignored");
  }
}

void tCatalogueScan::ItemKey(std::string_view key, std::string_view value, size_t number) {
  if (IsOneOf(key, kMenuModeKeys) && !IsOneOf(Lower(value), kMenuWords)) {
    m_Report.Error(Where(number), std::string(key) + " " + Quoted(value) +
                                      " is no menu mode (launcher, close or open); the item "
                                      "keeps the mode it had");
  }
  if (!m_InItem && m_InPage) {
    m_Report.Warning(Where(number), "item key " + std::string(key) +
                                        " before the page's first item section (\"#\") changes "
                                        "nothing");
  } else if (!m_InItem) {
    m_Report.Warning(Where(number), "item key " + std::string(key) +
                                        " before the first page section (\"##\") is ignored");
  } else if (m_InPage && !m_Pages.back().m_Items.empty()) {
    m_Pages.back().m_Items.back().m_KeyLines[std::string(key)] = number;
  }
}
