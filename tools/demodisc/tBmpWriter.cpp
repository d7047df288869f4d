/*
 * Builds an 8-bit uncompressed bitmap file in memory: it checks the sizes and the indexes, works
 * out the padded row length and where the pixels begin using 64-bit arithmetic, then writes both
 * headers field by field in little-endian order, the colour table, and the rows from the bottom
 * up.
 */
#include "tools/demodisc/tBmpWriter.h"

#include <algorithm>
#include <limits>

#include "render/tDib.h"
#include "tools/demodisc/LittleEndian.h"

namespace {

constexpr uint16_t kBitmapType = 0x4D42;  // "BM"
constexpr uint16_t kPlanes = 1;
constexpr uint16_t kBitsPerPixel = 8;
constexpr uint32_t kNoCompression = 0;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots an inch
constexpr uint32_t kBytesPerColor = 4;

}  // namespace

std::optional<std::string> tBmpWriter::Bytes(int32_t width, int32_t height,
                                             std::span<const uint8_t> indexes,
                                             std::span<const tRgbQuad> colors) {
  // The 64-bit product keeps a large width times height from wrapping before the comparison.
  if (width <= 0 || height <= 0 || colors.empty() || colors.size() > kMaxColors ||
      indexes.size() != static_cast<uint64_t>(width) * static_cast<uint64_t>(height)) {
    return std::nullopt;
  }
  // The span is never empty here, because width and height are above 0 and the span holds their
  // product.
  uint8_t highest = *std::max_element(indexes.begin(), indexes.end());
  if (highest >= colors.size()) {
    return std::nullopt;
  }
  // Each row is rounded up to a multiple of 4 bytes: a width of 5 gives a stride of 8, and a width
  // of 8 stays 8.
  uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
  uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
  // With the 14-byte and 40-byte headers and 256 colours, the pixels start at 14 + 40 + 1024 =
  // 1078.
  uint64_t offset = tDib::kFileHeaderSize + tDib::kHeaderSize + colors.size() * kBytesPerColor;
  if (offset + pixelBytes > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }

  std::string bytes;
  bytes.reserve(static_cast<size_t>(offset + pixelBytes));
  Put16(bytes, kBitmapType);
  Put32(bytes, static_cast<uint32_t>(offset + pixelBytes));
  Put32(bytes, 0);  // two reserved words
  Put32(bytes, static_cast<uint32_t>(offset));
  Put32(bytes, tDib::kHeaderSize);
  Put32(bytes, static_cast<uint32_t>(width));
  Put32(bytes, static_cast<uint32_t>(height));
  Put16(bytes, kPlanes);
  Put16(bytes, kBitsPerPixel);
  Put32(bytes, kNoCompression);
  Put32(bytes, static_cast<uint32_t>(pixelBytes));
  Put32(bytes, kPixelsPerMetre);
  Put32(bytes, kPixelsPerMetre);
  Put32(bytes, static_cast<uint32_t>(colors.size()));  // colours used
  Put32(bytes, 0);                                     // colours important: all
  for (const tRgbQuad& color : colors) {
    // Each table entry is stored as blue, green, red and then a zero byte.
    bytes += {static_cast<char>(color.blue), static_cast<char>(color.green),
              static_cast<char>(color.red), '\0'};
  }
  std::string padding(static_cast<size_t>(stride) - static_cast<size_t>(width), '\0');
  // Counting y downwards turns the top-first input into the bottom-first rows of the file.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    bytes.append(reinterpret_cast<const char*>(row), static_cast<size_t>(width));
    bytes += padding;
  }
  return bytes;
}
