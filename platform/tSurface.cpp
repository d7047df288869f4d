/*
 * Implements the true-colour surface: pixels sit in one vector as 0x00RRGGBB, rows top first, and
 * the helpers below convert colour references and colour-table entries to and from that form.
 * Every drawing call clips its rectangle to Bounds before it indexes, so coordinates outside the
 * surface draw nothing. StretchDib maps a bottom-first 8-bit picture onto the surface by nearest
 * pixel, and WritePng hands the rows to libpng as RGB bytes.
 */
#include "platform/tSurface.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7: red 0x12, green 0x34 and blue
// 0x56 give 0x00123456. ToColorRef undoes this.
constexpr uint32_t ToPixel(tColorRef color) {
  return (RedOf(color) << 16) | (GreenOf(color) << 8) | BlueOf(color);
}
constexpr tColorRef ToColorRef(uint32_t pixel) {
  return MakeColorRef((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
// The entry stores blue first, but it is packed in the same red-high order as a colour reference.
constexpr uint32_t ToPixel(const tRgbQuad& quad) {
  return (quad.red << 16) | (quad.green << 8) | quad.blue;
}

}  // namespace

// Negative sizes are clamped before they are multiplied, so the vector's size never comes from a
// negative number; every pixel starts at 0, which is black.
tSurface::tSurface(int32_t width, int32_t height)
    : m_Width(width > 0 ? width : 0),
      m_Height(height > 0 ? height : 0),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height, 0) {}

tColorRef tSurface::GetPixel(int32_t x, int32_t y) const {
  if (!Bounds().Contains(x, y)) {
    return 0;
  }
  // The index is computed in size_t so that y * m_Width can't overflow int32_t on a large surface.
  return ToColorRef(m_Pixels[static_cast<size_t>(y) * m_Width + x]);
}

void tSurface::SetPixel(int32_t x, int32_t y, tColorRef color) {
  if (Bounds().Contains(x, y)) {
    m_Pixels[static_cast<size_t>(y) * m_Width + x] = ToPixel(color);
  }
}

void tSurface::Fill(const tRect& rect, tColorRef color) {
  // When the clipped area has no rows, the loop never runs and nothing is filled.
  tRect area = Intersect(rect, Bounds());
  uint32_t pixel = ToPixel(color);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    uint32_t* row = &m_Pixels[static_cast<size_t>(y) * m_Width];
    std::fill(row + area.left, row + area.right, pixel);
  }
}

void tSurface::Copy(const tRect& dest, const tSurface& source, int32_t srcX, int32_t srcY) {
  // Clip against both surfaces, keeping the source and destination in step.
  tRect area = Intersect(dest, Bounds());
  // This is the source rectangle of dest's size at (srcX, srcY), cut to the source's bounds.
  tRect fromSource =
      Intersect({srcX, srcY, srcX + dest.Width(), srcY + dest.Height()}, source.Bounds());
  // The cut source is moved back into destination coordinates. With dest {10,10,20,20} and srcX
  // -3, the source's left edge 0 lands at 13, so the first three columns are skipped.
  area =
      Intersect(area, {fromSource.left - srcX + dest.left, fromSource.top - srcY + dest.top,
                       fromSource.right - srcX + dest.left, fromSource.bottom - srcY + dest.top});
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const uint32_t* from =
        &source.m_Pixels[static_cast<size_t>(y - dest.top + srcY) * source.m_Width];
    uint32_t* to = &m_Pixels[static_cast<size_t>(y) * m_Width];
    // This is the source column under area.left, kept in step with the clipping above.
    int32_t sx = area.left - dest.left + srcX;
    std::copy(from + sx, from + sx + area.Width(), to + area.left);
  }
}

int32_t tSurface::StretchDib(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                             int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                             const tDibBits& dib) {
  // A rectangle with no positive size, or a picture without bits or colours, returns 0 before
  // anything is drawn.
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 ||
      dib.m_pBits == nullptr || dib.m_pColors == nullptr) {
    return 0;
  }
  tRect area = Intersect({destX, destY, destX + destWidth, destY + destHeight}, Bounds());
  if (area.IsEmpty()) {
    return 0;
  }
  // Nearest pixel: destination column i shows source column srcX + i * srcWidth / destWidth.
  std::vector<int32_t> columns(area.Width());
  // The column map is the same for every row, so it is built once. With srcWidth 100 and destWidth
  // 200, x - destX = 5 maps to srcX + 2; the int64_t keeps the product from overflowing.
  for (int32_t x = area.left; x < area.right; ++x) {
    columns[x - area.left] =
        srcX + static_cast<int32_t>(static_cast<int64_t>(x - destX) * srcWidth / destWidth);
  }
  int32_t drawn = 0;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The top destination row shows the top row of the source, which is stored last.
    int32_t fromTop =
        static_cast<int32_t>(static_cast<int64_t>(y - destY) * srcHeight / destHeight);
    // With srcY 0 and srcHeight 10, fromTop 0 gives stored row 9. Rows outside the picture are
    // skipped and leave the surface as it was.
    int32_t storedRow = srcY + srcHeight - 1 - fromTop;
    if (storedRow < 0 || storedRow >= dib.m_Height) {
      continue;
    }
    const uint8_t* from = dib.m_pBits + static_cast<size_t>(storedRow) * dib.m_Stride;
    uint32_t* to = &m_Pixels[static_cast<size_t>(y) * m_Width];
    for (int32_t x = area.left; x < area.right; ++x) {
      int32_t column = columns[x - area.left];
      // Columns outside the picture likewise leave their destination pixel unchanged.
      if (column >= 0 && column < dib.m_Width) {
        to[x] = ToPixel(dib.m_pColors[from[column]]);
      }
    }
    // Only the rows that came from inside the picture are counted in the result.
    ++drawn;
  }
  return drawn;
}

bool tSurface::WritePng(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(m_Width) * 3);
  bool written = false;
  // When libpng fails it jumps back here with a nonzero result, so written stays false and the
  // cleanup below still runs.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, m_Width, m_Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < m_Height; ++y) {
      const uint32_t* pixels = &m_Pixels[static_cast<size_t>(y) * m_Width];
      for (int32_t x = 0; x < m_Width; ++x) {
        row[x * 3] = (pixels[x] >> 16) & 0xFF;
        row[x * 3 + 1] = (pixels[x] >> 8) & 0xFF;
        row[x * 3 + 2] = pixels[x] & 0xFF;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // The result is true only when every row was written and the file also closed without error.
  return std::fclose(file) == 0 && written;
}
