// The info text area of the main window.
#include "app/tMainFrame.h"

void tMainFrame::DrawInfoText(tSurface& surface) {
  // The window has no frame: the pointer's place on the screen less the window's corner is its
  // place in the client area, also when it lies outside the window.
  tPoint cursor = m_Platform.GetCursorPos();
  tRect window = m_pWindow->WindowRect();
  tPoint pointer{cursor.x - window.left, cursor.y - window.top};
  m_InfoText.Draw(surface, m_ItemList, m_Background, &m_Palette, pointer);
}
