/*
 * Runs the menu's catalogue reader with itself as the listener. Each finding goes to the page
 * builder, which fills the menu pages, and is then either reported or recorded. Page and item
 * markers add scanned sections in step with the builder, so a scanned page's index matches its
 * menu page. Key findings record the line of each key per section for later lookup. Byte findings
 * become errors at a line and column; line findings become errors or warnings.
 */
#include "tools/kdtool/tCatalogueScan.h"

#include "catalogue/tCatalogueReader.h"
#include "platform/tCodePage.h"
#include "tools/kdtool/tLintReport.h"

namespace {

struct tByteWhy {
  unsigned char m_Byte;
  const char* m_Why;
};

// Plain bytes whose stored form the menu would read as something else.
constexpr tByteWhy kUnstorable[] = {
    {0xF5, "byte 0xF5 can't be stored: its stored form would be a line feed"},
    {0xF2, "byte 0xF2 can't be stored: its stored form would be a carriage return"},
    {0xE5, "byte 0xE5 can't be stored: its stored form 0x1A would end the catalogue there"},
    {0xFF, "byte 0xFF can't be stored: its stored form, a zero byte, would cut its line short"},
};

// Kinds with a fixed text return at once; any other finding is looked up by its byte in
// kUnstorable, and a byte not in the table gives empty text.
std::string ByteWhy(const tCatalogueFinding& finding) {
  switch (finding.m_Kind) {
    case tFinding::kEndOfFileBeforeText:
      return "byte 0x1A ends the catalogue here; the rest of the file is never read";
    case tFinding::kCutsLine:
      // The same kind covers a plain zero byte and one that comes from a stored byte, told apart
      // by m_Byte.
      return finding.m_Byte == 0 ? "a zero byte cuts its line short"
                                 : "stored byte 0xFF is a plain zero byte, which cuts its line "
                                   "short";
    case tFinding::kLineFeedInLine:
      return "stored byte 0xF5 is a plain line feed inside the line";
    case tFinding::kCarriageReturnInLine:
      return "stored byte 0xF2 is a plain carriage return inside the line";
    default:
      break;
  }
  for (const tByteWhy& unstorable : kUnstorable) {
    if (unstorable.m_Byte == finding.m_Byte) {
      return unstorable.m_Why;
    }
  }
  return "";
}

std::string Quoted(std::string_view ansi) {
  return "\"" + tCodePage::ToUtf8(ansi) + "\"";
}

}  // namespace

size_t tScannedSection::KeyLine(std::string_view key) const {
  // std::less<> lets a string_view be looked up without building a std::string; a key never given
  // falls back to the section marker's line.
  auto found = m_KeyLines.find(key);
  return found != m_KeyLines.end() ? found->second : m_Line;
}

tCatalogueScan::tCatalogueScan(tLintReport& report, std::string file)
    : m_Report(report), m_File(std::move(file)) {}

std::string tCatalogueScan::Where(size_t line) const {
  return m_File + ":" + std::to_string(line);
}

void tCatalogueScan::Read(std::string_view bytes, bool descramble) {
  // Gives the reader a writable buffer of its own and leaves the caller's bytes untouched.
  std::string copy(bytes);
  tCatalogueReader(*this).Read(copy.data(), copy.size(), descramble);
}

void tCatalogueScan::Found(const tCatalogueFinding& finding) {
  // The builder gets every finding first, so the menu pages are built the same whether or not a
  // finding is also reported.
  m_Builder.Found(finding);
  switch (finding.m_Kind) {
    // A normal end of file is not reported.
    case tFinding::kEndOfFile:
      break;
    case tFinding::kEndOfFileBeforeText:
    case tFinding::kCutsLine:
    case tFinding::kLineFeedInLine:
    case tFinding::kCarriageReturnInLine:
    case tFinding::kUnstorable:
      ByteFinding(finding);
      break;
    default:
      LineFinding(finding);
      break;
  }
}

void tCatalogueScan::ByteFinding(const tCatalogueFinding& finding) {
  m_Report.Error(Where(finding.m_Line),
                 "column " + std::to_string(finding.m_Column) + ": " + ByteWhy(finding));
}

void tCatalogueScan::LineFinding(const tCatalogueFinding& finding) {
  std::string key(finding.m_Name);
  std::string where = Where(finding.m_Line);
  switch (finding.m_Kind) {
    case tFinding::kPageMark:
      // A page marker starts a section with no keys yet; its line becomes the fallback for
      // KeyLine.
      m_Pages.push_back({});
      m_Pages.back().m_Line = finding.m_Line;
      break;
    case tFinding::kItemMark:
      // An item marker adds a section to the most recent page, just as the builder files the item.
      m_Pages.back().m_Items.push_back({});
      m_Pages.back().m_Items.back().m_Line = finding.m_Line;
      break;
    case tFinding::kKey:
      Key(finding);
      break;
    case tFinding::kItemWithoutPage:
      m_Report.Error(where,
                     "an item section before the first page section (\"##\") belongs to no "
                     "page, and the menu drops it");
      break;
    case tFinding::kNoKeyLine:
      m_Report.Warning(where, "the menu ignores this line " + Quoted(finding.m_Name) +
                                  ": it is no section marker (\"##\" or \"#\" alone), key "
                                  "line or comment");
      break;
    case tFinding::kUnknownKey:
      m_Report.Warning(where, "unknown key " + Quoted(key) + " is ignored");
      break;
    case tFinding::kNoMenuMode:
      m_Report.Error(where, key + " " + Quoted(finding.m_Value) +
                                " is no menu mode (launcher, close or open); the item keeps the "
                                "mode it had");
      break;
    case tFinding::kKeyBeforePage:
      m_Report.Warning(where, (IsPageKey(finding.m_Key) ? "page key " : "item key ") + key +
                                  " before the first page section (\"##\") is ignored");
      break;
    case tFinding::kItemKeyBeforeItem:
      m_Report.Warning(where, "item key " + key +
                                  " before the page's first item section (\"#\") changes "
                                  "nothing");
      break;
    default:
      break;
  }
}

// The line of the value that counts, on the section the key sets.
void tCatalogueScan::Key(const tCatalogueFinding& finding) {
  tScannedSection& section =
      IsPageKey(finding.m_Key) ? m_Pages.back() : m_Pages.back().m_Items.back();
  section.m_KeyLines[std::string(finding.m_Name)] = finding.m_Line;
}
