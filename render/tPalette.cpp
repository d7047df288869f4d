/*
 * Keeps a palette's entries as an optional list, so an empty or oversize request leaves no palette
 * at all, and answers nearest-colour and range-copy look-ups against that list.
 */
#include "render/tPalette.h"

#include <algorithm>

namespace {

constexpr size_t kMaxEntries = 256;

}  // namespace

bool tPalette::Create(const std::vector<tPaletteEntry>& entries) {
  if (entries.empty() || entries.size() > kMaxEntries) {
    m_Entries.reset();
    return false;
  }
  m_Entries = entries;
  return true;
}

uint32_t tPalette::GetNearestPaletteIndex(tColorRef color) const {
  if (!m_Entries) {
    return 0;
  }
  uint32_t best = 0;
  // -1 marks that no entry has been measured yet; a squared distance is never negative, so the
  // first entry always takes the place.
  int64_t bestDistance = -1;
  for (uint32_t i = 0; i < m_Entries->size(); ++i) {
    const tPaletteEntry& entry = (*m_Entries)[i];
    int64_t dr = entry.red - RedOf(color);
    int64_t dg = entry.green - GreenOf(color);
    int64_t db = entry.blue - BlueOf(color);
    int64_t distance = dr * dr + dg * dg + db * db;
    // Only a strictly nearer entry replaces an earlier one.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

uint32_t tPalette::GetPaletteEntries(uint32_t start, uint32_t count, tPaletteEntry* out) const {
  if (out == nullptr || count == 0) {
    // The caller asks how large a buffer it needs.
    return EntryCount();
  }
  if (!m_Entries || start >= m_Entries->size()) {
    return 0;
  }
  // The count is cut to what lies after start: with 10 entries, start 8 and count 5, two entries
  // are copied.
  uint32_t copied = std::min<uint32_t>(count, static_cast<uint32_t>(m_Entries->size()) - start);
  std::copy_n(m_Entries->begin() + start, copied, out);
  return copied;
}
