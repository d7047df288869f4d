#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/tSurface.h"

// Writes 8-bit uncompressed bitmap files, the kind the menu's pictures are: a 14-byte file
// header, a 40-byte information header, the colour table and the pixel rows, bottom row first,
// each padded to a multiple of 4 bytes.
class tBmpWriter {
 public:
  static constexpr uint32_t kMaxColors = 256;

  // The file for a picture of width by height pixel indexes, rows top first, over a colour table
  // of 1 to 256 entries. None when the sizes are not above 0, the indexes are not width times
  // height, an index lies beyond the table, or the file would not fit the format's 32-bit sizes.
  static std::optional<std::string> Bytes(int32_t width, int32_t height,
                                          std::span<const uint8_t> indexes,
                                          std::span<const tRgbQuad> colors);
};
