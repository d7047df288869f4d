#include "render/tDibPalette.h"

#include <vector>

#include "render/tDib.h"

bool tDibPalette::CreateFromDib(const tDib& dib) {
  uint32_t count = dib.ColorCount();
  const tRgbQuad* table = dib.ColorTable();
  if (count == 0 || count > tDib::kColorTableEntries || table == nullptr) {
    return false;
  }
  // No entry may be merged with another, so that pictures mapped to the palette keep its indexes.
  std::vector<tPaletteEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    entries[i] = {table[i].red, table[i].green, table[i].blue, kNoCollapse};
  }
  return Create(entries);
}
