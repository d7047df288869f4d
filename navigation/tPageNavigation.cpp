/*
 * Shows catalogue pages in the main window's shared objects, all held by reference. ShowPage finds
 * a page by id, points the item list at it, loads its picture, sets the three page buttons and
 * selects the item of a one-item page. It then asks for a repaint and plays the page's intro video
 * if it names one. StartFirstPage picks the first page and the sound that goes with it.
 */
#include "navigation/tPageNavigation.h"

#include "catalogue/Catalogue.h"
#include "media/tVideoArea.h"
#include "platform/tPlatform.h"
#include "render/ScreenTable.h"
#include "render/tButtonState.h"
#include "render/tDibPalette.h"
#include "render/tItemList.h"
#include "resources/Resources.h"

namespace {

constexpr char kStartPageId[] = "main";

}  // namespace

tPageNavigation::tPageNavigation(tPlatform& platform, const std::unique_ptr<tWindow>& window,
                                 tSurface& frame, const tDibPalette& palette, tItemList& itemList,
                                 tDib& background, tDib& pagePicture, tDib& itemPicture,
                                 std::array<tBitmapClickButton, 3>& pageButtons,
                                 const std::unique_ptr<tSound>& clickSound,
                                 const std::unique_ptr<tSound>& tune, tVideoArea& videoArea)
    : m_Platform(platform),
      m_pWindow(window),
      m_FrameDC(frame),
      m_Palette(palette),
      m_ItemList(itemList),
      m_Background(background),
      m_PagePicture(pagePicture),
      m_ItemPicture(itemPicture),
      m_PageButtons(pageButtons),
      m_pSoundClick(clickSound),
      m_pSoundTune(tune),
      m_VideoArea(videoArea) {}

// A given start page plays the looping tune at once when sound is on. Without one, the intro video
// plays (told whether sound is on) and the page "main" follows.
void tPageNavigation::StartFirstPage(const std::optional<std::string>& startPage, bool soundOn) {
  std::string id = kStartPageId;
  if (startPage) {
    id = *startPage;
    if (soundOn) {
      m_pSoundTune->PlayLooping();
    }
  } else {
    m_VideoArea.PlayIntro(soundOn);
  }
  ShowPage(id);
}

// An unknown id only brings up a message and returns false. The list, the picture and the buttons
// keep the page they had.
bool tPageNavigation::ShowPage(const std::string& id) {
  tPage* page = FindPage(id);
  if (page == nullptr) {
    m_Platform.MessageBox(g_AppTitle, "failed to locate page " + id);
    return false;
  }
  m_FrameDC.SelectPalette(&m_Palette);
  m_FrameDC.RealizePalette();
  m_ItemList.SetPage(page);
  m_Platform.Report(tEvent("page", {{"id", page->m_Id}}));
  if (!page->m_Image.empty()) {
    m_PagePicture.Load(m_Platform, page->m_Image);
  }
  SetPageButtons(*page);
  // Must come after SetPage: SelectSingleItem reads the new page's first item through
  // m_ItemList.m_pPage.
  if (m_ItemList.GetCount() == 1) {
    SelectSingleItem();
  }
  m_pWindow->Invalidate();
  if (!page->m_IntroAvi.empty()) {
    m_VideoArea.PlayVideoWithTune(page->m_IntroAvi);
  }
  return true;
}

void tPageNavigation::SetPageButtons(const tPage& page) {
  // Strip i goes to button i and to position i, so this order must match the order of
  // m_PageButtons and of kPageButtonPositions.
  const std::string* strips[3] = {&page.m_ButtonNavigate, &page.m_ButtonInstall, &page.m_ButtonRun};
  for (size_t i = 0; i < m_PageButtons.size(); ++i) {
    tBitmapClickButton& button = m_PageButtons[i];
    // A page that names no strip leaves the button the strip it had.
    if (!strips[i]->empty()) {
      button.LoadStrip(m_Platform, *strips[i]);
      // A page's own strip is put at the button's fixed place again.
      button.SetPosition(kPageButtonPositions[i].x, kPageButtonPositions[i].y);
      button.SetClickSound(m_pSoundClick.get());
    }
  }
  // The navigate button lives when the page gives it a picture; install and run wait for an
  // item to be chosen.
  m_PageButtons[kNavigate].SetState(page.m_ButtonNavigate.empty() ? Disabled : Normal);
  m_PageButtons[kInstall].SetState(Disabled);
  m_PageButtons[kRun].SetState(Disabled);
}

void tPageNavigation::SelectSingleItem() {
  // Index 0 is valid only because ShowPage calls this when the list counts exactly one item.
  m_ItemList.m_Selected = 0;
  const tPageItem& item = *m_ItemList.m_pPage->m_Items[0];
  if (!item.m_Image.empty()) {
    m_ItemPicture.Load(m_Platform, item.m_Image);
  }
  // Drawn on the frame surface, since no click surface is at hand while a page is being set up.
  SetItemButtons(item, m_FrameDC);
}

void tPageNavigation::SetItemButtons(const tPageItem& item, tSurface& surface) {
  m_PageButtons[kInstall].SetState(item.m_Install.empty() ? Disabled : Normal, surface);
  m_PageButtons[kRun].SetState(item.m_Run.empty() ? Disabled : Normal, surface);
}

// Erases the item picture by copying the same rectangle of the background over it.
void tPageNavigation::WipeItemPicture(tSurface& surface) {
  m_Background.DrawPart(surface, g_ItemPictureRect, g_ItemPictureRect);
}
