#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tRect.h"

// One entry of a logical palette.
struct tPaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
};

inline constexpr uint8_t kNoCollapse = 0x04;

// A logical palette. Screens are true colour, so selecting and realizing one changes nothing
// that is shown; it still answers the nearest-entry and entry look-ups that pictures use.
class tPalette {
 public:
  virtual ~tPalette() = default;

  // Makes the palette from entries; false (and no palette) when there are none or over 256.
  bool Create(const std::vector<tPaletteEntry>& entries);
  void Delete() { m_Entries.reset(); }
  bool HasHandle() const { return m_Entries.has_value(); }

  // The entry nearest in RGB by squared distance, the lowest index on a tie; 0 without entries.
  uint32_t GetNearestPaletteIndex(tColorRef color) const;
  // Copies up to count entries from start; returns how many were copied. Without a place to copy
  // to, or with a count of 0, it copies nothing and returns the number of entries instead.
  uint32_t GetPaletteEntries(uint32_t start, uint32_t count, tPaletteEntry* out) const;
  uint32_t EntryCount() const { return m_Entries ? static_cast<uint32_t>(m_Entries->size()) : 0; }

 private:
  std::optional<std::vector<tPaletteEntry>> m_Entries;
};
