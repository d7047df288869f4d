#include "render/tInfoTextArea.h"

#include "platform/tPlatform.h"
#include "render/tDibPalette.h"
#include "render/tInfoText.h"

tInfoTextArea::tInfoTextArea(tPlatform& platform, const std::unique_ptr<tWindow>& window,
                             tInfoText& infoText, const tItemList& itemList, tDib& background,
                             const tDibPalette& palette)
    : m_Platform(platform),
      m_pWindow(window),
      m_InfoText(infoText),
      m_ItemList(itemList),
      m_Background(background),
      m_Palette(palette) {}

void tInfoTextArea::DrawInfoText(tSurface& surface) {
  // The window has no frame: the pointer's place on the screen less the window's corner is its
  // place in the client area, also when it lies outside the window.
  tPoint cursor = m_Platform.GetCursorPos();
  tRect window = m_pWindow->WindowRect();
  tPoint pointer{cursor.x - window.left, cursor.y - window.top};
  m_InfoText.Draw(surface, m_ItemList, m_Background, &m_Palette, pointer);
}
