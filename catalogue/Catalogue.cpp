#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/tCodePage.h"
#include "platform/tFile.h"
#include "platform/tPlatform.h"
#include "resources/Resources.h"

std::vector<std::unique_ptr<tPage>> g_Pages;

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr char kTwinExtension[] = ".txt";
constexpr size_t kExtensionLength = 4;
constexpr size_t kReadChunk = 4096;
// The longest key of the catalogue: "page_navigation_target".
constexpr size_t kLongestKey = 22;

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

bool IsKey(std::string_view key, std::string_view name) {
  return tCodePage::EqualNoCaseAscii(key, name);
}

// A menu word sets the mode; any other word leaves it as it was.
void SetMenuMode(tMenuMode& mode, std::string_view value) {
  if (IsKey(value, "launcher")) {
    mode = Launcher;
  } else if (IsKey(value, "close")) {
    mode = Close;
  } else if (IsKey(value, "open")) {
    mode = Open;
  }
}

// key is in lower case.
void SetPageKey(tPage& page, std::string_view key, std::string_view value) {
  if (key == "page_id") {
    page.m_Id = value;
  } else if (key == "page_image") {
    page.m_Image = value;
  } else if (key == "page_info") {
    page.m_Info = value;
  } else if (key == "page_big_font") {
    page.m_BigFont = value != "0";
  } else if (key == "page_intro_avi") {
    page.m_IntroAvi = value;
  } else if (key == "page_button_navigate") {
    page.m_ButtonNavigate = value;
  } else if (key == "page_button_install") {
    page.m_ButtonInstall = value;
  } else if (key == "page_button_run") {
    page.m_ButtonRun = value;
  } else if (key == "page_navigation_target") {
    page.m_NavigationTarget = value;
  }
}

// key is in lower case.
void SetItemKey(tPageItem& item, std::string_view key, std::string_view value) {
  if (key == "item_name") {
    item.m_Name = value;
  } else if (key == "item_info") {
    item.m_Info = value;
  } else if (key == "item_image") {
    item.m_Image = value;
  } else if (key == "item_run") {
    item.m_Run = value;
  } else if (key == "item_install") {
    item.m_Install = value;
  } else if (key == "item_target") {
    item.m_Target = value;
  } else if (key == "item_password") {
    item.m_Password = value;
  } else if (key == "item_menu_r") {
    SetMenuMode(item.m_MenuRun, value);
  } else if (key == "item_menu_i") {
    SetMenuMode(item.m_MenuInstall, value);
  }
}

// The page and item being read; a page joins the list when the next "##" or the end closes it.
class tSectionReader {
 public:
  explicit tSectionReader(std::vector<std::unique_ptr<tPage>>& pages) : m_Pages(pages) {}

  void Line(std::string_view line) {
    if (line == "##") {
      ClosePage();
      m_pPage = std::make_unique<tPage>();
    } else if (line == "#") {
      CloseItem();
      m_pItem = std::make_unique<tPageItem>();
    } else if (line.substr(0, 2) != "//") {
      KeyLine(line);
    }
  }

  void End() { ClosePage(); }

 private:
  void KeyLine(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return;
    }
    std::string_view key = Trim(line.substr(0, equals));
    // Keys are compared without regard to case; one longer than every key is none of them.
    if (key.size() > kLongestKey) {
      return;
    }
    char lowered[kLongestKey];
    for (size_t i = 0; i < key.size(); ++i) {
      lowered[i] = static_cast<char>(tCodePage::FoldAscii(static_cast<unsigned char>(key[i])));
    }
    key = std::string_view(lowered, key.size());
    std::string_view value = Trim(line.substr(equals + 1));
    if (m_pPage) {
      SetPageKey(*m_pPage, key, value);
    }
    if (m_pItem) {
      SetItemKey(*m_pItem, key, value);
    }
  }

  // An item without a page to hold it (one before the first "##") is dropped.
  void CloseItem() {
    if (m_pItem && m_pPage) {
      m_pPage->m_Items.push_back(std::move(m_pItem));
    }
    m_pItem.reset();
  }

  void ClosePage() {
    CloseItem();
    if (m_pPage) {
      m_Pages.push_back(std::move(m_pPage));
    }
  }

  std::vector<std::unique_ptr<tPage>>& m_Pages;
  std::unique_ptr<tPage> m_pPage;
  std::unique_ptr<tPageItem> m_pItem;
};

// The bytes of a word that are not the byte b: 0x80 in each such byte, 0 in the others.
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
uint64_t BytesOtherThan(uint64_t word, uint8_t b) {
  uint64_t x = word ^ (0x0101010101010101ull * b);
  // Adding 0x7F to the low seven bits carries into the top bit exactly when they aren't all 0.
  return (((x & kLowBits) + kLowBits) | x) & ~kLowBits;
}

// Inverts every byte but CR and LF, a word at a time.
void Descramble(char* begin, char* end) {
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

// The line up to its first byte b, if any.
std::string_view CutAt(std::string_view line, char b) {
  const void* found = std::memchr(line.data(), b, line.size());
  return found != nullptr ? line.substr(0, static_cast<const char*>(found) - line.data()) : line;
}

// Reads the catalogue's bytes line by line as the text-mode reader hands them over: each line
// without its LF and a CR before it, and cut at a NUL. The stored form is made plain in place, a
// line at a time while the line is at hand (LF and CR stay as they are in both forms); there a
// NUL is a plain 0xFF, which cuts its line too.
void ReadPagesInPlace(char* bytes, size_t size, bool descramble,
                      std::vector<std::unique_ptr<tPage>>& pages) {
  std::string_view text(bytes, size);
  text = text.substr(0, text.find(kEndOfFile));
  tSectionReader reader(pages);
  size_t start = 0;
  while (start < text.size()) {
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
    reader.Line(Trim(line));
    start = end + 1;
  }
  reader.End();
}

// A file's bytes, read whole.
struct tFileBytes {
  std::unique_ptr<char[]> m_pData;
  size_t m_Size = 0;
};

// The whole file, read in one go where its size is known; the buffer is not cleared first, the
// read fills it.
bool ReadWholeFile(tPlatform& platform, const std::string& path, tFileBytes& bytes) {
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  if (!file) {
    return false;
  }
  uint64_t size = file->Size();
  if (size > kLongestCatalogue) {
    return false;
  }
  size_t capacity = static_cast<size_t>(size);
  bytes.m_pData.reset(new char[capacity]);
  bytes.m_Size = file->Read(bytes.m_pData.get(), capacity);
  // A file that grew while it was read is read to its end, up to the longest a catalogue is.
  char more[kReadChunk];
  while (size_t extra = file->Read(more, sizeof more)) {
    if (extra > kLongestCatalogue - bytes.m_Size) {
      return false;
    }
    if (bytes.m_Size + extra > capacity) {
      capacity = std::max(2 * capacity, bytes.m_Size + extra);
      std::unique_ptr<char[]> grown(new char[capacity]);
      std::memcpy(grown.get(), bytes.m_pData.get(), bytes.m_Size);
      bytes.m_pData = std::move(grown);
    }
    std::memcpy(bytes.m_pData.get() + bytes.m_Size, more, extra);
    bytes.m_Size += extra;
  }
  return true;
}

}  // namespace

void ScrambleBytes(std::string& bytes) {
  Descramble(bytes.data(), bytes.data() + bytes.size());
}

void ReadPages(std::string_view fileBytes, bool descramble,
               std::vector<std::unique_ptr<tPage>>& pages) {
  std::string bytes(fileBytes);
  ReadPagesInPlace(bytes.data(), bytes.size(), descramble, pages);
}

bool LoadPages(tPlatform& platform, const std::string& path) {
  std::string twin =
      (path.size() >= kExtensionLength ? path.substr(0, path.size() - kExtensionLength) : "") +
      kTwinExtension;
  bool useTwin = platform.Files().CanOpen(twin);
  if (useTwin) {
    platform.MessageBox(g_AppTitle,
                        "The file " + twin +
                            " was found, and used. The '.txt' extension is used for development "
                            "of the datafile.\nIf the file is complete, encrypt it with the "
                            "inhouse tool, and rename to " +
                            path + "\nDon't supply the unprotected " + twin +
                            " file on the release version.");
  }
  const std::string& chosen = useTwin ? twin : path;
  tFileBytes bytes;
  if (!ReadWholeFile(platform, chosen, bytes)) {
    platform.MessageBox(g_AppTitle, "failed to open data file " + chosen);
    return false;
  }
  ReadPagesInPlace(bytes.m_pData.get(), bytes.m_Size, !useTwin, g_Pages);
  return true;
}

tPage* FindPage(std::string_view id) {
  for (const std::unique_ptr<tPage>& page : g_Pages) {
    if (tCodePage::EqualNoCase(page->m_Id, id)) {
      return page.get();
    }
  }
  return nullptr;
}

void FreePages() {
  for (std::unique_ptr<tPage>& page : g_Pages) {
    page.reset();
  }
  g_Pages.clear();
}
