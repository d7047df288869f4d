#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cstddef>

#include "platform/tCodePage.h"
#include "platform/tPlatform.h"
#include "resources/Resources.h"

std::vector<std::unique_ptr<tPage>> g_Pages;

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr char kTwinExtension[] = ".txt";
constexpr size_t kExtensionLength = 4;

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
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

void SetPageKey(tPage& page, std::string_view key, std::string_view value) {
  if (IsKey(key, "page_id")) {
    page.m_Id = value;
  } else if (IsKey(key, "page_image")) {
    page.m_Image = value;
  } else if (IsKey(key, "page_info")) {
    page.m_Info = value;
  } else if (IsKey(key, "page_big_font")) {
    page.m_BigFont = value != "0";
  } else if (IsKey(key, "page_intro_avi")) {
    page.m_IntroAvi = value;
  } else if (IsKey(key, "page_button_navigate")) {
    page.m_ButtonNavigate = value;
  } else if (IsKey(key, "page_button_install")) {
    page.m_ButtonInstall = value;
  } else if (IsKey(key, "page_button_run")) {
    page.m_ButtonRun = value;
  } else if (IsKey(key, "page_navigation_target")) {
    page.m_NavigationTarget = value;
  }
}

void SetItemKey(tPageItem& item, std::string_view key, std::string_view value) {
  if (IsKey(key, "item_name")) {
    item.m_Name = value;
  } else if (IsKey(key, "item_info")) {
    item.m_Info = value;
  } else if (IsKey(key, "item_image")) {
    item.m_Image = value;
  } else if (IsKey(key, "item_run")) {
    item.m_Run = value;
  } else if (IsKey(key, "item_install")) {
    item.m_Install = value;
  } else if (IsKey(key, "item_target")) {
    item.m_Target = value;
  } else if (IsKey(key, "item_password")) {
    item.m_Password = value;
  } else if (IsKey(key, "item_menu_r")) {
    SetMenuMode(item.m_MenuRun, value);
  } else if (IsKey(key, "item_menu_i")) {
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

// One line as the text-mode reader hands it over: without its LF and a CR before it, and cut
// at a NUL.
std::string_view CutLine(std::string_view line, bool endedByLineFeed) {
  if (endedByLineFeed && !line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line.substr(0, line.find('\0'));
}

void Descramble(std::string& line) {
  for (char& c : line) {
    if (c != '\r' && c != '\n') {
      c = static_cast<char>(~c);
    }
  }
}

}  // namespace

void ScrambleBytes(std::string& bytes) {
  Descramble(bytes);
}

void ReadPages(std::string_view fileBytes, bool descramble,
               std::vector<std::unique_ptr<tPage>>& pages) {
  fileBytes = fileBytes.substr(0, fileBytes.find(kEndOfFile));
  tSectionReader reader(pages);
  std::string line;
  size_t start = 0;
  while (start < fileBytes.size()) {
    size_t end = fileBytes.find('\n', start);
    bool endedByLineFeed = end != std::string_view::npos;
    if (!endedByLineFeed) {
      end = fileBytes.size();
    }
    line = CutLine(fileBytes.substr(start, end - start), endedByLineFeed);
    if (descramble) {
      Descramble(line);
      // A plain NUL means the same in both forms: the line ends there.
      line.resize(std::min(line.find('\0'), line.size()));
    }
    reader.Line(Trim(line));
    start = end + 1;
  }
  reader.End();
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
  std::string bytes;
  if (!platform.Files().ReadAll(chosen, bytes)) {
    platform.MessageBox(g_AppTitle, "failed to open data file " + chosen);
    return false;
  }
  ReadPages(bytes, !useTwin, g_Pages);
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
