#pragma once

#include <array>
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

// Where a drawer last drew on a surface: the surface, the number of that drawing and its
// rectangle. Kept by the drawer to ask the surface later whether its pixels are still there.
struct tDrawnMark {
  uint64_t m_Surface = 0;
  uint64_t m_Drawing = 0;
  tRect m_Rect;
};

// A drawing surface: a true-colour pixel buffer (the window's client area, the off-screen frame,
// a memory surface of any size) with the operations the menu draws with. Every operation is
// clipped to the surface.
class tSurface {
 public:
  tSurface() = default;
  // A black surface; a negative size counts as 0.
  tSurface(int32_t width, int32_t height);
  // A copy is a surface of its own: what was drawn on the original is not known of the copy.
  tSurface(const tSurface& other);
  tSurface& operator=(const tSurface& other);
  tSurface(tSurface&& other) noexcept = default;
  tSurface& operator=(tSurface&& other) noexcept = default;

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

  // A mark of the latest drawing on the surface, for a drawer that has just drawn within rect.
  tDrawnMark Mark(const tRect& rect) const;
  // True when the mark was taken on this surface and nothing has been drawn within its rectangle
  // since: the pixels the drawer left there are still there. False when the surface can no
  // longer tell (too much was drawn since).
  bool Untouched(const tDrawnMark& mark) const;

  // Writes the surface as an 8-bit RGB PNG file, not interlaced. False when it can't be
  // written; an empty surface can't, and makes no file.
  bool WritePng(const std::string& path) const;

 private:
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<uint32_t> m_Pixels;
  const tPalette* m_pPalette = nullptr;
  std::vector<tRect> m_Damage;
  // Every drawing takes the next number; the latest few are kept with their rectangles.
  struct tDrawing {
    uint64_t m_Number = 0;
    tRect m_Rect;
  };
  static constexpr size_t kRecentDrawings = 32;
  uint64_t m_Identity = NextIdentity();
  uint64_t m_Drawings = 0;
  std::array<tDrawing, kRecentDrawings> m_Recent{};

  static uint64_t NextIdentity();
  void NoteDrawing(const tRect& area);
};
