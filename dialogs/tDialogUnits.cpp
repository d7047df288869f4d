#include "dialogs/tDialogUnits.h"

#include <algorithm>
#include <string_view>

#include "render/tFont.h"

namespace {

constexpr int32_t kUnitsPerBaseX = 4;
constexpr int32_t kUnitsPerBaseY = 8;
// What 8-point Arial measures when no face can be found, so a dialog keeps its shape.
constexpr tDialogUnits kFallback{6, 12};
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Rounded as the Windows MulDiv rounds: half away from zero.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator) {
  int64_t product = static_cast<int64_t>(value) * numerator;
  int64_t half = denominator / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / denominator
                                           : (product - half) / denominator);
}

}  // namespace

tDialogUnits tDialogUnits::OfFont(const tFont* font) {
  if (font == nullptr) {
    return kFallback;
  }
  // The average over the letters, not the font's own average width: that is what a dialog
  // measures its font by.
  const auto letters = static_cast<int32_t>(kLetters.size());
  int32_t width = (font->TextWidth(kLetters) + letters / 2) / letters;
  return {std::max(width, 1), std::max(font->Height(), 1)};
}

tRect tDialogUnits::ToPixels(const tRect& units) const {
  return {MulDiv(units.left, m_BaseX, kUnitsPerBaseX), MulDiv(units.top, m_BaseY, kUnitsPerBaseY),
          MulDiv(units.right, m_BaseX, kUnitsPerBaseX),
          MulDiv(units.bottom, m_BaseY, kUnitsPerBaseY)};
}

tPoint tDialogUnits::ToPixels(tPoint units) const {
  return {MulDiv(units.x, m_BaseX, kUnitsPerBaseX), MulDiv(units.y, m_BaseY, kUnitsPerBaseY)};
}
