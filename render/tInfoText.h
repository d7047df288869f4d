#pragma once

#include <cstdint>
#include <memory>

#include "platform/tRect.h"
#include "platform/tSurface.h"

class tDib;
class tFont;
class tItemList;
class tPalette;

// The panel below the page that tells about the item selected or pointed at, or else about the
// page itself: white text over the piece of background under the panel, composed in a surface
// of its own and copied to the screen in one piece. It keeps nothing but its font and that
// surface from one drawing to the next, so it follows the pointer on every tick.
class tInfoText {
 public:
  // White, the same on every palette.
  static constexpr tColorRef kTextColor = MakeColorRef(255, 255, 255);

  tInfoText();
  ~tInfoText();
  tInfoText(const tInfoText&) = delete;
  tInfoText& operator=(const tInfoText&) = delete;

  // Draws the panel into the surface for the pointer at a point of the window (it may lie
  // outside the window). Without a page in the list nothing is drawn.
  void Draw(tSurface& surface, const tItemList& list, tDib& background, const tPalette* pPalette,
            tPoint pointer);

 private:
  std::shared_ptr<tFont> m_pFont;
  tSurface m_MemDC;
};
