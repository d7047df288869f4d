#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/tRect.h"
#include "render/tPalette.h"
#include "render/tSurface.h"

// The one palette of the disc. Every picture carries it as its colour table, and the
// background's copy becomes the window's palette, so a picture looks on a 256-colour screen as
// it was drawn. It holds a cube of 6 levels of red, green and blue (the colours the pictures
// are drawn in) and 40 greys between the cube's six, for the soft edges of text.
class tDemoPalette {
 public:
  static constexpr int32_t kCubeLevels = 6;
  static constexpr int32_t kLevelStep = 51;  // 255 / 5
  static constexpr int32_t kGreysBetweenLevels = 8;

  tDemoPalette();

  // A colour of the cube: each of red, green and blue a level from 0 (none) to 5 (full).
  static constexpr tColorRef Cube(int32_t red, int32_t green, int32_t blue) {
    return MakeColorRef(static_cast<uint8_t>(red * kLevelStep),
                        static_cast<uint8_t>(green * kLevelStep),
                        static_cast<uint8_t>(blue * kLevelStep));
  }

  const std::vector<tRgbQuad>& Colors() const { return m_Colors; }
  // The entry nearest to a surface pixel (0x00RRGGBB).
  uint8_t Nearest(uint32_t pixel) const;
  // The surface's pixels as entries of the palette, rows top first.
  std::vector<uint8_t> Indexes(const tSurface& surface) const;
  // The surface as an 8-bit bitmap file over the palette; none when it is empty.
  std::optional<std::string> BitmapFile(const tSurface& surface) const;

 private:
  std::vector<tRgbQuad> m_Colors;
  tPalette m_Palette;
  // Pictures hold few colours: each is looked up once.
  mutable std::unordered_map<uint32_t, uint8_t> m_Nearest;
};
