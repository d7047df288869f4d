// The pointing hand of the two web links: its hot spot and its outline.

#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "resources/HandCursor.h"

namespace {

bool IsOpaque(int32_t x, int32_t y) {
  return HandCursorPixel(x, y) != tCursorPixel::Clear;
}

// Every pixel 4-connected to the start whose kind the test accepts.
template <typename tAccept>
std::vector<bool> Flood(std::vector<tPoint> starts, tAccept accept) {
  std::vector<bool> reached(kHandCursorSize * kHandCursorSize, false);
  std::deque<tPoint> next(starts.begin(), starts.end());
  while (!next.empty()) {
    tPoint p = next.front();
    next.pop_front();
    size_t index = static_cast<size_t>(p.y * kHandCursorSize + p.x);
    if (p.x < 0 || p.y < 0 || p.x >= kHandCursorSize || p.y >= kHandCursorSize || reached[index] ||
        !accept(HandCursorPixel(p.x, p.y))) {
      continue;
    }
    reached[index] = true;
    next.insert(next.end(), {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}});
  }
  return reached;
}

TEST(HandCursorTest, TheHotSpotIsTheTipOfTheFinger) {
  tPoint hot = kHandCursorHotSpot;
  ASSERT_TRUE(tRect({0, 0, kHandCursorSize, kHandCursorSize}).Contains(hot));
  EXPECT_EQ(HandCursorPixel(hot.x, hot.y), tCursorPixel::Outline);
  EXPECT_EQ(HandCursorPixel(hot.x, hot.y + 1), tCursorPixel::Fill);
  // Nothing of the hand stands above the tip or beside it on its row, left or right.
  for (int32_t y = 0; y <= hot.y; ++y) {
    for (int32_t x = 0; x < kHandCursorSize; ++x) {
      EXPECT_TRUE((y == hot.y && std::abs(x - hot.x) <= 1) || !IsOpaque(x, y)) << x << "," << y;
    }
  }
}

TEST(HandCursorTest, TheOutlineIsClosedAroundOneWhiteHand) {
  // The clear pixels reached from the picture's edge never touch the white: the black closes it.
  std::vector<tPoint> edge;
  for (int32_t i = 0; i < kHandCursorSize; ++i) {
    edge.insert(edge.end(), {{i, 0}, {i, kHandCursorSize - 1}, {0, i}, {kHandCursorSize - 1, i}});
  }
  std::vector<bool> outside = Flood(edge, [](tCursorPixel p) { return p != tCursorPixel::Fill; });
  std::vector<bool> hand = Flood({{kHandCursorHotSpot.x, kHandCursorHotSpot.y + 1}},
                                 [](tCursorPixel p) { return p == tCursorPixel::Fill; });
  int32_t white = 0;
  for (int32_t y = 0; y < kHandCursorSize; ++y) {
    for (int32_t x = 0; x < kHandCursorSize; ++x) {
      size_t index = static_cast<size_t>(y * kHandCursorSize + x);
      if (HandCursorPixel(x, y) == tCursorPixel::Fill) {
        ++white;
        EXPECT_FALSE(outside[index]) << x << "," << y;
        EXPECT_TRUE(hand[index]) << "white apart from the hand at " << x << "," << y;
      } else if (HandCursorPixel(x, y) == tCursorPixel::Outline) {
        // Black only where it bounds the white.
        EXPECT_TRUE(HandCursorPixel(x - 1, y) == tCursorPixel::Fill ||
                    HandCursorPixel(x + 1, y) == tCursorPixel::Fill ||
                    HandCursorPixel(x, y - 1) == tCursorPixel::Fill ||
                    HandCursorPixel(x, y + 1) == tCursorPixel::Fill)
            << x << "," << y;
      }
    }
  }
  // A hand, not a dot: it fills a good part of its square.
  EXPECT_GT(white, kHandCursorSize * kHandCursorSize / 5);
}

// Row by row from the top, alpha in the top byte: what the cursor of the real window is made of.
TEST(HandCursorTest, ThePixelsAreOpaqueBlackAndWhiteOnClear) {
  std::array<uint32_t, kHandCursorSize* kHandCursorSize> argb = HandCursorArgb();
  auto at = [&](int32_t x, int32_t y) {
    return argb[static_cast<size_t>(y * kHandCursorSize + x)];
  };
  EXPECT_EQ(at(kHandCursorHotSpot.x, kHandCursorHotSpot.y), 0xFF000000u);
  EXPECT_EQ(at(kHandCursorHotSpot.x, kHandCursorHotSpot.y + 1), 0xFFFFFFFFu);
  EXPECT_EQ(at(kHandCursorSize - 1, 0), 0u);
  EXPECT_EQ(at(0, kHandCursorSize - 1), 0u);
}

}  // namespace
