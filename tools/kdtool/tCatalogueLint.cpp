/*
 * Checks the menu pages built from a scanned catalogue and reports problems with them: page ids,
 * navigation targets, whether each page can be reached from the start page, the files pages and
 * items name, and item actions and passwords. Run does the whole-catalogue checks first and then
 * each page's files followed by its items. Every page lookup goes through Find, which imitates the
 * menu's case-insensitive, first-match lookup. Report locations come from the scan's line map
 * through PageWhere and ItemWhere. The lint holds references to the report, the file checker and
 * the scan, and reads the scan's pages only when Run is called, so the scan must be read before
 * Run and must outlive the lint.
 */
#include "tools/kdtool/tCatalogueLint.h"

#include <deque>

#include "navigation/tItemKind.h"
#include "navigation/tLauncherCommand.h"
#include "platform/posix/tShellOpen.h"
#include "platform/tCodePage.h"
#include "tools/kdtool/tDiscFileCheck.h"
#include "tools/kdtool/tLintReport.h"

namespace {

// The id the menu starts on; CheckIds and CheckReach look it up through Find, so a page with the
// id "MAIN" also counts.
constexpr std::string_view kStartPage = "main";
// Separates an item password's question from its answer; this file only checks whether it is
// present, and PasswordAnswer does the split.
constexpr char kPasswordSeparator = ':';
// How much of a page id too long for the launcher's restart a warning shows.
constexpr size_t kShownOfLongId = 40;

// What an item of the kind is called in a finding.
const char* KindText(tItemKind kind) {
  // Only kinds taken from kItemEndings reach this in CheckAction; Program and any kind not listed
  // read as "program".
  switch (kind) {
    case tItemKind::WebPage:
      return "web page";
    case tItemKind::ScreenCam:
      return "ScreenCam movie";
    case tItemKind::Spreadsheet:
      return "spreadsheet";
    case tItemKind::Pdf:
      return "document";
    case tItemKind::Installer:
      return "installer";
    case tItemKind::Video:
      return "video";
    case tItemKind::Program:
    default:
      return "program";
  }
}

bool EndsWithAnyCase(std::string_view text, std::string_view ending) {
  // The size test comes first so that substr never gets a start past the end; for example,
  // "SETUP.HTM" against "htm" compares "HTM" and matches.
  return text.size() >= ending.size() &&
         tCodePage::EqualNoCaseAscii(text.substr(text.size() - ending.size()), ending);
}

// The ending the author meant, written in capitals, that the menu passes over.
const tItemEnding* CapitalEndingOf(std::string_view path) {
  // The first match in kItemEndings order wins; CheckAction calls this only after KindOfItem has
  // answered Program, so a hit is an ending that matched only when letter case was ignored.
  for (const tItemEnding& ending : kItemEndings) {
    if (EndsWithAnyCase(path, ending.m_Text)) {
      return &ending;
    }
  }
  return nullptr;
}

// Catalogue text is in the ANSI code page, so it is converted to UTF-8 before it goes into a
// quoted finding.
std::string Quoted(std::string_view ansi) {
  return "\"" + tCodePage::ToUtf8(ansi) + "\"";
}

}  // namespace

// m_Pages binds to the scan's own vector, not a copy, so pages added to the scan before Run are
// still seen.
tCatalogueLint::tCatalogueLint(tLintReport& report, tDiscFileCheck& files,
                               const tCatalogueScan& scan)
    : m_Report(report), m_Files(files), m_Scan(scan), m_Pages(scan.MenuPages()) {}

void tCatalogueLint::Run() {
  CheckIds();
  CheckTargets();
  CheckReach();
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    CheckPageFiles(page);
    for (size_t item = 0; item < m_Pages[page]->m_Items.size(); ++item) {
      CheckItem(page, item);
    }
  }
}

// Linear search that ignores case and returns the first match; with "Tools" at index 1 and "tools"
// at index 4, both ids find 1, which is how CheckIds detects taken ids.
size_t tCatalogueLint::Find(std::string_view id) const {
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    if (tCodePage::EqualNoCase(m_Pages[page]->m_Id, id)) {
      return page;
    }
  }
  return kNoPage;
}

std::string tCatalogueLint::PageWhere(size_t page, std::string_view key) const {
  const std::vector<tScannedPage>& scanned = m_Scan.Pages();
  return m_Scan.Where(page < scanned.size() ? scanned[page].KeyLine(key) : 0);
}

std::string tCatalogueLint::ItemWhere(size_t page, size_t item, std::string_view key) const {
  const std::vector<tScannedPage>& scanned = m_Scan.Pages();
  // An item the scan has no line for falls back to its page's location for the same key.
  if (page >= scanned.size() || item >= scanned[page].m_Items.size()) {
    return PageWhere(page, key);
  }
  return m_Scan.Where(scanned[page].m_Items[item].KeyLine(key));
}

void tCatalogueLint::CheckIds() {
  // A missing start page belongs to no line, so the finding names only the file.
  if (Find(kStartPage) == kNoPage) {
    m_Report.Error(m_Scan.File(),
                   "there is no page \"main\", the page the menu starts on: it shows \"failed to "
                   "locate page main\" and stays without a page");
  }
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    const std::string& id = m_Pages[page]->m_Id;
    // When first differs from page, an earlier page holds the same id in some letter case; pages 0
    // "Intro" and 3 "intro" give an error on page 3 that points at page 0's line. Empty ids are
    // left to CheckReach.
    size_t first = Find(id);
    if (!id.empty() && first != page) {
      m_Report.Error(PageWhere(page, "page_id"),
                     "page id " + Quoted(id) + " is taken by the page at " +
                         PageWhere(first, "page_id") +
                         " already; the menu always finds that one, never this page");
    }
    if (!tLauncherCommand::CarriesWhole(id)) {
      // Only the first kShownOfLongId bytes are quoted, followed by "...", so the finding stays
      // short.
      m_Report.Warning(PageWhere(page, "page_id"),
                       "page id " + Quoted(id.substr(0, kShownOfLongId)) + "... is longer than " +
                           std::to_string(tLauncherCommand::kLongestPageId) +
                           " bytes, more than the launcher's restart carries: a program started "
                           "through the launcher from this page brings the menu back saying the "
                           "page is missing");
    }
  }
}

void tCatalogueLint::CheckTargets() {
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    const tPage& shown = *m_Pages[page];
    const std::string& target = shown.m_NavigationTarget;
    // Both this error and the button warning below can fire for the same page; they check
    // different things.
    if (!target.empty() && Find(target) == kNoPage) {
      m_Report.Error(PageWhere(page, "page_navigation_target"),
                     "page_navigation_target " + Quoted(target) +
                         " names no page; the navigate button shows \"failed to locate page " +
                         tCodePage::ToUtf8(target) + "\"");
    }
    if (!target.empty() && shown.m_ButtonNavigate.empty()) {
      m_Report.Warning(PageWhere(page, "page_navigation_target"),
                       "the page names no page_button_navigate, so the navigate button is "
                       "greyed out and page_navigation_target can't be reached with it");
    }
    for (size_t item = 0; item < shown.m_Items.size(); ++item) {
      const std::string& itemTarget = shown.m_Items[item]->m_Target;
      // Item targets are only checked for existence here; which pages they make reachable is
      // worked out in CheckReach.
      if (!itemTarget.empty() && Find(itemTarget) == kNoPage) {
        m_Report.Error(ItemWhere(page, item, "item_target"),
                       "item_target " + Quoted(itemTarget) +
                           " names no page; choosing the item shows \"failed to locate page " +
                           tCodePage::ToUtf8(itemTarget) + "\"");
      }
    }
  }
}

// The pages the user can go to from this one: the items' targets, and the navigate button's
// when the page has the button.
std::vector<size_t> tCatalogueLint::TargetsOf(size_t page) const {
  std::vector<size_t> targets;
  // An id that finds no page becomes kNoPage; CheckReach skips those entries.
  for (const std::string& id : m_Pages[page]->TargetIds()) {
    targets.push_back(Find(id));
  }
  return targets;
}

void tCatalogueLint::CheckReach() {
  size_t start = Find(kStartPage);
  if (start == kNoPage) {
    return;
  }
  // Breadth-first walk from the start page. A page is marked when it is queued, so it enters the
  // queue at most once. The front is popped only after its targets are queued; TargetsOf returns a
  // vector of its own, so pushing onto the deque inside the loop is fine.
  std::vector<bool> reached(m_Pages.size(), false);
  std::deque<size_t> next = {start};
  reached[start] = true;
  while (!next.empty()) {
    for (size_t target : TargetsOf(next.front())) {
      if (target != kNoPage && !reached[target]) {
        reached[target] = true;
        next.push_back(target);
      }
    }
    next.pop_front();
  }
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    // A page no id can find is told about as a taken or missing id already.
    bool findable = !m_Pages[page]->m_Id.empty() && Find(m_Pages[page]->m_Id) == page;
    if (!reached[page] && findable) {
      m_Report.Warning(PageWhere(page, "page_id"),
                       "no path from page \"main\" reaches page " + Quoted(m_Pages[page]->m_Id));
    } else if (m_Pages[page]->m_Id.empty()) {
      m_Report.Warning(PageWhere(page, "page_id"),
                       "the page has no page_id, so no path reaches it");
    }
  }
}

void tCatalogueLint::CheckPageFiles(size_t page) {
  const tPage& shown = *m_Pages[page];
  // m_Path refers to the page's own string, so a tPicture is good only while this call runs.
  struct tPicture {
    const char* m_Key;
    const std::string& m_Path;
  };
  const tPicture pictures[] = {
      {"page_image", shown.m_Image},
      {"page_button_navigate", shown.m_ButtonNavigate},
      {"page_button_install", shown.m_ButtonInstall},
      {"page_button_run", shown.m_ButtonRun},
  };
  for (const tPicture& picture : pictures) {
    // Each picture key is optional, so only the keys the page set are passed to the file checker.
    if (!picture.m_Path.empty()) {
      m_Files.Picture(PageWhere(page, picture.m_Key), picture.m_Key, picture.m_Path);
    }
  }
  if (!shown.m_IntroAvi.empty()) {
    m_Files.Video(PageWhere(page, "page_intro_avi"), "page_intro_avi", shown.m_IntroAvi);
  }
}

void tCatalogueLint::CheckItem(size_t page, size_t item) {
  // The item's image, run and install actions and password are each checked only when set.
  const tPageItem& entry = *m_Pages[page]->m_Items[item];
  if (!entry.m_Image.empty()) {
    m_Files.Picture(ItemWhere(page, item, "item_image"), "item_image", entry.m_Image);
  }
  if (!entry.m_Run.empty()) {
    CheckAction(ItemWhere(page, item, "item_run"), "item_run", entry.m_Run);
  }
  if (!entry.m_Install.empty()) {
    CheckAction(ItemWhere(page, item, "item_install"), "item_install", entry.m_Install);
  }
  if (!entry.m_Password.empty()) {
    CheckPassword(ItemWhere(page, item, "item_password"), entry);
  }
}

void tCatalogueLint::CheckAction(const std::string& where, const char* key,
                                 const std::string& path) {
  // The shell opens a web address that is no file of the disc.
  bool webAddress = tShellOpen::WebAddress(path).has_value() && !m_Files.Exists(path);
  // Every kind except Program returns after its file check. Program falls through to the
  // letter-case warning and then either the web-address error or the program check.
  switch (KindOfItem(path)) {
    case tItemKind::WebPage:
      if (!webAddress) {
        m_Files.Document(where, key, path);
      }
      return;
    case tItemKind::ScreenCam:
    case tItemKind::Spreadsheet:
    case tItemKind::Pdf:
    case tItemKind::Installer:
      m_Files.Document(where, key, path);
      return;
    case tItemKind::Video:
      m_Files.Video(where, key, path);
      return;
    case tItemKind::Program:
      break;
  }
  // This is only a warning: the path is still checked below as the program the menu will start.
  if (const tItemEnding* capital = CapitalEndingOf(path)) {
    m_Report.Warning(where, std::string(key) + " " + Quoted(path) +
                                ": the ending in capitals makes the menu start it as a program, "
                                "not as a " +
                                KindText(capital->m_Kind) + "; write \"" +
                                std::string(capital->m_Text) + "\" in lower case");
  }
  // There is no disc file to check behind a web address, so the program check is skipped.
  if (webAddress) {
    m_Report.Error(where, std::string(key) + " " + Quoted(path) +
                              " is a web address that doesn't end in \"htm\" or \"html\", so "
                              "the menu starts it as a program, which fails");
    return;
  }
  m_Files.Program(where, key, path);
}

// The answer is the menu's own reading of the value.
void tCatalogueLint::CheckPassword(const std::string& where, const tPageItem& item) {
  const std::string& password = item.m_Password;
  // Without a separator, the whole value is the answer. With one, the answer comes after the last
  // ":", so "Name?:" gives an empty answer and the second warning.
  if (password.find(kPasswordSeparator) == std::string::npos) {
    m_Report.Warning(where, "item_password " + Quoted(password) +
                                " has no \":\": the question shown is empty and the whole "
                                "value is the answer");
  } else if (item.PasswordAnswer().empty()) {
    m_Report.Warning(where, "item_password " + Quoted(password) +
                                " has an empty answer after its last \":\", so giving up on the "
                                "question unlocks the item");
  }
}
