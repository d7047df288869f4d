#pragma once

#include <cstdint>

#include "platform/tRect.h"

class tFont;

// The measure a dialog template is written in: a horizontal dialog unit is a quarter of the
// average letter width of the dialog's font, a vertical one an eighth of its height.
class tDialogUnits {
 public:
  // The pixels of 4 horizontal and 8 vertical dialog units.
  constexpr tDialogUnits(int32_t baseX, int32_t baseY) : m_BaseX(baseX), m_BaseY(baseY) {}

  // The units of a dialog in the font: the average width of the letters (rounded) and the
  // font's height. Without a font, those of the font a dialog would have (8-point Arial).
  static tDialogUnits OfFont(const tFont* font);

  int32_t BaseX() const { return m_BaseX; }
  int32_t BaseY() const { return m_BaseY; }
  // A rectangle of dialog units in pixels, each edge rounded as the dialog manager rounds it.
  tRect ToPixels(const tRect& units) const;
  tPoint ToPixels(tPoint units) const;

 private:
  int32_t m_BaseX;
  int32_t m_BaseY;
};
