#include "catalogue/tCatalogueReader.h"

#include <cstdint>
#include <cstring>

#include "platform/tCodePage.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kPageMark = "##";
constexpr std::string_view kItemMark = "#";
constexpr std::string_view kComment = "//";

struct tMenuWord {
  std::string_view m_Word;
  tMenuMode m_Mode;
};
constexpr tMenuWord kMenuWords[] = {{"launcher", Launcher}, {"close", Close}, {"open", Open}};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) {
    ++first;
  }
  size_t end = text.size();
  while (end > first && IsBlank(text[end - 1])) {
    --end;
  }
  return text.substr(first, end - first);
}

// lowered is in lower case; keys are compared without regard to case.
tCatalogueKey KeyOf(std::string_view lowered) {
  for (int key = 0; key < static_cast<int>(tCatalogueKey::kNone); ++key) {
    if (KeyName(static_cast<tCatalogueKey>(key)) == lowered) {
      return static_cast<tCatalogueKey>(key);
    }
  }
  return tCatalogueKey::kNone;
}

bool IsMenuModeKey(tCatalogueKey key) {
  return key == tCatalogueKey::kItemMenuRun || key == tCatalogueKey::kItemMenuInstall;
}

// The bytes of a word that are not the byte b: 0x80 in each such byte, 0 in the others.
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
uint64_t BytesOtherThan(uint64_t word, uint8_t b) {
  uint64_t x = word ^ (0x0101010101010101ull * b);
  // Adding 0x7F to the low seven bits carries into the top bit exactly when they aren't all 0.
  return (((x & kLowBits) + kLowBits) | x) & ~kLowBits;
}

bool IsLineEnd(unsigned char byte) {
  return byte == '\r' || byte == '\n';
}

// The line up to its first byte b, if any.
std::string_view CutAt(std::string_view line, char b) {
  const void* found = std::memchr(line.data(), b, line.size());
  return found != nullptr ? line.substr(0, static_cast<const char*>(found) - line.data()) : line;
}

}  // namespace

void tCatalogueReader::Descramble(char* begin, char* end) {
  char* c = begin;
  for (; end - c >= 8; c += 8) {
    uint64_t word;
    std::memcpy(&word, c, sizeof word);
    uint64_t flip = BytesOtherThan(word, '\r') & BytesOtherThan(word, '\n');
    // 0x80 in a byte to be inverted becomes 0xFF.
    word ^= (flip >> 7) * 0xFF;
    std::memcpy(c, &word, sizeof word);
  }
  for (; c != end; ++c) {
    if (*c != '\r' && *c != '\n') {
      *c = static_cast<char>(~*c);
    }
  }
}

std::optional<tMenuMode> tCatalogueReader::MenuModeOf(std::string_view word) {
  for (const tMenuWord& menuWord : kMenuWords) {
    if (tCodePage::EqualNoCaseAscii(word, menuWord.m_Word)) {
      return menuWord.m_Mode;
    }
  }
  return std::nullopt;
}

// Each line without its LF and a CR before it, and cut at a NUL. The stored form is made plain
// while the line is at hand (LF and CR stay as they are in both forms); there a NUL is a plain
// 0xFF, which cuts its line too.
void tCatalogueReader::Read(char* bytes, size_t size, bool descramble) {
  std::string_view text(bytes, size);
  if (m_Listener.WantsBytes()) {
    TellBytes(text, descramble);
  }
  text = text.substr(0, text.find(kEndOfFile));
  size_t number = 1;
  for (size_t start = 0; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    bool endedByLineFeed = end != std::string_view::npos;
    if (!endedByLineFeed) {
      end = text.size();
    }
    if (descramble) {
      Descramble(bytes + start, bytes + end);
    }
    std::string_view line = text.substr(start, end - start);
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    line = CutAt(line, '\0');
    if (descramble) {
      line = CutAt(line, '\xFF');
    }
    Line(Trim(line), number);
    start = end + 1;
  }
  m_Listener.End();
}

// Lines are counted by LF and columns in bytes, both from 1, as an editor shows them.
void tCatalogueReader::TellBytes(std::string_view bytes, bool descramble) {
  size_t line = 1;
  size_t column = 1;
  for (size_t offset = 0; offset < bytes.size(); ++offset) {
    unsigned char byte = static_cast<unsigned char>(bytes[offset]);
    if (byte == kEndOfFile) {
      std::string_view rest = bytes.substr(offset + 1);
      bool textAfter = rest.find_first_not_of("\r\n\x1A") != std::string_view::npos;
      tCatalogueFinding finding;
      finding.m_Kind = textAfter ? tFinding::kEndOfFileBeforeText : tFinding::kEndOfFile;
      finding.m_Line = line;
      finding.m_Column = column;
      finding.m_Byte = byte;
      m_Listener.Found(finding);
      return;
    }
    TellByte(byte, line, column, descramble);
    column = byte == '\n' ? 1 : column + 1;
    line += byte == '\n' ? 1 : 0;
  }
}

// A byte whose plain form cuts its line or stands for a line end, or, in the plain text, one
// whose stored form would.
void tCatalogueReader::TellByte(unsigned char byte, size_t line, size_t column, bool descramble) {
  if (IsLineEnd(byte)) {
    return;
  }
  unsigned char inverted = static_cast<unsigned char>(~byte);
  tFinding kind;
  if (byte == '\0' || (descramble && inverted == '\0')) {
    kind = tFinding::kCutsLine;
  } else if (descramble && inverted == '\n') {
    kind = tFinding::kLineFeedInLine;
  } else if (descramble && inverted == '\r') {
    kind = tFinding::kCarriageReturnInLine;
  } else if (!descramble && (IsLineEnd(inverted) || inverted == kEndOfFile || inverted == '\0')) {
    kind = tFinding::kUnstorable;
  } else {
    return;
  }
  tCatalogueFinding finding;
  finding.m_Kind = kind;
  finding.m_Line = line;
  finding.m_Column = column;
  finding.m_Byte = byte;
  m_Listener.Found(finding);
}

void tCatalogueReader::Line(std::string_view line, size_t number) {
  if (line == kPageMark) {
    m_InPage = true;
    m_InItem = false;
    Tell(tFinding::kPageMark, number, line);
  } else if (line == kItemMark) {
    m_InItem = true;
    Tell(m_InPage ? tFinding::kItemMark : tFinding::kItemWithoutPage, number, line);
  } else if (line.empty()) {
    Tell(tFinding::kBlank, number);
  } else if (line.starts_with(kComment)) {
    Tell(tFinding::kComment, number, line);
  } else if (line.find('=') != std::string_view::npos) {
    KeyLine(line, number);
  } else {
    Tell(tFinding::kNoKeyLine, number, line);
  }
}

void tCatalogueReader::KeyLine(std::string_view line, size_t number) {
  size_t equals = line.find('=');
  std::string_view key = Trim(line.substr(0, equals));
  m_Key.resize(key.size());
  for (size_t i = 0; i < key.size(); ++i) {
    m_Key[i] = static_cast<char>(tCodePage::FoldAscii(static_cast<unsigned char>(key[i])));
  }
  tCatalogueFinding finding;
  finding.m_Line = number;
  finding.m_Key = KeyOf(m_Key);
  finding.m_Name = m_Key;
  finding.m_Value = Trim(line.substr(equals + 1));
  if (finding.m_Key == tCatalogueKey::kNone) {
    finding.m_Kind = tFinding::kUnknownKey;
    m_Listener.Found(finding);
    return;
  }
  if (IsMenuModeKey(finding.m_Key) && !MenuModeOf(finding.m_Value)) {
    finding.m_Kind = tFinding::kNoMenuMode;
    m_Listener.Found(finding);
  }
  finding.m_Kind = KeyPlace(finding.m_Key);
  m_Listener.Found(finding);
}

// Whether the key sets a field, and if not, why: a page key counts from the first page on, an
// item key inside an item of a page.
tFinding tCatalogueReader::KeyPlace(tCatalogueKey key) const {
  if (IsPageKey(key)) {
    return m_InPage ? tFinding::kKey : tFinding::kKeyBeforePage;
  }
  if (!m_InItem) {
    return m_InPage ? tFinding::kItemKeyBeforeItem : tFinding::kKeyBeforePage;
  }
  return m_InPage ? tFinding::kKey : tFinding::kKeyOfDroppedItem;
}

void tCatalogueReader::Tell(tFinding kind, size_t line, std::string_view name) {
  tCatalogueFinding finding;
  finding.m_Kind = kind;
  finding.m_Line = line;
  finding.m_Name = name;
  m_Listener.Found(finding);
}
