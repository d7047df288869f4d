/*
 * Builds pages from the reader's findings. A page mark closes the open page and opens a new one,
 * an item mark closes the open item into the current page, and a key finding sets a field of the
 * open page or item. Closing moves ownership into the page's m_Items or into m_Pages, and every
 * other finding is ignored. The page still open after the last mark is kept only once ClosePage
 * runs.
 */
#include "catalogue/tPageBuilder.h"

#include <optional>
#include <string_view>

#include "catalogue/tCatalogueReader.h"

namespace {

// A menu word sets the mode; any other word leaves it as it was.
void SetMenuMode(tMenuMode& mode, std::string_view value) {
  if (std::optional<tMenuMode> word = tCatalogueReader::MenuModeOf(value)) {
    mode = *word;
  }
}

void SetPageKey(tPage& page, tCatalogueKey key, std::string_view value) {
  switch (key) {
    case tCatalogueKey::kPageId:
      page.m_Id = value;
      break;
    case tCatalogueKey::kPageImage:
      page.m_Image = value;
      break;
    case tCatalogueKey::kPageInfo:
      page.m_Info = value;
      break;
    case tCatalogueKey::kPageBigFont:
      // Any value but exactly "0" turns the big font on, an empty value included.
      page.m_BigFont = value != "0";
      break;
    case tCatalogueKey::kPageIntroAvi:
      page.m_IntroAvi = value;
      break;
    case tCatalogueKey::kPageButtonNavigate:
      page.m_ButtonNavigate = value;
      break;
    case tCatalogueKey::kPageButtonInstall:
      page.m_ButtonInstall = value;
      break;
    case tCatalogueKey::kPageButtonRun:
      page.m_ButtonRun = value;
      break;
    case tCatalogueKey::kPageNavigationTarget:
      page.m_NavigationTarget = value;
      break;
    default:
      break;
  }
}

void SetItemKey(tPageItem& item, tCatalogueKey key, std::string_view value) {
  switch (key) {
    case tCatalogueKey::kItemName:
      item.m_Name = value;
      break;
    case tCatalogueKey::kItemInfo:
      item.m_Info = value;
      break;
    case tCatalogueKey::kItemImage:
      item.m_Image = value;
      break;
    case tCatalogueKey::kItemRun:
      item.m_Run = value;
      break;
    case tCatalogueKey::kItemInstall:
      item.m_Install = value;
      break;
    case tCatalogueKey::kItemTarget:
      item.m_Target = value;
      break;
    case tCatalogueKey::kItemPassword:
      item.m_Password = value;
      break;
    case tCatalogueKey::kItemMenuRun:
      SetMenuMode(item.m_MenuRun, value);
      break;
    case tCatalogueKey::kItemMenuInstall:
      SetMenuMode(item.m_MenuInstall, value);
      break;
    default:
      break;
  }
}

}  // namespace

void tPageBuilder::Found(const tCatalogueFinding& finding) {
  switch (finding.m_Kind) {
    case tFinding::kPageMark:
      ClosePage();
      // ClosePage first moves the open item into the old page and the old page into m_Pages, so
      // nothing read is lost when m_pPage is replaced.
      m_pPage = std::make_unique<tPage>();
      break;
    case tFinding::kItemMark:
      CloseItem();
      // The reader tells kItemMark only after a first page mark, so m_pPage is set whenever an
      // item exists and CloseItem can dereference it.
      m_pItem = std::make_unique<tPageItem>();
      break;
    case tFinding::kKey:
      // The reader tells a key only while its section is open.
      if (IsPageKey(finding.m_Key)) {
        SetPageKey(*m_pPage, finding.m_Key, finding.m_Value);
      } else {
        SetItemKey(*m_pItem, finding.m_Key, finding.m_Value);
      }
      break;
    default:
      break;
  }
}

void tPageBuilder::CloseItem() {
  if (m_pItem) {
    // Moving leaves m_pItem null, so a second CloseItem before the next item appends nothing.
    m_pPage->m_Items.push_back(std::move(m_pItem));
  }
}

void tPageBuilder::ClosePage() {
  CloseItem();
  // At the first page mark no page is open yet, so nothing is appended.
  if (m_pPage) {
    m_Pages.push_back(std::move(m_pPage));
  }
}
