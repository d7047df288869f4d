#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tRect.h"
#include "render/ScreenTable.h"
#include "render/tSurface.h"

class tFile;
class tPalette;
class tPlatform;

// One 8-bit picture held as a packed block: a 40-byte information header, a colour table of
// 256 entries and the pixel rows, bottom row first, each padded to a multiple of 4 bytes.
class tDib {
 public:
  // The colour table follows the header; the pixels follow the colour table.
  static constexpr uint32_t kHeaderSize = 40;
  static constexpr uint32_t kColorTableEntries = 256;
  static constexpr uint32_t kBitsOffset = kHeaderSize + kColorTableEntries * 4;
  // A bitmap file starts with a 14-byte file header, then the information header.
  static constexpr uint32_t kFileHeaderSize = 14;
  // The bytes all pictures together may hold: the 800 by 600 design many times over (the
  // background, the page and item pictures, buttons and strips of a few frames each). A picture
  // that would take more than is left is refused as a failed read, so pictures that claim giant
  // sizes cost neither memory nor time.
  static constexpr size_t kAllPicturesBudget = size_t{40} * kScreenWidth * kScreenHeight;

  // A new picture is a 16 by 16 grey ramp, never empty.
  tDib();
  virtual ~tDib();
  tDib(const tDib&) = delete;
  tDib& operator=(const tDib&) = delete;

  virtual int32_t GetWidth() const;
  virtual int32_t GetHeight() const;
  virtual tColorRef GetPixelColor(int32_t x, int32_t y) const;
  virtual tRect GetRect() const;
  virtual bool Create(int32_t width, int32_t height);
  // Reads a bitmap file from its start; messages go to the platform's message box.
  virtual bool Read(tPlatform& platform, tFile& file);
  // Opens the file at the Windows path and reads it.
  virtual bool Load(tPlatform& platform, const std::string& path);
  virtual bool MapToPalette(const tPalette* palette);
  virtual void CopyTo(tDib& dest, int32_t destX, int32_t destY, int32_t width, int32_t height,
                      int32_t srcX, int32_t srcY, int32_t keyIndex) const;
  virtual void Draw(tSurface& surface, const tRect& destRect);
  virtual void Draw(tSurface& surface, int32_t x, int32_t y);
  virtual void Draw(tSurface& surface, tPoint point);

  // The one drawing primitive: the source, clipped to the picture, stretched over destRect.
  void DrawPart(tSurface& surface, tRect srcRect, tRect destRect);
  void DrawStored(tSurface& surface);
  void SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  const tRect& SourceRect() const { return m_SrcRect; }
  const tRect& DestRect() const { return m_DstRect; }

  // The pixel byte at (x, y), top row 0; null outside the picture.
  uint8_t* PixelAddress(int32_t x, int32_t y);
  const uint8_t* PixelAddress(int32_t x, int32_t y) const;
  uint8_t PixelIndex(int32_t x, int32_t y) const;
  int32_t Stride() const;
  tRgbQuad* ColorTable();
  const tRgbQuad* ColorTable() const;
  uint8_t* Bits();
  const uint8_t* Bits() const;
  // The colour count the stored header declares.
  uint32_t ColorCount() const;
  // The colour count that an information header of kHeaderSize bytes, as a file holds it,
  // declares: by its bit count, or its colours-used field when that is set.
  static uint32_t HeaderColorCount(const uint8_t* header);
  void Free();
  // The bytes all pictures hold now.
  static size_t BytesHeld() { return s_BytesHeld; }
  // The packed block, or null.
  const uint8_t* Block() const { return m_Dib.get(); }

 protected:
  std::unique_ptr<uint8_t[]> m_Dib;
  tRect m_SrcRect;
  tRect m_DstRect;

 private:
  // Whether a block of size bytes fits what all pictures may still hold.
  static bool FitsBudget(size_t size);
  // Makes the block this picture's, counted against the budget.
  void Adopt(std::unique_ptr<uint8_t[]> block, size_t size);

  size_t m_BlockSize = 0;
  static inline size_t s_BytesHeld = 0;
};
