/*
 * Builds the eight fonts the disc's pictures are lettered in, once, through tDemoPainter::Font,
 * pairing each size constant below with one member. Make returns true only when every request came
 * back non-null. The header's accessors dereference without checking, so they may be used only
 * after Make returned true.
 */
#include "tools/demodisc/tDemoFonts.h"

#include "render/tFont.h"
#include "render/tLogFont.h"
#include "tools/demodisc/tDemoPainter.h"

namespace {

constexpr int32_t kTitlePixels = 48;
constexpr int32_t kHeadingPixels = 26;
constexpr int32_t kSubtitlePixels = 16;
constexpr int32_t kButtonPixels = 12;
constexpr int32_t kLabelPixels = 11;
constexpr int32_t kSmallPixels = 12;
constexpr int32_t kBrandPixels = 22;
constexpr int32_t kHugePixels = 64;

}  // namespace

bool tDemoFonts::Make() {
  // Every font is bold except Small, and only Brand asks for the italic face.
  m_pTitle = tDemoPainter::Font(kTitlePixels, kFwBold);
  m_pHeading = tDemoPainter::Font(kHeadingPixels, kFwBold);
  m_pSubtitle = tDemoPainter::Font(kSubtitlePixels, kFwBold);
  m_pButton = tDemoPainter::Font(kButtonPixels, kFwBold);
  m_pLabel = tDemoPainter::Font(kLabelPixels, kFwBold);
  m_pSmall = tDemoPainter::Font(kSmallPixels, kFwNormal);
  m_pBrand = tDemoPainter::Font(kBrandPixels, kFwBold, true);
  m_pHuge = tDemoPainter::Font(kHugePixels, kFwBold);
  return m_pTitle && m_pHeading && m_pSubtitle && m_pButton && m_pLabel && m_pSmall && m_pBrand &&
         m_pHuge;
}
