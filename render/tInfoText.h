#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tRect.h"
#include "render/tSurface.h"

class tDib;
class tFont;
class tItemList;
class tPalette;

// The panel below the page that tells about the item selected or pointed at, or else about the
// page itself: white text over the piece of background under the panel, composed in a surface
// of its own and copied to the screen in one piece. Every drawing works out the text afresh, so
// the panel follows the pointer on every tick; the panel last composed is kept with what it was
// composed from, and a drawing of the same text over the same background only copies it again,
// or nothing at all when the surface still shows it.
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
  // Forgets the panel last composed: the next drawing composes it anew. The owner calls it when
  // the background picture is loaded.
  void Forget();

 private:
  // Composes the panel for a text in m_MemDC, unless it holds that panel already.
  void Compose(std::string_view text, tDib& background, const tPalette* pPalette);
  // Keeps what the surface shows now in the panel's place, drawn there just now.
  void RememberShown(const tSurface& surface, std::string_view text, const tDib& background);

  std::shared_ptr<tFont> m_pFont;
  tSurface m_MemDC;
  // What m_MemDC shows: the text over the background block; nothing while m_Composed is false.
  bool m_Composed = false;
  std::string m_ComposedText;
  const tDib* m_pComposedBackground = nullptr;
  const uint8_t* m_pComposedBlock = nullptr;
  // What the panel's place on the surface last drawn on shows; nothing while m_ShowsPanel is
  // false.
  bool m_ShowsPanel = false;
  std::string m_ShownText;
  const tDib* m_pShownBackground = nullptr;
  const uint8_t* m_pShownBlock = nullptr;
  tDrawnMark m_Shown;
};
