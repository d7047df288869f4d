#include "render/tSurface.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t ToPixel(tColorRef color) {
  return (RedOf(color) << 16) | (GreenOf(color) << 8) | BlueOf(color);
}
constexpr tColorRef ToColorRef(uint32_t pixel) {
  return MakeColorRef((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
constexpr uint32_t ToPixel(const tRgbQuad& quad) {
  return (quad.red << 16) | (quad.green << 8) | quad.blue;
}

constexpr size_t kDibColors = 256;

// Positions [begin, end) on a line.
struct tSpan {
  int64_t begin = 0;
  int64_t end = 0;
};

// The positions on a line of extent pixels that a run of steps covers. The run starts at start;
// a negative length runs towards lower positions, start included.
tSpan VisibleSpan(int64_t start, int64_t length, int64_t extent) {
  int64_t low = length > 0 ? start : start + length + 1;
  int64_t high = length > 0 ? start + length : start + 1;
  return {std::max<int64_t>(low, 0), std::min<int64_t>(high, extent)};
}

int64_t StepAt(int64_t position, int64_t start, int64_t length) {
  return length > 0 ? position - start : start - position;
}

// One direction of a stretch: which source pixel each destination step shows.
//
// Growing, a step shows the source pixel under its centre; a centre exactly on the border of two
// source pixels takes the earlier one. Shrinking, every source pixel goes to the step under its
// own centre (again the earlier on a border), so each step owns a run of source pixels and shows
// one of them: the last of the run across, the first (the topmost) down. Only pixels inside the
// picture are chosen: a run reaching over the picture's edge shows its last (across) or first
// (down) pixel inside it, and a step whose run lies wholly outside shows nothing.
//
// Source indices count from start in the direction of sign; the picture holds [0, extent).
class tStretchAxis {
 public:
  tStretchAxis(int64_t start, int64_t sourceLength, int64_t destLength, int64_t extent,
               bool keepLast)
      : m_Start(start),
        m_Sign(sourceLength > 0 ? 1 : -1),
        m_Source(static_cast<uint64_t>(sourceLength > 0 ? sourceLength : -sourceLength)),
        m_Dest(static_cast<uint64_t>(destLength > 0 ? destLength : -destLength)),
        m_KeepLast(keepLast) {
    // The steps along the source that stay inside the picture.
    int64_t low = m_Sign > 0 ? -start : start - (extent - 1);
    int64_t high = m_Sign > 0 ? extent - 1 - start : start;
    m_Low = std::max<int64_t>(low, 0);
    m_High = std::min<int64_t>(high, static_cast<int64_t>(m_Source) - 1);
  }

  bool MeetsPicture() const { return m_Source > 0 && m_Low <= m_High; }

  // The source index that destination step shows, or -1. Sizes are at most 2^31, so the
  // products below stay inside 64 bits.
  int64_t SourceOf(int64_t step) const {
    uint64_t i = static_cast<uint64_t>(step);
    int64_t first;
    int64_t last;
    if (m_Source <= m_Dest) {
      first = last = static_cast<int64_t>(((2 * i + 1) * m_Source - 1) / (2 * m_Dest));
    } else {
      first = RunStart(i);
      last = RunStart(i + 1) - 1;
    }
    first = std::max(first, m_Low);
    last = std::min(last, m_High);
    if (first > last) {
      return -1;
    }
    return m_Start + m_Sign * (m_KeepLast ? last : first);
  }

 private:
  // The first source step whose centre lies past the start of destination step i; a centre on
  // the border belongs to the step before.
  int64_t RunStart(uint64_t i) const {
    return static_cast<int64_t>((2 * m_Source * i + m_Dest) / (2 * m_Dest));
  }

  int64_t m_Start;
  int64_t m_Sign;
  uint64_t m_Source;
  uint64_t m_Dest;
  bool m_KeepLast;
  int64_t m_Low = 0;
  int64_t m_High = -1;
};

void CopyDibRows(uint32_t* pixels, int64_t width, int64_t destX, int64_t destY, int64_t srcX,
                 int64_t sourceTop, tSpan across, tSpan down, const tDibBits& dib,
                 const uint32_t* colors) {
  // Unstretched, destination pixel (x, y) shows the picture's pixel (x - destX + srcX) of row
  // (y - destY + sourceTop) from the top, when that lies in the picture: the same pixels the
  // stretch picks when the sizes agree, without working out a run for each of them.
  int64_t left = std::max(across.begin, destX - srcX);
  int64_t right = std::min(across.end, destX - srcX + dib.m_Width);
  int64_t top = std::max(down.begin, destY - sourceTop);
  int64_t bottom = std::min(down.end, destY - sourceTop + dib.m_Height);
  if (left >= right || top >= bottom) {
    return;
  }
  size_t count = static_cast<size_t>(right - left);
  for (int64_t y = top; y < bottom; ++y) {
    int64_t fromTop = y - destY + sourceTop;
    const uint8_t* from = dib.m_pBits +
                          static_cast<size_t>(dib.m_Height - 1 - fromTop) * dib.m_Stride +
                          static_cast<size_t>(left - destX + srcX);
    uint32_t* to = pixels + static_cast<size_t>(y * width + left);
    for (size_t i = 0; i < count; ++i) {
      to[i] = colors[from[i]];
    }
  }
}

// The smallest rectangle that holds both.
tRect Union(const tRect& a, const tRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

int64_t Area(const tRect& rect) {
  return static_cast<int64_t>(rect.Width()) * rect.Height();
}

// The damage list's length beyond which new rectangles join old ones.
constexpr size_t kMostDamageRects = 8;

}  // namespace

tSurface::tSurface(int32_t width, int32_t height)
    : m_Width(width > 0 ? width : 0),
      m_Height(height > 0 ? height : 0),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height, 0) {}

tSurface::tSurface(const tSurface& other)
    : m_Width(other.m_Width),
      m_Height(other.m_Height),
      m_Pixels(other.m_Pixels),
      m_pPalette(other.m_pPalette),
      m_Damage(other.m_Damage) {}

tSurface& tSurface::operator=(const tSurface& other) {
  if (this != &other) {
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Pixels = other.m_Pixels;
    m_pPalette = other.m_pPalette;
    m_Damage = other.m_Damage;
    // The pixels are another's now: no mark taken here holds.
    m_Identity = NextIdentity();
    m_Drawings = 0;
  }
  return *this;
}

tColorRef tSurface::GetPixel(int32_t x, int32_t y) const {
  if (!Bounds().Contains(x, y)) {
    return 0;
  }
  return ToColorRef(m_Pixels[static_cast<size_t>(y) * m_Width + x]);
}

void tSurface::SetPixel(int32_t x, int32_t y, tColorRef color) {
  if (Bounds().Contains(x, y)) {
    m_Pixels[static_cast<size_t>(y) * m_Width + x] = ToPixel(color);
    AddDamage({x, y, x + 1, y + 1});
  }
}

void tSurface::Fill(const tRect& rect, tColorRef color) {
  tRect area = Intersect(rect, Bounds());
  AddDamage(area);
  uint32_t pixel = ToPixel(color);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    uint32_t* row = &m_Pixels[static_cast<size_t>(y) * m_Width];
    std::fill(row + area.left, row + area.right, pixel);
  }
}

void tSurface::Copy(const tRect& dest, const tSurface& source, int32_t srcX, int32_t srcY) {
  // Destination pixel (x, y) shows source pixel (x + offsetX, y + offsetY); it is copied when
  // it lies in dest and in this surface and its source lies in the source surface.
  int64_t offsetX = static_cast<int64_t>(srcX) - dest.left;
  int64_t offsetY = static_cast<int64_t>(srcY) - dest.top;
  int64_t left = std::max<int64_t>({dest.left, 0, -offsetX});
  int64_t right = std::min<int64_t>({dest.right, m_Width, source.m_Width - offsetX});
  int64_t top = std::max<int64_t>({dest.top, 0, -offsetY});
  int64_t bottom = std::min<int64_t>({dest.bottom, m_Height, source.m_Height - offsetY});
  if (left >= right || top >= bottom) {
    return;
  }
  AddDamage({static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
             static_cast<int32_t>(bottom)});
  size_t count = static_cast<size_t>(right - left);
  // Copying within one surface downwards takes the rows bottom first, so no row is overwritten
  // before it is read; within a row memmove keeps overlapping pixels whole.
  bool upwards = &source == this && offsetY < 0;
  for (int64_t i = 0; i < bottom - top; ++i) {
    int64_t y = upwards ? bottom - 1 - i : top + i;
    const uint32_t* from = &source.m_Pixels[static_cast<size_t>(y + offsetY) * source.m_Width +
                                            static_cast<size_t>(left + offsetX)];
    uint32_t* to = &m_Pixels[static_cast<size_t>(y) * m_Width + static_cast<size_t>(left)];
    std::memmove(to, from, count * sizeof(uint32_t));
  }
}

bool tSurface::TradePixels(tSurface& other) {
  if (other.m_Width != m_Width || other.m_Height != m_Height) {
    return false;
  }
  m_Pixels.swap(other.m_Pixels);
  AddDamage(Bounds());
  other.AddDamage(other.Bounds());
  return true;
}

int32_t tSurface::StretchDib(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                             int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                             const tDibBits& dib) {
  if (dib.m_pBits == nullptr || dib.m_pColors == nullptr || dib.m_Width <= 0 || dib.m_Height <= 0 ||
      dib.m_Stride < dib.m_Width || srcWidth == 0 || srcHeight == 0) {
    return 0;
  }
  tStretchAxis columns(srcX, srcWidth, destWidth, dib.m_Width, true);
  // Rows are counted from the picture's top here: the source rectangle's top row is stored last.
  int64_t sourceTop = static_cast<int64_t>(dib.m_Height) - srcY - srcHeight;
  tStretchAxis rows(sourceTop, srcHeight, destHeight, dib.m_Height, false);
  if (!columns.MeetsPicture() || !rows.MeetsPicture()) {
    return 0;
  }
  tSpan across = VisibleSpan(destX, destWidth, m_Width);
  tSpan down = VisibleSpan(destY, destHeight, m_Height);
  if (destWidth == 0 || destHeight == 0 || across.begin >= across.end || down.begin >= down.end) {
    return dib.m_Height;
  }
  uint32_t colors[kDibColors];
  for (size_t i = 0; i < kDibColors; ++i) {
    colors[i] = ToPixel(dib.m_pColors[i]);
  }
  // The visible part of the destination, whether or not every pixel of it is drawn.
  AddDamage({static_cast<int32_t>(across.begin), static_cast<int32_t>(down.begin),
             static_cast<int32_t>(across.end), static_cast<int32_t>(down.end)});
  if (srcWidth == destWidth && srcHeight == destHeight && srcWidth > 0 && srcHeight > 0) {
    CopyDibRows(m_Pixels.data(), m_Width, destX, destY, srcX, sourceTop, across, down, dib, colors);
    return dib.m_Height;
  }

  // The source column of every visible destination column; those with none sit at the ends.
  std::vector<int32_t> map(static_cast<size_t>(across.end - across.begin));
  for (int64_t x = across.begin; x < across.end; ++x) {
    map[x - across.begin] = static_cast<int32_t>(columns.SourceOf(StepAt(x, destX, destWidth)));
  }
  auto firstShown = std::find_if(map.begin(), map.end(), [](int32_t c) { return c >= 0; });
  auto lastShown = std::find_if(map.rbegin(), map.rend(), [](int32_t c) { return c >= 0; });
  if (firstShown == map.end()) {
    return dib.m_Height;
  }
  size_t mapBegin = firstShown - map.begin();
  size_t mapEnd = map.size() - (lastShown - map.rbegin());
  int64_t left = across.begin + static_cast<int64_t>(mapBegin);

  for (int64_t y = down.begin; y < down.end; ++y) {
    int64_t fromTop = rows.SourceOf(StepAt(y, destY, destHeight));
    if (fromTop < 0) {
      continue;
    }
    const uint8_t* from =
        dib.m_pBits + static_cast<size_t>(dib.m_Height - 1 - fromTop) * dib.m_Stride;
    uint32_t* to = &m_Pixels[static_cast<size_t>(y) * m_Width + static_cast<size_t>(left)];
    for (size_t i = mapBegin; i < mapEnd; ++i) {
      *to++ = colors[from[map[i]]];
    }
  }
  return dib.m_Height;
}

std::vector<tRect> tSurface::TakeDamage() {
  std::vector<tRect> damage;
  damage.swap(m_Damage);
  return damage;
}

void tSurface::AddDamage(const tRect& rect) {
  tRect area = Intersect(rect, Bounds());
  if (area.IsEmpty()) {
    return;
  }
  NoteDrawing(area);
  // A rectangle that meets or touches one already there joins it; beyond a handful, the new one
  // joins the one it grows least, so the list stays short however much is drawn.
  size_t best = m_Damage.size();
  int64_t bestGrowth = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < m_Damage.size(); ++i) {
    tRect joined = Union(m_Damage[i], area);
    if (joined == m_Damage[i]) {
      return;
    }
    bool touches = area.left <= m_Damage[i].right && m_Damage[i].left <= area.right &&
                   area.top <= m_Damage[i].bottom && m_Damage[i].top <= area.bottom;
    int64_t growth = Area(joined) - Area(m_Damage[i]);
    if (touches) {
      growth = std::numeric_limits<int64_t>::min();
    }
    if (growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  if (best < m_Damage.size() &&
      (bestGrowth == std::numeric_limits<int64_t>::min() || m_Damage.size() >= kMostDamageRects)) {
    m_Damage[best] = Union(m_Damage[best], area);
    return;
  }
  m_Damage.push_back(area);
}

tDrawnMark tSurface::Mark(const tRect& rect) const {
  return {m_Identity, m_Drawings, rect};
}

bool tSurface::Untouched(const tDrawnMark& mark) const {
  if (mark.m_Surface != m_Identity || mark.m_Drawing > m_Drawings ||
      m_Drawings - mark.m_Drawing > kRecentDrawings) {
    return false;
  }
  for (uint64_t number = mark.m_Drawing + 1; number <= m_Drawings; ++number) {
    if (!Intersect(m_Recent[number % kRecentDrawings].m_Rect, mark.m_Rect).IsEmpty()) {
      return false;
    }
  }
  return true;
}

uint64_t tSurface::NextIdentity() {
  static std::atomic<uint64_t> s_LastIdentity{0};
  return ++s_LastIdentity;
}

void tSurface::NoteDrawing(const tRect& area) {
  ++m_Drawings;
  m_Recent[m_Drawings % kRecentDrawings] = {m_Drawings, area};
}

bool tSurface::WritePng(const std::string& path) const {
  if (m_Width == 0 || m_Height == 0) {
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(m_Width) * 3);
  volatile bool written = false;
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
  bool closed = std::fclose(file) == 0;
  return written && closed;
}
