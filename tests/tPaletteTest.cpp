// The logical palette: making one, the nearest entry to a colour and reading entries back.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "render/tPalette.h"

namespace {

tPaletteEntry Entry(uint8_t red, uint8_t green, uint8_t blue) {
  return {red, green, blue, 0};
}

bool SameEntry(const tPaletteEntry& a, const tPaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

// Entries 0 and 2 are the same colour; several colours lie as near to two entries.
const std::vector<tPaletteEntry> kEntries = {
    Entry(10, 10, 10), Entry(50, 50, 50), Entry(10, 10, 10), Entry(30, 30, 30),
    Entry(0, 0, 0),    Entry(20, 20, 20), Entry(200, 0, 0),  {0, 0, 200, kNoCollapse},
};

struct tNearestCase {
  tColorRef m_Color;
  uint32_t m_Index;
};

TEST(PaletteNearest, TakesTheNearestEntryAndTheLowestIndexOnATie) {
  const tNearestCase cases[] = {
      {MakeColorRef(20, 20, 20), 5},            // exact
      {MakeColorRef(10, 10, 10), 0},            // exact twice: 0 and 2
      {MakeColorRef(15, 15, 15), 0},            // as near to 0, 2 and 5
      {MakeColorRef(5, 5, 5), 0},               // as near to 0, 2 and 4
      {MakeColorRef(25, 25, 25), 3},            // as near to 3 and 5
      {MakeColorRef(40, 40, 40), 1},            // as near to 1 and 3
      {MakeColorRef(100, 0, 100), 1},           // by the sum of squares, not the largest difference
      {MakeColorRef(255, 255, 255), 1},         //
      {MakeColorRef(0, 0, 0), 4},               //
      {MakeColorRef(0, 0, 150), 7},             //
      {MakeColorRef(5, 0, 0) | 0x01000000, 4},  // the top byte is no part of the colour
      {MakeColorRef(3, 0, 0) | 0x02000000, 4},  //
  };
  tPalette palette;
  ASSERT_TRUE(palette.Create(kEntries));
  for (const tNearestCase& c : cases) {
    EXPECT_EQ(palette.GetNearestPaletteIndex(c.m_Color), c.m_Index) << std::hex << c.m_Color;
  }
}

TEST(PaletteNearest, NoPaletteAnswersZero) {
  tPalette palette;
  EXPECT_EQ(palette.GetNearestPaletteIndex(MakeColorRef(9, 9, 9)), 0u);
  ASSERT_TRUE(palette.Create({Entry(1, 1, 1), Entry(9, 9, 9)}));
  palette.Delete();
  EXPECT_EQ(palette.GetNearestPaletteIndex(MakeColorRef(9, 9, 9)), 0u);
}

TEST(PaletteCreate, TakesOneTo256Entries) {
  struct tCase {
    size_t m_Count;
    bool m_Made;
  };
  const tCase cases[] = {{0, false}, {1, true}, {256, true}, {257, false}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Count);
    tPalette palette;
    ASSERT_TRUE(palette.Create(kEntries));
    // A failed Create leaves no palette behind, not the one before.
    EXPECT_EQ(palette.Create(std::vector<tPaletteEntry>(c.m_Count, Entry(4, 5, 6))), c.m_Made);
    EXPECT_EQ(palette.HasHandle(), c.m_Made);
    EXPECT_EQ(palette.EntryCount(), c.m_Made ? c.m_Count : 0u);
  }
}

struct tEntriesCase {
  const char* m_Name;
  uint32_t m_Start;
  uint32_t m_Count;
  bool m_Buffer;
  uint32_t m_Result;
  uint32_t m_Copied;
};

TEST(PaletteEntries, CopiesOnlyEntriesThatExist) {
  const tEntriesCase cases[] = {
      {"all", 0, 8, true, 8, 8},
      {"some from the middle", 2, 3, true, 3, 3},
      {"past the end", 6, 5, true, 2, 2},
      {"from the end", 8, 1, true, 0, 0},
      {"from far past the end", 0xFFFFFFFF, 2, true, 0, 0},
      {"a count that would overflow", 1, 0xFFFFFFFF, true, 7, 7},
      {"count 0 asks the size", 3, 0, true, 8, 0},
      {"no buffer asks the size", 0, 5, false, 8, 0},
  };
  const tPaletteEntry kUntouched = {1, 2, 3, 4};
  tPalette palette;
  ASSERT_TRUE(palette.Create(kEntries));
  for (const tEntriesCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::vector<tPaletteEntry> out(10, kUntouched);
    EXPECT_EQ(palette.GetPaletteEntries(c.m_Start, c.m_Count, c.m_Buffer ? out.data() : nullptr),
              c.m_Result);
    for (uint32_t i = 0; i < out.size(); ++i) {
      const tPaletteEntry& expected = i < c.m_Copied ? kEntries[c.m_Start + i] : kUntouched;
      EXPECT_TRUE(SameEntry(out[i], expected)) << "entry " << i;
    }
  }
}

TEST(PaletteEntries, NoPaletteHasNoEntries) {
  tPalette palette;
  tPaletteEntry out[2] = {};
  EXPECT_EQ(palette.GetPaletteEntries(0, 2, out), 0u);
  EXPECT_EQ(palette.GetPaletteEntries(0, 0, nullptr), 0u);
}

}  // namespace
