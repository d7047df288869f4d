#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "media/tSound.h"
#include "platform/tWindow.h"
#include "render/tBitmapClickButton.h"
#include "render/tDib.h"
#include "render/tSurface.h"

class tDibPalette;
class tItemList;
class tPage;
struct tPageItem;
class tPlatform;
class tVideoArea;

// Page navigation of the main window: every change of page goes through ShowPage, which sets
// the list, the page picture and the page buttons for the page.
class tPageNavigation {
 public:
  // The three page buttons by their place in the window's page buttons.
  static constexpr size_t kNavigate = 0;
  static constexpr size_t kInstall = 1;
  static constexpr size_t kRun = 2;

  // Everything handed in is the main window's; the window and the sounds are made when the
  // window is created.
  tPageNavigation(tPlatform& platform, const std::unique_ptr<tWindow>& window, tSurface& frame,
                  const tDibPalette& palette, tItemList& itemList, tDib& background,
                  tDib& pagePicture, tDib& itemPicture,
                  std::array<tBitmapClickButton, 3>& pageButtons,
                  const std::unique_ptr<tSound>& clickSound, const std::unique_ptr<tSound>& tune,
                  tVideoArea& videoArea);
  tPageNavigation(const tPageNavigation&) = delete;
  tPageNavigation& operator=(const tPageNavigation&) = delete;

  // The command line's page, with the tune when the sound is on; without one, the intro and
  // the start page.
  void StartFirstPage(const std::optional<std::string>& startPage, bool soundOn);
  bool ShowPage(const std::string& id);
  void SetPageButtons(const tPage& page);
  // The only item of a page is selected at once.
  void SelectSingleItem();
  // Install and run live when the item names what they start; a change is drawn into the
  // surface.
  void SetItemButtons(const tPageItem& item, tSurface& surface);
  // The background again where the item picture stands.
  void WipeItemPicture(tSurface& surface);

 private:
  tPlatform& m_Platform;
  const std::unique_ptr<tWindow>& m_pWindow;
  tSurface& m_FrameDC;
  const tDibPalette& m_Palette;
  tItemList& m_ItemList;
  tDib& m_Background;
  tDib& m_PagePicture;
  tDib& m_ItemPicture;
  std::array<tBitmapClickButton, 3>& m_PageButtons;
  const std::unique_ptr<tSound>& m_pSoundClick;
  const std::unique_ptr<tSound>& m_pSoundTune;
  tVideoArea& m_VideoArea;
};
