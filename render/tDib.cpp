#include "render/tDib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/tFile.h"
#include "platform/tPlatform.h"
#include "render/tPalette.h"
#include "resources/Resources.h"

static_assert(sizeof(tRgbQuad) == 4, "a colour table entry is four bytes");

namespace {

// Fields of the information header, by byte offset.
constexpr size_t kSizeField = 0;
constexpr size_t kWidthField = 4;
constexpr size_t kHeightField = 8;
constexpr size_t kPlanesField = 12;
constexpr size_t kBitCountField = 14;
constexpr size_t kCompressionField = 16;
constexpr size_t kColorsUsedField = 32;
// The bit count of the older 12-byte core header.
constexpr size_t kCoreBitCountField = 10;
// The file header's offset of the pixel data, counted from the start of the file.
constexpr size_t kPixelOffsetField = 10;

constexpr uint16_t kBitsPerPixel = 8;
constexpr uint16_t kPlanes = 1;
constexpr uint32_t kNoCompression = 0;
constexpr int32_t kNewSize = 16;
constexpr int64_t kGreyLevels = 256;
// Rows are padded to a multiple of four bytes.
constexpr int64_t kRowAlignment = 4;
// A picture of the menu is at most a few megabytes; a header asking for more than this is broken.
constexpr uint64_t kMaxBlockSize = 256u * 1024 * 1024;

constexpr char kOnly8Bit[] = "Only 8 bit Dibs are supported";
constexpr char kCompressed[] = "Compressed (RLE) Dibs are not supported";

uint16_t GetU16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

int32_t GetI32(const uint8_t* at) {
  return static_cast<int32_t>(GetU32(at));
}

void PutU16(uint8_t* at, uint16_t value) {
  at[0] = value & 0xFF;
  at[1] = value >> 8;
}

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    at[i] = (value >> (8 * i)) & 0xFF;
  }
}

int64_t StrideOf(int64_t width) {
  return (width + kRowAlignment - 1) & ~(kRowAlignment - 1);
}

// The sizes of a picture's block; none for a size this design can't hold: no rows or columns, a
// top-down picture (negative height) or a block beyond all reason.
struct tLayout {
  size_t m_PixelBytes;
  size_t m_BlockSize;
};

std::optional<tLayout> LayoutOf(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    return std::nullopt;
  }
  uint64_t pixels = static_cast<uint64_t>(StrideOf(width)) * static_cast<uint64_t>(height);
  if (pixels > kMaxBlockSize - tDib::kBitsOffset) {
    return std::nullopt;
  }
  return tLayout{static_cast<size_t>(pixels), static_cast<size_t>(pixels) + tDib::kBitsOffset};
}

// A zeroed block; null when it can't be had.
std::unique_ptr<uint8_t[]> NewBlock(size_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

std::string FailedToOpen(const std::string& path) {
  return "Failed to open file " + path + "\n";
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

tDib::tDib() {
  Create(kNewSize, kNewSize);
  m_SrcRect = {0, 0, kNewSize, kNewSize};
  m_DstRect = {0, 0, kNewSize, kNewSize};
}

tDib::~tDib() {
  Free();
}

bool tDib::FitsBudget(size_t size) {
  return size <= kAllPicturesBudget - s_BytesHeld;
}

void tDib::Adopt(std::unique_ptr<uint8_t[]> block, size_t size) {
  m_Dib = std::move(block);
  m_BlockSize = size;
  s_BytesHeld += size;
}

int32_t tDib::GetWidth() const {
  return m_Dib ? GetI32(m_Dib.get() + kWidthField) : 0;
}

int32_t tDib::GetHeight() const {
  return m_Dib ? GetI32(m_Dib.get() + kHeightField) : 0;
}

tColorRef tDib::GetPixelColor(int32_t x, int32_t y) const {
  const tRgbQuad* table = ColorTable();
  if (table == nullptr) {
    return 0;
  }
  const tRgbQuad& entry = table[PixelIndex(x, y)];
  return MakeColorRef(entry.red, entry.green, entry.blue);
}

tRect tDib::GetRect() const {
  return {0, 0, GetWidth(), GetHeight()};
}

bool tDib::Create(int32_t width, int32_t height) {
  Free();
  std::optional<tLayout> layout = LayoutOf(width, height);
  std::unique_ptr<uint8_t[]> block =
      layout && FitsBudget(layout->m_BlockSize) ? NewBlock(layout->m_BlockSize) : nullptr;
  if (!block) {
    return false;
  }
  uint8_t* header = block.get();
  PutU32(header + kSizeField, kHeaderSize);
  PutU32(header + kWidthField, static_cast<uint32_t>(width));
  PutU32(header + kHeightField, static_cast<uint32_t>(height));
  PutU16(header + kPlanesField, kPlanes);
  PutU16(header + kBitCountField, kBitsPerPixel);
  Adopt(std::move(block), layout->m_BlockSize);

  tRgbQuad* table = ColorTable();
  for (uint32_t i = 0; i < kColorTableEntries; ++i) {
    uint8_t grey = static_cast<uint8_t>(i);
    table[i] = {grey, grey, grey, 0};
  }
  // A vertical grey ramp, black at the top.
  for (int32_t y = 0; y < height; ++y) {
    uint8_t level = static_cast<uint8_t>(kGreyLevels * y / height);
    std::memset(PixelAddress(0, y), level, static_cast<size_t>(width));
  }
  return true;
}

bool tDib::Read(tPlatform& platform, tFile& file) {
  Free();
  uint8_t fileHeader[kFileHeaderSize];
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) {
    return false;
  }
  uint8_t header[kHeaderSize];
  if (file.Read(header, sizeof header) != sizeof header) {
    return false;
  }
  uint32_t colors = HeaderColorCount(header);
  std::optional<tLayout> layout =
      LayoutOf(GetI32(header + kWidthField), GetI32(header + kHeightField));
  if (!layout || colors > kColorTableEntries || !FitsBudget(layout->m_BlockSize)) {
    return false;
  }
  // Pixels the file can't hold are refused before the block is made: a few broken header bytes
  // must not cost a block of hundreds of megabytes.
  uint64_t pixelOffset = GetU32(fileHeader + kPixelOffsetField);
  if (pixelOffset + layout->m_PixelBytes > file.Size()) {
    return false;
  }
  // The block always holds a full information header and a full colour table.
  PutU32(header + kSizeField, kHeaderSize);
  PutU32(header + kColorsUsedField, kColorTableEntries);
  std::unique_ptr<uint8_t[]> block = NewBlock(layout->m_BlockSize);
  if (!block) {
    return false;
  }
  std::memcpy(block.get(), header, sizeof header);

  // Entries the file doesn't hold stay black.
  size_t tableBytes = static_cast<size_t>(colors) * sizeof(tRgbQuad);
  if (file.Read(block.get() + kHeaderSize, tableBytes) != tableBytes) {
    return false;
  }
  if (!file.Seek(pixelOffset) ||
      file.Read(block.get() + kBitsOffset, layout->m_PixelBytes) != layout->m_PixelBytes) {
    return false;
  }
  // Only now, with all of it read, is the kind of picture looked at.
  if (GetU16(header + kBitCountField) != kBitsPerPixel) {
    platform.MessageBox(g_AppTitle, kOnly8Bit);
    return false;
  }
  if (GetU32(header + kCompressionField) != kNoCompression) {
    platform.MessageBox(g_AppTitle, kCompressed);
    return false;
  }
  Adopt(std::move(block), layout->m_BlockSize);
  m_SrcRect = GetRect();
  m_DstRect = GetRect();
  return true;
}

bool tDib::Load(tPlatform& platform, const std::string& path) {
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  if (!file) {
    // The picture the object held stays.
    platform.MessageBox(g_AppTitle, FailedToOpen(path));
    return false;
  }
  bool read = Read(platform, *file);
  file.reset();
  if (!read) {
    platform.MessageBox(g_AppTitle, FailedToOpen(path));
  }
  return read;
}

bool tDib::MapToPalette(const tPalette* palette) {
  if (palette == nullptr || !palette->HasHandle() || !m_Dib) {
    return false;
  }
  tRgbQuad* table = ColorTable();
  std::array<uint8_t, kColorTableEntries> translation;
  for (uint32_t i = 0; i < kColorTableEntries; ++i) {
    translation[i] = static_cast<uint8_t>(
        palette->GetNearestPaletteIndex(MakeColorRef(table[i].red, table[i].green, table[i].blue)));
  }
  // The padding bytes are translated as well; nobody shows them.
  uint8_t* bits = Bits();
  size_t count = static_cast<size_t>(Stride()) * static_cast<size_t>(GetHeight());
  for (size_t i = 0; i < count; ++i) {
    bits[i] = translation[bits[i]];
  }
  // A palette of fewer entries leaves the rest of the table, which no pixel indexes any more.
  std::array<tPaletteEntry, kColorTableEntries> entries;
  uint32_t copied = palette->GetPaletteEntries(0, kColorTableEntries, entries.data());
  for (uint32_t i = 0; i < copied; ++i) {
    table[i].red = entries[i].red;
    table[i].green = entries[i].green;
    table[i].blue = entries[i].blue;
  }
  return true;
}

void tDib::CopyTo(tDib& dest, int32_t destX, int32_t destY, int32_t width, int32_t height,
                  int32_t srcX, int32_t srcY, int32_t keyIndex) const {
  if (width <= 0 || height <= 0 || !m_Dib || !dest.m_Dib) {
    return;
  }
  // Clip the block to both pictures, keeping source and destination in step.
  int64_t left = std::max<int64_t>({0, -static_cast<int64_t>(srcX), -static_cast<int64_t>(destX)});
  int64_t top = std::max<int64_t>({0, -static_cast<int64_t>(srcY), -static_cast<int64_t>(destY)});
  int64_t right = std::min<int64_t>({width, static_cast<int64_t>(GetWidth()) - srcX,
                                     static_cast<int64_t>(dest.GetWidth()) - destX});
  int64_t bottom = std::min<int64_t>({height, static_cast<int64_t>(GetHeight()) - srcY,
                                      static_cast<int64_t>(dest.GetHeight()) - destY});
  if (right <= left || bottom <= top) {
    return;
  }
  size_t columns = static_cast<size_t>(right - left);
  auto sourceRow = [&](int64_t row) {
    return PixelAddress(static_cast<int32_t>(srcX + left), static_cast<int32_t>(srcY + row));
  };
  // A copy within one picture reads the rows as they were before any is written.
  std::vector<uint8_t> snapshot;
  if (&dest == this) {
    for (int64_t row = top; row < bottom; ++row) {
      snapshot.insert(snapshot.end(), sourceRow(row), sourceRow(row) + columns);
    }
  }
  bool keyed = keyIndex != -1;
  uint8_t key = static_cast<uint8_t>(keyIndex);
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* from =
        snapshot.empty() ? sourceRow(row) : &snapshot[static_cast<size_t>(row - top) * columns];
    uint8_t* to =
        dest.PixelAddress(static_cast<int32_t>(destX + left), static_cast<int32_t>(destY + row));
    for (size_t x = 0; x < columns; ++x) {
      // The key index is the transparent colour: the destination shows through.
      if (!keyed || from[x] != key) {
        to[x] = from[x];
      }
    }
  }
}

void tDib::Draw(tSurface& surface, const tRect& destRect) {
  DrawPart(surface, GetRect(), destRect);
}

void tDib::Draw(tSurface& surface, int32_t x, int32_t y) {
  Draw(surface, tRect{x, y, SaturatedAdd(x, GetWidth()), SaturatedAdd(y, GetHeight())});
}

void tDib::Draw(tSurface& surface, tPoint point) {
  Draw(surface, point.x, point.y);
}

void tDib::DrawPart(tSurface& surface, tRect srcRect, tRect destRect) {
  tRect source = Intersect(srcRect, GetRect());
  if (source.IsEmpty() || !m_Dib) {
    return;
  }
  tDibBits bits{GetWidth(), GetHeight(), Stride(), Bits(), ColorTable()};
  // The picture is stored bottom row first; the clipped source is stretched over the whole
  // destination, which is not reduced with it.
  surface.StretchDib(destRect.left, destRect.top, destRect.Width(), destRect.Height(), source.left,
                     GetHeight() - source.bottom, source.Width(), source.Height(), bits);
  m_SrcRect = source;
  m_DstRect = destRect;
}

void tDib::DrawStored(tSurface& surface) {
  DrawPart(surface, m_SrcRect, m_DstRect);
}

void tDib::SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_SrcRect = {left, top, right, bottom};
}

void tDib::SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_DstRect = {left, top, right, bottom};
}

uint8_t* tDib::PixelAddress(int32_t x, int32_t y) {
  return const_cast<uint8_t*>(std::as_const(*this).PixelAddress(x, y));
}

const uint8_t* tDib::PixelAddress(int32_t x, int32_t y) const {
  if (!m_Dib || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
    return nullptr;
  }
  size_t storedRow = static_cast<size_t>(GetHeight() - y - 1);
  return Bits() + storedRow * static_cast<size_t>(Stride()) + static_cast<size_t>(x);
}

uint8_t tDib::PixelIndex(int32_t x, int32_t y) const {
  const uint8_t* pixel = PixelAddress(x, y);
  return pixel != nullptr ? *pixel : 0;
}

int32_t tDib::Stride() const {
  return m_Dib ? static_cast<int32_t>(StrideOf(GetWidth())) : 0;
}

tRgbQuad* tDib::ColorTable() {
  return const_cast<tRgbQuad*>(std::as_const(*this).ColorTable());
}

const tRgbQuad* tDib::ColorTable() const {
  return m_Dib ? reinterpret_cast<const tRgbQuad*>(m_Dib.get() + kHeaderSize) : nullptr;
}

uint8_t* tDib::Bits() {
  return m_Dib ? m_Dib.get() + kBitsOffset : nullptr;
}

const uint8_t* tDib::Bits() const {
  return m_Dib ? m_Dib.get() + kBitsOffset : nullptr;
}

uint32_t tDib::ColorCount() const {
  return m_Dib ? HeaderColorCount(m_Dib.get()) : 0;
}

uint32_t tDib::HeaderColorCount(const uint8_t* header) {
  bool infoHeader = GetU32(header + kSizeField) == kHeaderSize;
  uint16_t bitCount = GetU16(header + (infoHeader ? kBitCountField : kCoreBitCountField));
  if (infoHeader && GetU32(header + kColorsUsedField) != 0) {
    return GetU32(header + kColorsUsedField);
  }
  switch (bitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

void tDib::Free() {
  m_Dib.reset();
  s_BytesHeld -= m_BlockSize;
  m_BlockSize = 0;
}
