#pragma once

#include <memory>

#include "platform/tWindow.h"
#include "render/tSurface.h"

class tDib;
class tDibPalette;
class tInfoText;
class tItemList;
class tPlatform;

// The main window's info text area: the text for whatever the pointer is over now.
class tInfoTextArea {
 public:
  // The window is the main window's, made when the window is created.
  tInfoTextArea(tPlatform& platform, const std::unique_ptr<tWindow>& window, tInfoText& infoText,
                const tItemList& itemList, tDib& background, const tDibPalette& palette);
  tInfoTextArea(const tInfoTextArea&) = delete;
  tInfoTextArea& operator=(const tInfoTextArea&) = delete;

  // The info text area, for the pointer's place now.
  void DrawInfoText(tSurface& surface);

 private:
  tPlatform& m_Platform;
  const std::unique_ptr<tWindow>& m_pWindow;
  tInfoText& m_InfoText;
  const tItemList& m_ItemList;
  tDib& m_Background;
  const tDibPalette& m_Palette;
};
