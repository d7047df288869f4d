/*
 * Holds the catalogue's pages, finds a page by id and names each page's HTML file. On construction
 * it marks which pages can be reached from "main" by breadth-first search over the pages' target
 * ids. Find does case-insensitive matching where the first match wins, so IsShown, TargetsOf and
 * the search all agree on which page an id means.
 */
#include "tools/kdtool/tSiteCatalogue.h"

#include <cstdio>
#include <deque>

#include "platform/tCodePage.h"
#include "tools/kdtool/tHtmlText.h"

namespace {

// The search starts here; with no page of this id, no page is marked reached.
constexpr char kStartPage[] = "main";
// Enough of an id to tell the file apart by eye; the number makes it unique.
constexpr size_t kSlugLength = 40;

}  // namespace

tSiteCatalogue::tSiteCatalogue(std::vector<std::unique_ptr<tPage>> pages)
    : m_Pages(std::move(pages)), m_Reached(m_Pages.size(), false) {
  // FindReach needs m_Reached already sized to the pages, as done above.
  FindReach();
}

size_t tSiteCatalogue::ItemCount() const {
  size_t count = 0;
  for (const std::unique_ptr<tPage>& page : m_Pages) {
    count += page->m_Items.size();
  }
  return count;
}

size_t tSiteCatalogue::Find(std::string_view id) const {
  for (size_t page = 0; page < m_Pages.size(); ++page) {
    if (tCodePage::EqualNoCase(m_Pages[page]->m_Id, id)) {
      return page;
    }
  }
  return kNoPage;
}

bool tSiteCatalogue::IsShown(size_t page) const {
  // A page with an empty id, or one whose id an earlier page also has, is not shown. If pages 2
  // and 5 are both "games", only page 2 is shown.
  return !m_Pages[page]->m_Id.empty() && Find(m_Pages[page]->m_Id) == page;
}

std::string tSiteCatalogue::Stem(size_t page) const {
  char stem[32];
  // The index is 0-based, so page 0 becomes "page-001"; from 999 on, the number takes more digits.
  std::snprintf(stem, sizeof stem, "page-%03zu", page + 1);
  return stem;
}

std::string tSiteCatalogue::FileName(size_t page) const {
  std::string slug = tHtmlText::Slug(m_Pages[page]->m_Id, kSlugLength);
  // For example, index 4 with id "Games & Fun" gives "page-005-games-fun.html".
  return Stem(page) + (slug.empty() ? "" : "-" + slug) + ".html";
}

std::string tSiteCatalogue::ItemAnchor(size_t item) {
  return "item-" + std::to_string(item + 1);
}

std::vector<size_t> tSiteCatalogue::TargetsOf(size_t page) const {
  std::vector<size_t> targets;
  for (const std::string& id : m_Pages[page]->TargetIds()) {
    // An unknown id gives kNoPage but keeps its place, so the result lines up with TargetIds.
    targets.push_back(Find(id));
  }
  return targets;
}

void tSiteCatalogue::FindReach() {
  size_t start = Find(kStartPage);
  if (start == kNoPage) {
    return;
  }
  std::deque<size_t> next = {start};
  m_Reached[start] = true;
  while (!next.empty()) {
    for (size_t target : TargetsOf(next.front())) {
      // Unknown targets are skipped, and each page is queued at most once, so cycles end.
      if (target != kNoPage && !m_Reached[target]) {
        m_Reached[target] = true;
        next.push_back(target);
      }
    }
    next.pop_front();
  }
}
