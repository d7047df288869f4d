/*
 * Builds the disc's fixed palette and maps surface pixels onto it. The constructor lists the 216
 * cube colours, nesting red, then green, then blue, and then 8 greys inside each of the five gaps
 * between neighbouring cube levels. It hands the list to tPalette for the nearest-colour search
 * and, in blue-green-red order, to m_Colors for the bitmap's colour table. BitmapFile converts a
 * surface pixel by pixel through Nearest, which caches the entry found for each distinct pixel
 * value.
 */
#include "tools/demodisc/tDemoPalette.h"

#include "tools/demodisc/tBmpWriter.h"

tDemoPalette::tDemoPalette() {
  std::vector<tPaletteEntry> entries;
  for (int32_t red = 0; red < kCubeLevels; ++red) {
    for (int32_t green = 0; green < kCubeLevels; ++green) {
      for (int32_t blue = 0; blue < kCubeLevels; ++blue) {
        tColorRef color = Cube(red, green, blue);
        entries.push_back({RedOf(color), GreenOf(color), BlueOf(color), 0});
      }
    }
  }
  for (int32_t level = 0; level + 1 < kCubeLevels; ++level) {
    for (int32_t step = 1; step <= kGreysBetweenLevels; ++step) {
      // The greys split each gap of 51 into nine parts, rounded: level 0, step 1 gives (51 + 5) /
      // 9 = 6, and step 8 gives (408 + 5) / 9 = 45.
      uint8_t grey = static_cast<uint8_t>(level * kLevelStep +
                                          (kLevelStep * step + kGreysBetweenLevels / 2 + 1) /
                                              (kGreysBetweenLevels + 1));
      entries.push_back({grey, grey, grey, 0});
    }
  }
  m_Palette.Create(entries);
  for (const tPaletteEntry& entry : entries) {
    // m_Colors keeps the same order as the palette, so every index Nearest returns names its
    // colour in the bitmap's table.
    m_Colors.push_back({entry.blue, entry.green, entry.red, 0});
  }
}

uint8_t tDemoPalette::Nearest(uint32_t pixel) const {
  // The top byte is cleared, so the cache key depends on the colour alone.
  pixel &= 0xFFFFFF;
  auto found = m_Nearest.find(pixel);
  if (found != m_Nearest.end()) {
    return found->second;
  }
  tColorRef color = MakeColorRef(static_cast<uint8_t>(pixel >> 16),
                                 static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
  uint8_t index = static_cast<uint8_t>(m_Palette.GetNearestPaletteIndex(color));
  // The cache is mutable, so const calls fill it; repeated colours then cost one hash lookup each.
  m_Nearest.emplace(pixel, index);
  return index;
}

std::vector<uint8_t> tDemoPalette::Indexes(const tSurface& surface) const {
  size_t count = static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.Height());
  std::vector<uint8_t> indexes(count);
  const uint32_t* pixels = surface.Pixels();
  for (size_t i = 0; i < count; ++i) {
    indexes[i] = Nearest(pixels[i]);
  }
  return indexes;
}

std::optional<std::string> tDemoPalette::BitmapFile(const tSurface& surface) const {
  return tBmpWriter::Bytes(surface.Width(), surface.Height(), Indexes(surface), m_Colors);
}
