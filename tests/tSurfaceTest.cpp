// The drawing surface: stretching 8-bit pictures onto it, 1:1 copies between surfaces, filling,
// single pixels and writing it out as a PNG file.

#include <png.h>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/tSurface.h"
#include "tests/TestSupport.h"

namespace {

// What nothing has been drawn over; no colour of the test pictures.
constexpr tColorRef kBackground = MakeColorRef(255, 0, 255);

// Colour table entry i is (red i, green 255 - i, blue 7), so a drawn pixel tells its index.
const std::array<tRgbQuad, 256> kColors = [] {
  std::array<tRgbQuad, 256> colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    colors[i] = {7, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
  }
  return colors;
}();

// The colour table index a surface pixel shows, -1 where nothing was drawn.
int32_t IndexAt(const tSurface& surface, int32_t x, int32_t y) {
  tColorRef color = surface.GetPixel(x, y);
  if (BlueOf(color) != 7 || GreenOf(color) != 255 - RedOf(color)) {
    return -1;
  }
  return RedOf(color);
}

// An 8-bit picture stored bottom row first, each pixel's index made from its column and its
// stored row (0 = bottom).
struct tPicture {
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_Stride;
  std::vector<uint8_t> m_Bits;

  template <typename tIndexOf>
  tPicture(int32_t width, int32_t height, tIndexOf indexOf)
      : m_Width(width), m_Height(height), m_Stride((width + 3) & ~3) {
    // Padding bytes hold an index no test expects to see.
    m_Bits.assign(static_cast<size_t>(m_Stride) * height, 0xEE);
    for (int32_t row = 0; row < height; ++row) {
      for (int32_t column = 0; column < width; ++column) {
        m_Bits[static_cast<size_t>(row) * m_Stride + column] = indexOf(column, row);
      }
    }
  }

  tDibBits Bits() const { return {m_Width, m_Height, m_Stride, m_Bits.data(), kColors.data()}; }
};

// Column and stored row in one index, both below 16.
tPicture PlacePicture(int32_t width, int32_t height) {
  return tPicture(width, height, [](int32_t column, int32_t row) { return row * 16 + column; });
}

tSurface BlankSurface(int32_t width, int32_t height) {
  tSurface surface(width, height);
  surface.Fill(surface.Bounds(), kBackground);
  return surface;
}

// The surface as text, a row a line: each pixel as its source's column and stored row ("31"),
// ".." where nothing was drawn. Blank pixels at the end of a row and blank rows at the bottom are
// left off, so a short picture lists only what was drawn.
std::vector<std::string> Rendering(const tSurface& surface) {
  std::vector<std::string> lines;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    std::string line;
    for (int32_t x = 0; x < surface.Width(); ++x) {
      int32_t index = IndexAt(surface, x, y);
      line += x > 0 ? " " : "";
      line +=
          index < 0 ? std::string("..") : std::to_string(index % 16) + std::to_string(index / 16);
    }
    while (line.ends_with(" ..") || line == "..") {
      line.resize(line.size() > 2 ? line.size() - 3 : 0);
    }
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

// Source columns shown along a line of dest pixels, and source rows counted from the top.
std::vector<int32_t> StretchedColumns(int32_t source, int32_t dest) {
  tPicture picture(source, 1, [](int32_t column, int32_t) { return column; });
  tSurface surface = BlankSurface(dest, 1);
  surface.StretchDib(0, 0, dest, 1, 0, 0, source, 1, picture.Bits());
  std::vector<int32_t> shown;
  for (int32_t x = 0; x < dest; ++x) {
    shown.push_back(IndexAt(surface, x, 0));
  }
  return shown;
}

std::vector<int32_t> StretchedRowsFromTop(int32_t source, int32_t dest) {
  tPicture picture(1, source, [](int32_t, int32_t row) { return row; });
  tSurface surface = BlankSurface(1, dest);
  surface.StretchDib(0, 0, 1, dest, 0, 0, 1, source, picture.Bits());
  std::vector<int32_t> shown;
  for (int32_t y = 0; y < dest; ++y) {
    int32_t stored = IndexAt(surface, 0, y);
    shown.push_back(stored < 0 ? -1 : source - 1 - stored);
  }
  return shown;
}

struct tGrowCase {
  int32_t m_Source;
  int32_t m_Dest;
  // How many dest pixels show each source pixel, in order.
  std::vector<int32_t> m_Runs;
};

// Growing, a dest pixel shows the source pixel under its centre, the earlier one when the centre
// lies on a border (2 to 5, 4 to 10); across and down alike.
TEST(SurfaceStretch, GrowingRepeatsEachSourcePixelInRuns) {
  const tGrowCase cases[] = {
      {3, 7, {2, 3, 2}},
      {4, 8, {2, 2, 2, 2}},
      {2, 5, {3, 2}},
      {3, 8, {3, 2, 3}},
      {4, 10, {3, 2, 3, 2}},
      {5, 7, {1, 2, 1, 2, 1}},
      {7, 10, {1, 2, 1, 2, 1, 2, 1}},
      {1, 3, {3}},
      {5, 149, {30, 30, 29, 30, 30}},
  };
  for (const tGrowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_Source) + " to " + std::to_string(c.m_Dest));
    std::vector<int32_t> expected;
    for (int32_t source = 0; source < static_cast<int32_t>(c.m_Runs.size()); ++source) {
      expected.insert(expected.end(), c.m_Runs[source], source);
    }
    EXPECT_EQ(StretchedColumns(c.m_Source, c.m_Dest), expected);
    EXPECT_EQ(StretchedRowsFromTop(c.m_Source, c.m_Dest), expected);
  }
}

struct tShrinkCase {
  int32_t m_Source;
  int32_t m_Dest;
  std::vector<int32_t> m_Columns;
  std::vector<int32_t> m_RowsFromTop;
};

// Shrinking, each dest pixel owns a run of source pixels and shows the last column of its run
// but the first (topmost) row.
TEST(SurfaceStretch, ShrinkingShowsTheLastColumnAndTheTopRowOfEachRun) {
  const tShrinkCase cases[] = {
      {7, 3, {1, 4, 6}, {0, 2, 5}},
      {8, 4, {1, 3, 5, 7}, {0, 2, 4, 6}},
      {5, 3, {1, 2, 4}, {0, 2, 3}},
      {5, 2, {2, 4}, {0, 3}},
      {9, 4, {1, 4, 6, 8}, {0, 2, 5, 7}},
      {10, 4, {2, 4, 7, 9}, {0, 3, 5, 8}},
      {6, 4, {1, 2, 4, 5}, {0, 2, 3, 5}},
      {149,
       112,
       {0,   2,   3,   4,   6,   7,   8,   10,  11,  12,  14,  15,  16,  18,  19,  20,
        22,  23,  24,  26,  27,  28,  30,  31,  32,  34,  35,  36,  38,  39,  40,  42,
        43,  44,  46,  47,  48,  50,  51,  52,  54,  55,  56,  58,  59,  60,  62,  63,
        64,  66,  67,  68,  70,  71,  72,  74,  75,  76,  77,  79,  80,  81,  83,  84,
        85,  87,  88,  89,  91,  92,  93,  95,  96,  97,  99,  100, 101, 103, 104, 105,
        107, 108, 109, 111, 112, 113, 115, 116, 117, 119, 120, 121, 123, 124, 125, 127,
        128, 129, 131, 132, 133, 135, 136, 137, 139, 140, 141, 143, 144, 145, 147, 148},
       {0,   1,   3,   4,   5,   7,   8,   9,   11,  12,  13,  15,  16,  17,  19,  20,
        21,  23,  24,  25,  27,  28,  29,  31,  32,  33,  35,  36,  37,  39,  40,  41,
        43,  44,  45,  47,  48,  49,  51,  52,  53,  55,  56,  57,  59,  60,  61,  63,
        64,  65,  67,  68,  69,  71,  72,  73,  75,  76,  77,  78,  80,  81,  82,  84,
        85,  86,  88,  89,  90,  92,  93,  94,  96,  97,  98,  100, 101, 102, 104, 105,
        106, 108, 109, 110, 112, 113, 114, 116, 117, 118, 120, 121, 122, 124, 125, 126,
        128, 129, 130, 132, 133, 134, 136, 137, 138, 140, 141, 142, 144, 145, 146, 148}},
  };
  for (const tShrinkCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_Source) + " to " + std::to_string(c.m_Dest));
    EXPECT_EQ(StretchedColumns(c.m_Source, c.m_Dest), c.m_Columns);
    EXPECT_EQ(StretchedRowsFromTop(c.m_Source, c.m_Dest), c.m_RowsFromTop);
  }
}

struct tStretchCase {
  const char* m_Name;
  int32_t m_PictureWidth;
  int32_t m_PictureHeight;
  tRect m_Dest;    // left, top, width, height
  tRect m_Source;  // left, bottom row, width, height
  int32_t m_Result;
  std::vector<std::string> m_Rendering;
};

// Pictures stretched onto a 10 x 8 surface: parts of them, sources reaching past the picture,
// destinations past the surface, mirrored either way. The result is the picture's height when
// the source meets the picture.
TEST(SurfaceStretch, RectanglesAreClippedToThePictureAndTheSurface) {
  const tStretchCase cases[] = {
      {"one to one",
       4,
       3,
       {1, 1, 4, 3},
       {0, 0, 4, 3},
       3,
       {"", ".. 02 12 22 32", ".. 01 11 21 31", ".. 00 10 20 30"}},
      {"a part, counted from the bottom row",
       4,
       6,
       {1, 1, 2, 3},
       {1, 1, 2, 3},
       6,
       {"", ".. 13 23", ".. 12 22", ".. 11 21"}},
      {"a part grown",
       5,
       6,
       {1, 1, 7, 5},
       {1, 3, 3, 2},
       6,
       {"", ".. 14 14 24 24 24 34 34", ".. 14 14 24 24 24 34 34", ".. 14 14 24 24 24 34 34",
        ".. 13 13 23 23 23 33 33", ".. 13 13 23 23 23 33 33"}},
      {"shrunk",
       9,
       8,
       {0, 0, 4, 3},
       {0, 0, 9, 8},
       8,
       {"17 47 67 87", "14 44 64 84", "12 42 62 82"}},
      {"a part shrunk",
       10,
       10,
       {2, 2, 3, 4},
       {1, 2, 8, 7},
       10,
       {"", "", ".. .. 38 58 88", ".. .. 36 56 86", ".. .. 34 54 84", ".. .. 33 53 83"}},
      {"source reaching left of the picture",
       4,
       3,
       {0, 0, 6, 3},
       {-2, 0, 6, 3},
       3,
       {".. .. 02 12 22 32", ".. .. 01 11 21 31", ".. .. 00 10 20 30"}},
      {"source reaching right, grown",
       5,
       3,
       {0, 0, 9, 3},
       {2, 0, 6, 3},
       3,
       {"22 22 32 42 42", "21 21 31 41 41", "20 20 30 40 40"}},
      {"source reaching above, grown",
       4,
       4,
       {0, 0, 4, 8},
       {0, 1, 4, 6},
       4,
       {"", "", "", "", "03 13 23 33", "02 12 22 32", "02 12 22 32", "01 11 21 31"}},
      {"source reaching below, grown",
       4,
       4,
       {0, 0, 4, 7},
       {0, -2, 4, 5},
       4,
       {"02 12 22 32", "01 11 21 31", "01 11 21 31", "00 10 20 30"}},
      // The last dest pixel's run reaches past the picture: it shows the run's last column inside.
      {"shrunk across the edges", 5, 2, {0, 0, 7, 1}, {-4, -1, 19, 3}, 2, {".. 01 31 41"}},
      {"shrunk across the top", 6, 3, {0, 0, 8, 2}, {1, 0, 9, 15}, 3, {"", "12 22 32 52"}},
      {"source all round the picture",
       4,
       4,
       {0, 0, 8, 8},
       {-3, -2, 8, 8},
       4,
       {"", "", ".. .. .. 03 13 23 33", ".. .. .. 02 12 22 32", ".. .. .. 01 11 21 31",
        ".. .. .. 00 10 20 30"}},
      {"surface clips left and top",
       4,
       6,
       {-2, -3, 8, 12},
       {0, 0, 4, 6},
       6,
       {"14 14 24 24 34 34", "13 13 23 23 33 33", "13 13 23 23 33 33", "12 12 22 22 32 32",
        "12 12 22 22 32 32", "11 11 21 21 31 31", "11 11 21 21 31 31", "10 10 20 20 30 30"}},
      {"surface clips right and bottom",
       4,
       6,
       {6, 4, 8, 12},
       {0, 0, 4, 6},
       6,
       {"", "", "", "", ".. .. .. .. .. .. 05 05 15 15", ".. .. .. .. .. .. 05 05 15 15",
        ".. .. .. .. .. .. 04 04 14 14", ".. .. .. .. .. .. 04 04 14 14"}},
      {"dest width negative",
       4,
       3,
       {5, 0, -4, 3},
       {0, 0, 4, 3},
       3,
       {".. .. 32 22 12 02", ".. .. 31 21 11 01", ".. .. 30 20 10 00"}},
      {"dest height negative",
       4,
       3,
       {0, 5, 4, -3},
       {0, 0, 4, 3},
       3,
       {"", "", "", "00 10 20 30", "01 11 21 31", "02 12 22 32"}},
      {"dest width negative, grown",
       4,
       3,
       {9, 0, -8, 3},
       {0, 0, 4, 3},
       3,
       {".. .. 32 32 22 22 12 12 02 02", ".. .. 31 31 21 21 11 11 01 01",
        ".. .. 30 30 20 20 10 10 00 00"}},
      {"source width negative",
       4,
       3,
       {0, 0, 4, 3},
       {3, 0, -4, 3},
       3,
       {"32 22 12 02", "31 21 11 01", "30 20 10 00"}},
      {"source height negative",
       4,
       6,
       {0, 0, 4, 4},
       {0, 6, 4, -4},
       6,
       {"01 11 21 31", "02 12 22 32", "03 13 23 33", "04 14 24 34"}},
      {"both widths negative",
       4,
       3,
       {8, 0, -4, 3},
       {3, 0, -4, 3},
       3,
       {".. .. .. .. .. 02 12 22 32", ".. .. .. .. .. 01 11 21 31", ".. .. .. .. .. 00 10 20 30"}},
      // The mirror image of "source reaching left of the picture" over the same six columns.
      {"mirrored, source reaching left",
       4,
       3,
       {5, 0, -6, 3},
       {-2, 0, 6, 3},
       3,
       {"32 22 12 02", "31 21 11 01", "30 20 10 00"}},
      {"source misses the picture", 4, 3, {0, 0, 4, 3}, {4, 0, 4, 3}, 0, {}},
      {"source width 0", 4, 3, {0, 0, 4, 3}, {0, 0, 0, 3}, 0, {}},
      {"dest width 0", 4, 3, {0, 0, 0, 3}, {0, 0, 4, 3}, 3, {}},
      {"dest off the surface", 4, 3, {20, 0, 4, 3}, {0, 0, 4, 3}, 3, {}},
      // Sizes at the ends of the range: the last of 2^31 - 1 dest columns show the last column.
      {"dest nearly 2^31 wide",
       4,
       3,
       {INT32_MIN + 4, 0, INT32_MAX, 3},
       {0, 0, 4, 3},
       3,
       {"32 32 32", "31 31 31", "30 30 30"}},
      {"dest -2^31 wide",
       4,
       1,
       {9, 0, INT32_MIN, 1},
       {0, 0, 4, 1},
       1,
       {"00 00 00 00 00 00 00 00 00 00"}},
      {"source nearly 2^31 wide, left of the picture",
       4,
       3,
       {0, 0, 4, 3},
       {INT32_MIN, 0, INT32_MAX, 3},
       0,
       {}},
  };
  for (const tStretchCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tPicture picture = PlacePicture(c.m_PictureWidth, c.m_PictureHeight);
    tSurface surface = BlankSurface(10, 8);
    const tRect& d = c.m_Dest;
    const tRect& s = c.m_Source;
    EXPECT_EQ(surface.StretchDib(d.left, d.top, d.right, d.bottom, s.left, s.top, s.right, s.bottom,
                                 picture.Bits()),
              c.m_Result);
    EXPECT_EQ(Rendering(surface), c.m_Rendering);
  }
}

// A picture the stretch can't read safely draws nothing.
TEST(SurfaceStretch, UnusablePictureDrawsNothing) {
  tPicture picture = PlacePicture(4, 3);
  struct tCase {
    const char* m_Name;
    tDibBits m_Bits;
  };
  const tCase cases[] = {
      {"no pixels", {4, 3, 4, nullptr, kColors.data()}},
      {"no colours", {4, 3, 4, picture.m_Bits.data(), nullptr}},
      {"rows shorter than the width", {4, 3, 3, picture.m_Bits.data(), kColors.data()}},
      {"no width", {0, 3, 4, picture.m_Bits.data(), kColors.data()}},
      {"no height", {4, 0, 4, picture.m_Bits.data(), kColors.data()}},
      {"height negative", {4, -3, 4, picture.m_Bits.data(), kColors.data()}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tSurface surface = BlankSurface(10, 8);
    EXPECT_EQ(surface.StretchDib(0, 0, 8, 6, 0, 0, 4, 3, c.m_Bits), 0);
    EXPECT_TRUE(Rendering(surface).empty());
  }
}

// A surface whose pixel (x, y) is colour (x, y, 9), so a copied pixel tells where it came from.
tSurface PlaceSurface(int32_t width, int32_t height) {
  tSurface surface(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      surface.SetPixel(x, y, MakeColorRef(x, y, 9));
    }
  }
  return surface;
}

// A copied pixel as its source's x and y ("21"), ".." where nothing was copied; trimmed as above.
std::vector<std::string> CopiedPlaces(const tSurface& surface) {
  std::vector<std::string> lines;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    std::string line;
    for (int32_t x = 0; x < surface.Width(); ++x) {
      tColorRef color = surface.GetPixel(x, y);
      line += x > 0 ? " " : "";
      line += BlueOf(color) != 9 ? std::string("..")
                                 : std::to_string(RedOf(color)) + std::to_string(GreenOf(color));
    }
    while (line.ends_with(" ..") || line == "..") {
      line.resize(line.size() > 2 ? line.size() - 3 : 0);
    }
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

struct tCopyCase {
  const char* m_Name;
  int32_t m_SourceWidth;
  int32_t m_SourceHeight;
  tRect m_Dest;
  int32_t m_SourceX;
  int32_t m_SourceY;
  std::vector<std::string> m_Copied;
};

// Copies onto a 6 x 5 surface: only pixels inside both surfaces are copied, each from the same
// place relative to the rectangle.
TEST(SurfaceCopy, CopiesWhatLiesInsideBothSurfaces) {
  const tCopyCase cases[] = {
      {"one to one",
       6,
       5,
       {1, 1, 5, 4},
       2,
       1,
       {"", ".. 21 31 41 51", ".. 22 32 42 52", ".. 23 33 43 53"}},
      {"over the surface's left and top", 6, 5, {-2, -1, 3, 2}, 0, 0, {"21 31 41", "22 32 42"}},
      {"over the surface's right and bottom",
       6,
       5,
       {4, 3, 8, 7},
       0,
       0,
       {"", "", "", ".. .. .. .. 00 10", ".. .. .. .. 01 11"}},
      {"source left of and above the source",
       6,
       5,
       {0, 0, 4, 3},
       -2,
       -1,
       {"", ".. .. 00 10", ".. .. 01 11"}},
      {"source right of and below the source", 6, 5, {0, 0, 4, 4}, 4, 3, {"43 53", "44 54"}},
      {"source smaller than the rectangle", 2, 2, {1, 1, 6, 5}, 0, 0, {"", ".. 00 10", ".. 01 11"}},
      {"source wholly outside", 6, 5, {0, 0, 4, 4}, 6, 0, {}},
      {"empty rectangle", 6, 5, {3, 3, 3, 5}, 0, 0, {}},
      {"upside-down rectangle", 6, 5, {4, 4, 2, 2}, 0, 0, {}},
      {"rectangle as large as can be",
       6,
       5,
       {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       0,
       0,
       {}},
      {"source at the far end", 6, 5, {0, 0, INT32_MAX, INT32_MAX}, INT32_MAX, INT32_MAX, {}},
      {"source at the near end", 6, 5, {-1, -1, 2, 2}, INT32_MIN, INT32_MIN, {}},
  };
  for (const tCopyCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tSurface source = PlaceSurface(c.m_SourceWidth, c.m_SourceHeight);
    tSurface dest(6, 5);
    dest.Copy(c.m_Dest, source, c.m_SourceX, c.m_SourceY);
    EXPECT_EQ(CopiedPlaces(dest), c.m_Copied);
  }
}

// Copying within one surface reads every pixel as it was before the copy, whichever way the
// rectangles overlap.
TEST(SurfaceCopy, CopyWithinOneSurfaceReadsThePixelsAsTheyWere) {
  const tPoint shifts[] = {{1, 1}, {-1, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, -1}, {-1, 1}};
  for (tPoint shift : shifts) {
    SCOPED_TRACE(std::to_string(shift.x) + "," + std::to_string(shift.y));
    tSurface surface = PlaceSurface(6, 5);
    tSurface before = surface;
    tSurface expected = surface;
    tRect dest{1 + shift.x, 1 + shift.y, 5 + shift.x, 4 + shift.y};
    expected.Copy(dest, before, 1, 1);
    surface.Copy(dest, surface, 1, 1);
    EXPECT_EQ(CopiedPlaces(surface), CopiedPlaces(expected));
  }
}

struct tFillCase {
  const char* m_Name;
  tRect m_Rect;
  std::vector<std::string> m_Filled;  // '#' filled, '.' not
};

TEST(SurfaceFill, FillsOnlyInsideTheSurface) {
  const tFillCase cases[] = {
      {"inside", {1, 1, 3, 2}, {"....", ".##.", "...."}},
      {"over the left and top", {-5, -5, 2, 1}, {"##..", "....", "...."}},
      {"over the right and bottom", {3, 1, 9, 9}, {"....", "...#", "...#"}},
      {"all round", {-1, -1, 5, 4}, {"####", "####", "####"}},
      {"as large as can be",
       {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       {"####", "####", "####"}},
      {"outside", {4, 0, 8, 3}, {"....", "....", "...."}},
      {"empty", {1, 1, 1, 3}, {"....", "....", "...."}},
      {"upside down", {3, 2, 1, 1}, {"....", "....", "...."}},
  };
  constexpr tColorRef kInk = MakeColorRef(10, 20, 30);
  for (const tFillCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tSurface surface(4, 3);
    surface.Fill(c.m_Rect, kInk);
    std::vector<std::string> filled;
    for (int32_t y = 0; y < surface.Height(); ++y) {
      std::string line;
      for (int32_t x = 0; x < surface.Width(); ++x) {
        line += surface.GetPixel(x, y) == kInk ? '#' : '.';
      }
      filled.push_back(line);
    }
    EXPECT_EQ(filled, c.m_Filled);
  }
}

TEST(SurfacePixels, PixelsOutsideTheSurfaceReadAsBlackAndIgnoreWrites) {
  tSurface surface = BlankSurface(3, 2);
  const tPoint outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT32_MIN, INT32_MAX}};
  for (tPoint point : outside) {
    surface.SetPixel(point.x, point.y, MakeColorRef(1, 2, 3));
    EXPECT_EQ(surface.GetPixel(point.x, point.y), 0u);
  }
  surface.SetPixel(2, 1, MakeColorRef(1, 2, 3));
  EXPECT_EQ(surface.GetPixel(2, 1), MakeColorRef(1, 2, 3));
  EXPECT_EQ(surface.Pixels()[5], 0x010203u);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(surface.Pixels()[i], 0xFF00FFu);
  }
}

TEST(SurfacePng, WrittenFileReadsBackAsTheSamePixels) {
  tTempDir dir;
  tSurface surface(5, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      surface.SetPixel(x, y, MakeColorRef(x * 50, y * 100 + 1, 255 - x * 7 - y));
    }
  }
  std::string path = dir / "frame.png";
  ASSERT_TRUE(surface.WritePng(path));

  // The header: width, height, bit depth 8, colour type 2 (RGB), interlace method 0.
  std::optional<std::string> bytes = ReadFile(path);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GT(bytes->size(), 29u);
  EXPECT_EQ(bytes->substr(12, 4), "IHDR");
  EXPECT_EQ(bytes->substr(16, 8), std::string("\0\0\0\5\0\0\0\3", 8));
  EXPECT_EQ((*bytes)[24], 8);
  EXPECT_EQ((*bytes)[25], 2);
  EXPECT_EQ((*bytes)[28], 0);

  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 5u);
  EXPECT_EQ(image.height, 3u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const uint8_t* rgb = &pixels[(static_cast<size_t>(y) * 5 + x) * 3];
      EXPECT_EQ(MakeColorRef(rgb[0], rgb[1], rgb[2]), surface.GetPixel(x, y)) << x << "," << y;
    }
  }
}

TEST(SurfacePng, UnwritableFileFailsAndLeavesNothing) {
  tTempDir dir;
  std::filesystem::create_directories(dir / "folder");
  struct tCase {
    const char* m_Name;
    tSurface m_Surface;
    std::string m_Path;
  };
  const tCase cases[] = {
      {"missing folder", tSurface(4, 3), dir / "missing/frame.png"},
      {"a folder's name", tSurface(4, 3), dir / "folder"},
      {"empty surface", tSurface(0, 3), dir / "empty.png"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    EXPECT_FALSE(c.m_Surface.WritePng(c.m_Path));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

}  // namespace
