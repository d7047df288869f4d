#include "render/tInfoText.h"

#include <string_view>

#include "catalogue/tPage.h"
#include "render/ScreenTable.h"
#include "render/tDib.h"
#include "render/tFont.h"
#include "render/tItemList.h"
#include "render/tLogFont.h"
#include "render/tTextDraw.h"

namespace {

// The face name carries the slant; the italic flag stays off.
const char kFontFace[] = "Arial Italic";
constexpr int32_t kFontHeight = 15;
// Lines from the panel's top, broken at blanks, an ampersand drawn as it stands.
constexpr uint32_t kTextFormat = kDtWordBreak | kDtNoPrefix | kDtExternalLeading;
// What a freshly made surface holds before anything is drawn into it.
constexpr tColorRef kFreshSurface = MakeColorRef(0, 0, 0);

std::shared_ptr<tFont> MakeInfoFont() {
  return tFont::Create(MenuFontRequest(kFontHeight, kFwNormal, kFontFace));
}

// The item's text when it has one, else the page's; empty when neither has any. An index that
// names no item of the page (none, or one the page doesn't have) counts as none.
std::string_view TextFor(const tPage& page, int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < page.m_Items.size()) {
    const std::string& info = page.m_Items[static_cast<size_t>(index)]->m_Info;
    if (!info.empty()) {
      return info;
    }
  }
  return page.m_Info;
}

}  // namespace

tInfoText::tInfoText() : m_pFont(MakeInfoFont()) {}

tInfoText::~tInfoText() = default;

void tInfoText::Draw(tSurface& surface, const tItemList& list, tDib& background,
                     const tPalette* pPalette, tPoint pointer) {
  const tPage* pPage = list.m_pPage;
  if (pPage == nullptr) {
    return;
  }
  // A selection wins over the pointer.
  int32_t index = list.ItemAt(pointer);
  if (list.m_Selected != tItemList::kNoItem) {
    index = list.m_Selected;
  }
  const std::string_view text = TextFor(*pPage, index);
  // The same panel over pixels nothing else has drawn on looks the same: a tick at rest leaves it.
  if (m_ShowsPanel && text == m_ShownText && &background == m_pShownBackground &&
      background.Block() == m_pShownBlock && surface.Untouched(m_Shown)) {
    return;
  }
  if (text.empty()) {
    background.DrawPart(surface, g_InfoTextRect, g_InfoTextRect);
    RememberShown(surface, text, background);
    return;
  }
  // Without its font the panel is left as it was.
  if (m_pFont == nullptr) {
    return;
  }
  Compose(text, background, pPalette);
  surface.Copy(g_InfoTextRect, m_MemDC, 0, 0);
  RememberShown(surface, text, background);
}

void tInfoText::RememberShown(const tSurface& surface, std::string_view text,
                              const tDib& background) {
  m_ShowsPanel = true;
  m_ShownText.assign(text);
  m_pShownBackground = &background;
  m_pShownBlock = background.Block();
  m_Shown = surface.Mark(g_InfoTextRect);
}

void tInfoText::Forget() {
  m_ShowsPanel = false;
  m_Composed = false;
  m_ComposedText.clear();
  m_pComposedBackground = nullptr;
  m_pComposedBlock = nullptr;
}

void tInfoText::Compose(std::string_view text, tDib& background, const tPalette* pPalette) {
  m_MemDC.SelectPalette(pPalette);
  m_MemDC.RealizePalette();
  // The same text over the same picture gives the same pixels: 40 times a second the panel
  // shows what it showed a tick ago.
  if (m_Composed && text == m_ComposedText && &background == m_pComposedBackground &&
      background.Block() == m_pComposedBlock) {
    return;
  }
  if (m_MemDC.Width() != g_InfoTextRect.Width() || m_MemDC.Height() != g_InfoTextRect.Height()) {
    m_MemDC = tSurface(g_InfoTextRect.Width(), g_InfoTextRect.Height());
    m_MemDC.SelectPalette(pPalette);
  }
  // The surface is kept between drawings but must show what a fresh one would, also where the
  // picture doesn't reach.
  m_MemDC.Fill(m_MemDC.Bounds(), kFreshSurface);
  background.DrawPart(m_MemDC, g_InfoTextRect, m_MemDC.Bounds());
  DrawText(m_MemDC, *m_pFont, text, m_MemDC.Bounds(), kTextFormat, kTextColor);
  m_Composed = true;
  m_ComposedText.assign(text);
  m_pComposedBackground = &background;
  m_pComposedBlock = background.Block();
}
