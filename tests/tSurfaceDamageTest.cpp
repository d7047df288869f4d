// What a surface knows about where it was drawn on: the real window uploads only those parts,
// and drawers skip what the surface still shows, so a rectangle too small here is a stale picture
// there.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "render/tSurface.h"

namespace {

// The side of every square surface here; the test indexes snapshots as y * kSize + x.
constexpr int32_t kSize = 64;
constexpr tColorRef kInk = MakeColorRef(0x12, 0x34, 0x56);

// Copies Width() * Height() pixels starting at Pixels() as one run, so two snapshots can be
// compared pixel by pixel.
std::vector<uint32_t> Snapshot(const tSurface& surface) {
  return {surface.Pixels(),
          surface.Pixels() + static_cast<size_t>(surface.Width()) * surface.Height()};
}

// An empty list covers nothing, so any changed pixel with no damage fails.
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
  // Taking the damage clears what the pattern itself damaged, so each drawing below starts from an
  // empty list.
  surface.TakeDamage();
  return surface;
}

// One drawing to check; its name goes into SCOPED_TRACE so a failure tells which drawing it was.
struct tDrawing {
  std::string m_Name;
  std::function<void(tSurface&)> m_Draw;
};

TEST(SurfaceDamageTest, EveryPixelADrawingChangesLiesInTheDamage) {
  // The picture's indices run 1 to 12, and its stride of 4 equals its width.
  std::array<uint8_t, 4 * 3> bits{};
  for (size_t i = 0; i < bits.size(); ++i) {
    bits[i] = static_cast<uint8_t>(i + 1);
  }
  std::array<tRgbQuad, 256> colors{};
  for (size_t i = 0; i < colors.size(); ++i) {
    colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
  }
  // The fields go in order: width 4, height 3, stride 4, then pixels and colour table.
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
         // The destination runs past the right edge, and the source is only 8 x 8.
         s.Copy({60, 2, 70, 12}, other, 0, 0);
       }},
      {"copy within, downwards",
       [](tSurface& s) {
         // Source and destination overlap, with the destination 8 rows lower.
         s.Copy({3, 10, 40, 30}, s, 3, 2);
       }},
      {"copy within, upwards",
       [](tSurface& s) {
         // The source starts 30 rows lower than the destination, so rows move up over the rows
         // they were read from.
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
    // At most eight rectangles, however scattered the drawing.
    EXPECT_LE(damage.size(), 8u);
    int32_t changed = 0;
    for (int32_t y = 0; y < kSize; ++y) {
      for (int32_t x = 0; x < kSize; ++x) {
        if (before[y * kSize + x] != after[y * kSize + x]) {
          ++changed;
          // ASSERT stops at the first uncovered pixel and reports its coordinates, rather than one
          // failure per pixel.
          ASSERT_TRUE(Covers(damage, x, y)) << x << "," << y;
        }
      }
    }
    // A drawing that changed nothing would pass the coverage check without testing it.
    EXPECT_GT(changed, 0);
    for (const tRect& rect : damage) {
      // Each rectangle must equal its own intersection with the bounds, so none reaches off the
      // surface.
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
  // Off the surface, so it adds no rectangle.
  surface.SetPixel(-1, 3, kInk);
  // The rectangles are expected in the order they were drawn.
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{{0, 0, 3, 2}, {40, 50, 41, 51}}));

  // Touching rectangles join.
  surface.Fill({0, 0, 10, 5}, kInk);
  // This shares the edge y = 5 with the previous fill, so the two merge into one rectangle.
  surface.Fill({0, 5, 10, 9}, kInk);
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{{0, 0, 10, 9}}));

  // A whole-surface trade damages both surfaces whole; one of another size trades nothing.
  tSurface other(kSize, kSize);
  // A trade between surfaces of equal size succeeds.
  ASSERT_TRUE(surface.TradePixels(other));
  EXPECT_EQ(surface.TakeDamage(), (std::vector<tRect>{surface.Bounds()}));
  EXPECT_EQ(other.TakeDamage(), (std::vector<tRect>{other.Bounds()}));
  tSurface small(2, 2);
  // A size mismatch refuses the trade and damages neither surface.
  EXPECT_FALSE(surface.TradePixels(small));
  EXPECT_TRUE(surface.TakeDamage().empty());
}

// A mark is taken over the rectangle (8, 8)-(24, 24) right after drawing there; then one more
// operation runs. The mark must fail whenever a pixel of its rectangle may have changed.
struct tMarkCase {
  std::string m_Name;
  std::function<void(tSurface&)> m_Then;
  // The expected answer of Untouched after m_Then has run.
  bool m_Untouched;
};

TEST(SurfaceMarkTest, AMarkHoldsUntilSomethingIsDrawnWithinIt) {
  const tRect kMarked{8, 8, 24, 24};
  const std::vector<tMarkCase> cases = {
      {"nothing", [](tSurface&) {}, true},
      {"a fill beside",
       [](tSurface& s) {
         // Starts at x = 24, where the marked rectangle ends, so it only touches the rectangle and
         // the mark holds.
         s.Fill({24, 8, 40, 24}, kInk);
       },
       true},
      {"a fill over one pixel",
       [](tSurface& s) {
         // Overlaps the marked rectangle at its last pixel, (23, 23).
         s.Fill({23, 23, 30, 30}, kInk);
       },
       false},
      {"a fill outside the surface",
       [](tSurface& s) {
         s.Fill({-20, -20, -1, -1}, kInk);
       },
       true},
      {"a pixel within", [](tSurface& s) { s.SetPixel(8, 8, kInk); }, false},
      {"a pixel beside", [](tSurface& s) { s.SetPixel(7, 8, kInk); }, true},
      {"a copy onto it",
       [](tSurface& s) {
         // The destination {0, 0, 9, 9} overlaps the marked pixel (8, 8).
         s.Copy({0, 0, 9, 9}, s, 40, 40);
       },
       false},
      {"a copy from it elsewhere",
       [](tSurface& s) {
         // Reading from the marked rectangle leaves its pixels alone.
         s.Copy({40, 40, 56, 56}, s, 8, 8);
       },
       true},
      {"writing through the pixels", [](tSurface& s) { s.Pixels()[0] = 0; }, false},
      {"trading pixels",
       [](tSurface& s) {
         tSurface other(kSize, kSize);
         s.TradePixels(other);
       },
       false},
      {"assigned another's pixels", [](tSurface& s) { s = Patterned(); }, false},
      {"many drawings elsewhere",
       [](tSurface& s) {
         for (int32_t i = 0; i < 100; ++i) {
           s.SetPixel(40, 40, kInk);
         }
       },
       false},
      {"a few drawings elsewhere",
       [](tSurface& s) {
         for (int32_t i = 0; i < 10; ++i) {
           s.SetPixel(40 + i, 40, kInk);
         }
       },
       true},
  };
  for (const tMarkCase& test : cases) {
    SCOPED_TRACE(test.m_Name);
    tSurface surface = Patterned();
    // Drawing immediately before Mark, as the cases assume.
    surface.Fill(kMarked, kInk);
    tDrawnMark mark = surface.Mark(kMarked);
    test.m_Then(surface);
    EXPECT_EQ(surface.Untouched(mark), test.m_Untouched);
  }
}

TEST(SurfaceMarkTest, AMarkHoldsOnlyOnItsOwnSurface) {
  tSurface surface = Patterned();
  tDrawnMark mark = surface.Mark({0, 0, 4, 4});
  // A copy constructed from the surface does not carry the mark over.
  tSurface copy = surface;
  tSurface other = Patterned();
  EXPECT_TRUE(surface.Untouched(mark));
  EXPECT_FALSE(copy.Untouched(mark));
  EXPECT_FALSE(other.Untouched(mark));
  // A default-constructed mark holds on no surface.
  EXPECT_FALSE(surface.Untouched(tDrawnMark{}));
  // A moved surface takes its pixels and what is known of them along.
  tSurface moved = std::move(surface);
  EXPECT_TRUE(moved.Untouched(mark));
}

}  // namespace
