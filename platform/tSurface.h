#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tRect.h"

class tPalette;

// The colour table entry of an 8-bit picture: blue, green, red, reserved.
struct tRgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

// An 8-bit picture as the stretch-copy reads it: rows bottom first, each padded to stride bytes
// (at least the width), m_Height * m_Stride bytes in all.
struct tDibBits {
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_Stride = 0;
  const uint8_t* m_pBits = nullptr;
  const tRgbQuad* m_pColors = nullptr;  // 256 entries
};

// A drawing surface: a true-colour pixel buffer (the window's client area, the off-screen frame,
// a memory surface of any size) with the operations the menu draws with. Every operation is
// clipped to the surface.
class tSurface {
 public:
  tSurface() = default;
  // A black surface; a negative size counts as 0.
  tSurface(int32_t width, int32_t height);

  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  tRect Bounds() const { return {0, 0, m_Width, m_Height}; }

  // Pixels as 0x00RRGGBB, rows top first, Width() pixels a row.
  const uint32_t* Pixels() const { return m_Pixels.data(); }
  // Writing through the pointer counts as drawing on the whole surface.
  uint32_t* Pixels() {
    AddDamage(Bounds());
    return m_Pixels.data();
  }
  // The colour at (x, y); 0 outside the surface.
  tColorRef GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, tColorRef color);

  void Fill(const tRect& rect, tColorRef color);
  // A 1:1 copy of the source's rectangle at (srcX, srcY) of dest's size to dest. Only pixels
  // inside both surfaces are copied; the source may be this surface, overlapping or not.
  void Copy(const tRect& dest, const tSurface& source, int32_t srcX, int32_t srcY);
  // Takes the other surface's pixels and gives it its own, when both are of one size (false, and
  // nothing changes, when not): a copy of the whole surface for a caller that no longer needs
  // what the other surface held. The selected palettes stay where they are.
  bool TradePixels(tSurface& other);
  // The stretch-copy of an 8-bit picture with its own colour table, nearest pixel (colour on
  // colour). The source rectangle (srcX, srcY, srcWidth, srcHeight) is counted from the picture's
  // bottom row, as stored; it is stretched over (destX, destY, destWidth, destHeight), its top row
  // at the top. A negative width or height mirrors: the pixels run from the given corner towards
  // lower coordinates, the corner included; for the source's rows that corner is the row
  // height - srcY - srcHeight counted from the picture's top, the top row of a positive height.
  // A destination pixel stands for a run of source pixels (one when growing) and is left as it
  // was when none of them lies inside the picture. Returns the picture's height (the scan lines
  // the call reports) when the source rectangle meets the picture, even if nothing lands on the
  // surface; 0 when it misses the picture, has no size, or the picture is unusable.
  int32_t StretchDib(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                     int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                     const tDibBits& dib);

  // A selected palette changes nothing on a true-colour surface; the calls stay where the
  // drawing code makes them.
  void SelectPalette(const tPalette* palette) { m_pPalette = palette; }
  // The number of system palette entries that changed: always 0 in true colour.
  uint32_t RealizePalette() { return 0; }
  const tPalette* SelectedPalette() const { return m_pPalette; }

  // Where the surface was drawn on since the damage was last taken: a few rectangles that hold
  // every pixel that may have changed (maybe more, never less). Taking it starts anew.
  std::vector<tRect> TakeDamage();
  // Counts the rectangle (clipped to the surface) as drawn on.
  void AddDamage(const tRect& rect);
  // The rectangles within `within` where two surfaces of one size differ: each band of rows
  // gives the smallest rectangle that holds its differing pixels, and neighbouring bands of the
  // same columns are joined. Empty when they are alike there (or differ in size).
  static std::vector<tRect> ChangedRects(const tSurface& a, const tSurface& b, const tRect& within);
  // The rows of a band ChangedRects looks at together.
  static constexpr int32_t kChangedBandRows = 16;

  // Writes the surface as an 8-bit RGB PNG file, not interlaced. False when it can't be
  // written; an empty surface can't, and makes no file.
  bool WritePng(const std::string& path) const;

 private:
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<uint32_t> m_Pixels;
  const tPalette* m_pPalette = nullptr;
  std::vector<tRect> m_Damage;
};
