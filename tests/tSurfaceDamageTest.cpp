// What a surface knows about where it was drawn on, and where two surfaces differ: the real
// window uploads only those parts, so a rectangle too small here is a stale picture there.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/tSurface.h"

namespace {

constexpr int32_t kSize = 64;
constexpr tColorRef kInk = MakeColorRef(0x12, 0x34, 0x56);

std::vector<uint32_t> Snapshot(const tSurface& surface) {
  return {surface.Pixels(),
          surface.Pixels() + static_cast<size_t>(surface.Width()) * surface.Height()};
}

bool Covers(const std::vector<tRect>& rects, int32_t x, int32_t y) {
  for (const tRect& rect : rects) {
    if (rect.Contains(x, y)) {
      return true;
    }
  }
  return false;
}

// A patterned surface, so that copies within it change what they touch.
tSurface Patterned() {
  tSurface surface(kSize, kSize);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      surface.SetPixel(x, y,
                       MakeColorRef(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                    static_cast<uint8_t>(x ^ y)));
    }
  }
  surface.TakeDamage();
  return surface;
}

struct tDrawing {
  std::string m_Name;
  std::function<void(tSurface&)> m_Draw;
};

TEST(SurfaceDamageTest, EveryPixelADrawingChangesLiesInTheDamage) {
  std::array<uint8_t, 4 * 3> bits{};
  for (size_t i = 0; i < bits.size(); ++i) {
    bits[i] = static_cast<uint8_t>(i + 1);
  }
  std::array<tRgbQuad, 256> colors{};
  for (size_t i = 0; i < colors.size(); ++i) {
    colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
  }
  tDibBits dib{4, 3, 4, bits.data(), colors.data()};
  const std::vector<tDrawing> drawings = {
      {"one pixel", [](tSurface& s) { s.SetPixel(5, 60, kInk); }},
      {"fill over an edge",
       [](tSurface& s) {
         s.Fill({-10, 50, 20, 90}, kInk);
       }},
      {"copy from another surface",
       [](tSurface& s) {
         tSurface other(8, 8);
         other.Fill(other.Bounds(), kInk);
         s.Copy({60, 2, 70, 12}, other, 0, 0);
       }},
      {"copy within, downwards",
       [](tSurface& s) {
         s.Copy({3, 10, 40, 30}, s, 3, 2);
       }},
      {"copy within, upwards",
       [](tSurface& s) {
         s.Copy({0, 0, 64, 20}, s, 1, 30);
       }},
      {"picture 1:1", [&](tSurface& s) { s.StretchDib(30, 40, 4, 3, 0, 0, 4, 3, dib); }},
      {"picture stretched and mirrored",
       [&](tSurface& s) { s.StretchDib(50, 5, -20, 13, 0, 0, 4, 3, dib); }},
      {"scattered pixels, more than the list holds",
       [](tSurface& s) {
         for (int32_t i = 0; i < 20; ++i) {
           s.SetPixel((i * 37) % kSize, (i * 23) % kSize, kInk);
         }
       }},
      {"written through the pixels",
       [](tSurface& s) { s.Pixels()[static_cast<size_t>(kSize) * kSize - 1] = 0x123456; }},
  };
  for (const tDrawing& drawing : drawings) {
    SCOPED_TRACE(drawing.m_Name);
    tSurface surface = Patterned();
    std::vector<uint32_t> before = Snapshot(surface);
    drawing.m_Draw(surface);
    std::vector<uint32_t> after = Snapshot(surface);
    std::vector<tRect> damage = surface.TakeDamage();
    EXPECT_LE(damage.size(), 8u);
    int32_t changed = 0;
    for (int32_t y = 0; y < kSize; ++y) {
      for (int32_t x = 0; x < kSize; ++x) {
        if (before[y * kSize + x] != after[y * kSize + x]) {
          ++changed;
          ASSERT_TRUE(Covers(damage, x, y)) << x << "," << y;
        }
      }
    }
    EXPECT_GT(changed, 0);
    for (const tRect& rect : damage) {
      EXPECT_EQ(Intersect(rect, surface.Bounds()), rect);
    }
    // Taken: it starts anew.
    EXPECT_TRUE(surface.TakeDamage().empty());
  }
}

TEST(SurfaceDamageTest, IsNoLargerThanWhatWasDrawn) {
  tSurface surface(kSize, kSize);
  surface.Fill({-5, -5, 3, 2}, kInk);
  surface.Fill({40, 50, 41, 51}, kInk);
  // Inside the first: nothing new.
  surface.SetPixel(1, 1, kInk);
  // Outside the surface: nothing at all.
  surface.Fill({70, 0, 80, 10}, kInk);
  surface.SetPixel(-1, 3, kInk);
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{{0, 0, 3, 2}, {40, 50, 41, 51}}));

  // Touching rectangles join.
  surface.Fill({0, 0, 10, 5}, kInk);
  surface.Fill({0, 5, 10, 9}, kInk);
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{{0, 0, 10, 9}}));

  // A whole-surface trade damages both surfaces whole; one of another size trades nothing.
  tSurface other(kSize, kSize);
  ASSERT_TRUE(surface.TradePixels(other));
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{surface.Bounds()}));
  EXPECT_EQ(other.TakeDamage(), (std::vector<tRect>{other.Bounds()}));
  tSurface small(2, 2);
  EXPECT_FALSE(surface.TradePixels(small));
  EXPECT_TRUE(surface.TakeDamage().empty());
}

struct tChangedCase {
  std::string m_Name;
  std::vector<tPoint> m_Changed;
  tRect m_Within;
  std::vector<tRect> m_Expected;
};

TEST(SurfaceChangedRectsTest, FindsTheSmallestRectangleOfEachBand) {
  constexpr int32_t kBand = tSurface::kChangedBandRows;
  const tRect kAll{0, 0, kSize, kSize};
  const std::vector<tChangedCase> cases = {
      {"alike", {}, kAll, {}},
      {"one pixel", {{5, 3}}, kAll, {{5, 3, 6, 4}}},
      {"the last pixel", {{kSize - 1, kSize - 1}}, kAll, {{kSize - 1, kSize - 1, kSize, kSize}}},
      {"two pixels of one band", {{30, 10}, {2, 1}}, kAll, {{2, 1, 31, 11}}},
      {"far apart: a rectangle each",
       {{1, 0}, {60, kSize - 1}},
       kAll,
       {{1, 0, 2, 1}, {60, kSize - 1, 61, kSize}}},
      {"a column across bands joins",
       {{10, kBand - 1}, {10, kBand}, {10, 2 * kBand - 1}, {10, 2 * kBand}},
       kAll,
       {{10, kBand - 1, 11, 2 * kBand + 1}}},
      {"only within", {{5, 3}, {40, 40}}, {20, 20, 64, 64}, {{40, 40, 41, 41}}},
      {"nothing within", {{5, 3}}, {10, 10, 20, 20}, {}},
      {"within reaching outside", {{63, 0}}, {50, -10, 100, 5}, {{63, 0, 64, 1}}},
  };
  for (const tChangedCase& test : cases) {
    SCOPED_TRACE(test.m_Name);
    tSurface before = Patterned();
    tSurface after = before;
    for (tPoint point : test.m_Changed) {
      after.SetPixel(point.x, point.y, kInk);
    }
    EXPECT_EQ(tSurface::ChangedRects(after, before, test.m_Within), test.m_Expected);
  }
}

TEST(SurfaceChangedRectsTest, SurfacesOfDifferentSizesHaveNoCommonPixels) {
  tSurface a(kSize, kSize);
  tSurface b(kSize, kSize + 1);
  b.Fill(b.Bounds(), kInk);
  EXPECT_TRUE(tSurface::ChangedRects(a, b, a.Bounds()).empty());
  EXPECT_TRUE(tSurface::ChangedRects(tSurface(), tSurface(), {0, 0, 10, 10}).empty());
}

}  // namespace
