#include "render/tItemList.h"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BitmapFixtures.h"
#include "TestSupport.h"
#include "catalogue/tPage.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/ScreenTable.h"
#include "render/tClickSound.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tInfoText.h"
#include "render/tSurface.h"

namespace {

constexpr tRect kArea = tItemList::kScreenArea;
constexpr int32_t kRowHeight = 24;
// Never a colour of the background picture nor of any text: what the list didn't touch.
constexpr tColorRef kMarker = MakeColorRef(1, 2, 3);
// Inside the two arrows, which stand above the list.
constexpr tPoint kOnUpArrow{510, 175};
constexpr tPoint kOnDownArrow{554, 175};
// Arrow strips of 20 by 40 pixels: four frames of 20 by 10.
constexpr int32_t kArrowWidth = 20;
constexpr int32_t kArrowHeight = 40;

class tCountingSound : public tClickSound {
 public:
  void PlayFrom(uint32_t position) override {
    ++m_Plays;
    m_LastPosition = position;
  }
  int m_Plays = 0;
  uint32_t m_LastPosition = 0xFFFFFFFF;
};

// A point in the middle of a visible row, or in any pixel line of the area.
tPoint InRow(int32_t row) {
  return {500, kArea.top + row * kRowHeight + kRowHeight / 2};
}

// The shrunk rectangle a row's name is drawn in, on the screen, while the list is at rest.
tRect RowTextRect(int32_t row) {
  int32_t top = kArea.top + row * kRowHeight;
  return {kArea.left + 4, top + 2, kArea.right - 4, top + kRowHeight - 2};
}

int32_t CountColor(const tSurface& surface, const tRect& rect, tColorRef color) {
  int32_t count = 0;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      count += surface.GetPixel(x, y) == color;
    }
  }
  return count;
}

bool AllMarker(const tSurface& surface, const tRect& rect) {
  return CountColor(surface, rect, kMarker) == rect.Width() * rect.Height();
}

tHeadlessPlatform::tOptions OnDisc(const std::string& root) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = root;
  return options;
}

std::unique_ptr<tPage> MakePage(int32_t count, bool bigFont = false) {
  auto page = std::make_unique<tPage>();
  page->m_BigFont = bigFont;
  page->m_Info = "About the page";
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<tPageItem>();
    item->m_Name = "Item Ill " + std::to_string(i);
    item->m_Info = "About item " + std::to_string(i);
    page->m_Items.push_back(std::move(item));
  }
  return page;
}

// A screen with a background picture whose colours are never grey and never those of the
// list's names, the list created on it with arrow strips from a disc folder of the test's own.
class ItemListTest : public testing::Test {
 protected:
  void SetUp() override {
    tBitmapFile strip;
    strip.m_Width = kArrowWidth;
    strip.m_Height = kArrowHeight;
    WriteFile(m_Disc / "_KD_Data/pijl_up.bmp", strip.Bytes());
    WriteFile(m_Disc / "_KD_Data/pijl_dwn.bmp", strip.Bytes());

    ASSERT_TRUE(MakePatternBackground(m_Background));
    ASSERT_TRUE(m_Palette.CreateFromDib(m_Background));
    m_List.Create(m_Platform, m_Frame, &m_Background, &m_Palette, &m_Sound, kArea);
    ASSERT_TRUE(m_Platform.MessageBoxes().empty());
  }

  void Show(int32_t count, bool bigFont = false) {
    m_pPage = MakePage(count, bigFont);
    m_List.SetPage(m_pPage.get());
  }

  // Ticks until the list rests; the offsets drawn on the way, each tick checked to draw.
  std::vector<int32_t> GlideToRest() {
    std::vector<int32_t> offsets;
    for (int tick = 0; tick < 100 && m_List.m_ScrollPos != m_List.m_TopIndex * kRowHeight; ++tick) {
      m_Screen.Fill(m_Screen.Bounds(), kMarker);
      m_List.OnTimer(m_Screen);
      offsets.push_back(m_List.m_ScrollPos);
      EXPECT_FALSE(AllMarker(m_Screen, kArea)) << "tick " << tick << " drew nothing";
    }
    return offsets;
  }

  // Draws the list afresh onto a marked screen.
  void Redraw() {
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    m_List.Draw(m_Screen, tItemList::kCurrentOffset);
  }

  tColorRef BackgroundAt(int32_t x, int32_t y) const { return m_Background.GetPixelColor(x, y); }

  // Pixels of the list area that differ from the picture under them.
  int32_t InkIn(const tRect& rect) const {
    int32_t ink = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        ink += m_Screen.GetPixel(x, y) != BackgroundAt(x, y);
      }
    }
    return ink;
  }

  tTempDir m_Disc;
  tHeadlessPlatform m_Platform{OnDisc(m_Disc.Path())};
  tDib m_Background;
  tDibPalette m_Palette;
  tCountingSound m_Sound;
  tSurface m_Frame{800, 600};
  tSurface m_Screen{800, 600};
  tItemList m_List;
  std::unique_ptr<tPage> m_pPage;
};

TEST_F(ItemListTest, CreateSetsUpTheArrowsAboveTheList) {
  EXPECT_EQ(m_List.m_UpArrow.m_Area, (tRect{508, 173, 508 + kArrowWidth, 173 + kArrowHeight / 4}));
  EXPECT_EQ(m_List.m_DownArrow.m_Area,
            (tRect{552, 173, 552 + kArrowWidth, 173 + kArrowHeight / 4}));
  EXPECT_EQ(m_List.m_UpArrow.m_pClickSound, &m_Sound);
  EXPECT_EQ(m_List.m_DownArrow.m_pClickSound, &m_Sound);
  EXPECT_EQ(m_List.RowHeight(), kRowHeight);
  EXPECT_EQ(m_List.m_pPage, nullptr);
  EXPECT_EQ(m_List.m_Selected, -1);
  EXPECT_EQ(m_List.m_HoverRow, -1);
}

TEST_F(ItemListTest, MissingArrowStripsAreReportedAndTheListCarriesOn) {
  tTempDir emptyDisc;
  tHeadlessPlatform platform(OnDisc(emptyDisc.Path()));
  tItemList list;
  list.Create(platform, m_Frame, &m_Background, &m_Palette, nullptr, kArea);
  EXPECT_EQ(platform.MessageBoxes().size(), 2u);
  auto page = MakePage(3);
  list.SetPage(page.get());
  const tItemList::tPress press = list.OnPress(InRow(1), m_Screen);
  EXPECT_EQ(press.m_Item, 1);
  EXPECT_EQ(press.m_Selected, 1);
  EXPECT_EQ(list.m_Selected, 1);
}

// The offsets drawn on successive ticks: a quarter of the distance left each time, at least a
// pixel.
TEST_F(ItemListTest, GlidesAQuarterOfTheWayPerTick) {
  struct tCase {
    int32_t m_From;
    int32_t m_To;
    std::vector<int32_t> m_Offsets;
  };
  const tCase cases[] = {
      {0, 1, {6, 10, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24}},
      {1, 0, {18, 13, 9, 6, 4, 3, 2, 1, 0}},
      {0, 3, {18, 31, 41, 48, 54, 58, 61, 63, 65, 66, 67, 68, 69, 70, 71, 72}},
      {3, 1, {60, 51, 44, 39, 35, 32, 30, 28, 27, 26, 25, 24}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_From << " to " << c.m_To);
    Show(40);
    m_List.ScrollTo(c.m_From);
    GlideToRest();
    ASSERT_EQ(m_List.m_ScrollPos, c.m_From * kRowHeight);

    m_List.ScrollTo(c.m_To);
    EXPECT_EQ(GlideToRest(), c.m_Offsets);

    // At rest a tick draws nothing.
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    m_List.OnTimer(m_Screen);
    EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));
  }
}

// An offset of whole rows shows the same picture as the list resting there; between rows the
// names stand shifted by the remainder.
TEST_F(ItemListTest, OffsetsOfWholeRowsDrawTheListAtRestThere) {
  Show(40);
  m_List.ScrollTo(2);
  GlideToRest();
  Redraw();
  tSurface atRest = m_Screen;

  m_List.ScrollTo(0);
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.Draw(m_Screen, 2 * kRowHeight);
  EXPECT_EQ(CountColor(m_Screen, kArea, kMarker), 0);
  for (int32_t y = kArea.top; y < kArea.bottom; ++y) {
    for (int32_t x = kArea.left; x < kArea.right; ++x) {
      ASSERT_EQ(m_Screen.GetPixel(x, y), atRest.GetPixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(m_List.m_ScrollPos, 2 * kRowHeight);

  // Seven pixels further every name stands seven pixels higher.
  m_List.Draw(m_Screen, 2 * kRowHeight + 7);
  const tRect row3 = RowTextRect(3);
  for (int32_t y = row3.top; y < row3.bottom; ++y) {
    for (int32_t x = row3.left; x < row3.right; ++x) {
      // Solid pixels of the names don't depend on the picture below them.
      const bool solid = atRest.GetPixel(x, y) == tItemList::kItemColor;
      EXPECT_EQ(m_Screen.GetPixel(x, y - 7) == tItemList::kItemColor, solid) << x << "," << y;
    }
  }
}

TEST_F(ItemListTest, ScrollToClampsAndGreysOutArrowsThatCantScroll) {
  struct tCase {
    int32_t m_Count;
    int32_t m_Request;
    int32_t m_Top;
    int32_t m_Up;
    int32_t m_Down;
  };
  const tCase cases[] = {
      {0, 0, 0, Disabled, Disabled},       {0, 5, 0, Disabled, Disabled},
      {1, 1, 0, Disabled, Disabled},       {16, 3, 0, Disabled, Disabled},
      {16, -1, 0, Disabled, Disabled},     {17, 0, 0, Disabled, Normal},
      {17, 1, 1, Normal, Disabled},        {17, 5, 1, Normal, Disabled},
      {40, 10, 10, Normal, Normal},        {40, 23, 23, Normal, Normal},
      {40, 24, 24, Normal, Disabled},      {40, 25, 24, Normal, Disabled},
      {40, -3, 0, Disabled, Normal},       {40, INT_MIN, 0, Disabled, Normal},
      {40, INT_MAX, 24, Normal, Disabled},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_Count << " items, to " << c.m_Request);
    Show(c.m_Count);
    EXPECT_EQ(m_List.GetCount(), c.m_Count);
    m_List.ScrollTo(c.m_Request);
    EXPECT_EQ(m_List.m_TopIndex, c.m_Top);
    EXPECT_EQ(m_List.m_UpArrow.GetState(), c.m_Up);
    EXPECT_EQ(m_List.m_DownArrow.GetState(), c.m_Down);
  }
}

TEST_F(ItemListTest, KeysScrollAndLeaveTheSelection) {
  struct tCase {
    int32_t m_Start;
    uint32_t m_Key;
    int32_t m_Top;
  };
  const tCase cases[] = {
      {0, kVkDown, 1},
      {5, kVkUp, 4},
      {0, kVkUp, 0},
      {24, kVkDown, 24},
      {0, kVkNext, 16},
      {20, kVkNext, 24},
      {20, kVkPrior, 4},
      {10, kVkPrior, 0},
      {3, kVkEnd, 24},
      {7, kVkHome, 0},
      {7, kVkLeft, 7},
      {7, kVkRight, 7},
      {7, kVkEscape, 7},
      {7, kVkReturn, 7},
      {7, kVkA, 7},
      // Only the low byte names the key.
      {7, 0x100 | kVkDown, 8},
      {7, 0x1200 | kVkHome, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.m_Key << " from " << c.m_Start);
    Show(40);
    m_List.m_Selected = 3;
    m_List.ScrollTo(c.m_Start);
    m_List.OnKey(c.m_Key);
    EXPECT_EQ(m_List.m_TopIndex, c.m_Top);
    EXPECT_EQ(m_List.m_Selected, 3);
  }
}

TEST_F(ItemListTest, WheelMovesOneRowPerMessageAndDraws) {
  struct tCase {
    int32_t m_Start;
    int32_t m_Delta;
    int32_t m_Top;
  };
  const tCase cases[] = {
      {0, -120, 1},  {0, -240, 1}, {0, -360, 1}, {5, 120, 4},
      {5, 32767, 4}, {5, 0, 5},    {0, 120, 0},  {24, -120, 24},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.m_Delta << " from " << c.m_Start);
    Show(40);
    m_List.ScrollTo(c.m_Start);
    GlideToRest();
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    m_List.OnWheel(c.m_Delta, m_Screen);
    EXPECT_EQ(m_List.m_TopIndex, c.m_Top);
    // Drawn where it was: the glide follows on the ticks.
    EXPECT_EQ(CountColor(m_Screen, kArea, kMarker), 0);
    EXPECT_EQ(m_List.m_ScrollPos, c.m_Start * kRowHeight);
  }
}

TEST_F(ItemListTest, WithoutAPageNothingIsDrawn) {
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.OnKey(kVkDown);
  m_List.OnKey(kVkEnd);
  m_List.OnWheel(-120, m_Screen);
  m_List.OnTimer(m_Screen);
  m_List.Draw(m_Screen, tItemList::kCurrentOffset);
  m_List.OnMove(InRow(3), m_Screen);
  EXPECT_EQ(m_List.OnPress(InRow(0), m_Screen).m_Item, -1);
  EXPECT_EQ(m_List.m_TopIndex, 0);
  EXPECT_EQ(m_List.GetCount(), 0);
  EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));
  EXPECT_EQ(m_Sound.m_Plays, 0);
}

TEST_F(ItemListTest, SetPageStartsAtTheTopWithoutSelectionOrGlide) {
  Show(40);
  m_List.ScrollTo(20);
  GlideToRest();
  m_List.m_Selected = 22;
  m_List.OnMove(InRow(4), m_Screen);

  auto next = MakePage(30);
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.SetPage(next.get());
  EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));
  EXPECT_EQ(m_List.m_pPage, next.get());
  EXPECT_EQ(m_List.m_Selected, -1);
  EXPECT_EQ(m_List.m_TopIndex, 0);
  EXPECT_EQ(m_List.m_ScrollPos, 0);
  EXPECT_EQ(m_List.m_HoverRow, 4);
  EXPECT_EQ(m_List.m_UpArrow.GetState(), Disabled);
  EXPECT_EQ(m_List.m_DownArrow.GetState(), Normal);
  m_List.OnTimer(m_Screen);
  EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));
}

TEST_F(ItemListTest, RowAtAndItemAtFollowTheAreaAndTheTopScrolledTo) {
  struct tCase {
    tPoint m_Point;
    int32_t m_Row;
    int32_t m_Item;  // with the top at item 10 of 40
  };
  const tCase cases[] = {
      {{kArea.left, kArea.top}, 0, 10},
      {{kArea.right - 1, kArea.top + 23}, 0, 10},
      {{500, kArea.top + 24}, 1, 11},
      {{500, kArea.top + 383}, 15, 25},
      // The lowest five pixels show the top of a seventeenth row.
      {{500, 584}, 16, 26},
      {{kArea.right - 1, kArea.bottom - 1}, 16, 26},
      {{kArea.right, 300}, -1, -1},
      {{kArea.left - 1, 300}, -1, -1},
      {{500, kArea.bottom}, -1, -1},
      {{500, kArea.top - 1}, -1, -1},
      {{-100, -100}, -1, -1},
  };
  Show(40);
  m_List.ScrollTo(10);
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_Point.x << "," << c.m_Point.y);
    EXPECT_EQ(m_List.RowAt(c.m_Point), c.m_Row);
    // The list is still drawn at the top: the item is the one the glide brings there.
    EXPECT_EQ(m_List.ItemAt(c.m_Point), c.m_Item);
  }
  m_List.OnTimer(m_Screen);
  ASSERT_NE(m_List.m_ScrollPos, 10 * kRowHeight);
  EXPECT_EQ(m_List.ItemAt(InRow(0)), 10);

  // Rows below the last item hold none.
  Show(5);
  EXPECT_EQ(m_List.ItemAt(InRow(4)), 4);
  EXPECT_EQ(m_List.ItemAt(InRow(5)), -1);
}

TEST_F(ItemListTest, PressSelectsTogglesAndIgnoresRowsWithoutItems) {
  struct tCase {
    const char* m_Name;
    int32_t m_Count;
    int32_t m_Top;
    int32_t m_SelectedBefore;
    tPoint m_Point;
    int32_t m_Result;
    int32_t m_SelectedAfter;
    bool m_Drawn;  // and the click sound played
  };
  const tCase cases[] = {
      {"selects an item", 40, 0, -1, InRow(3), 3, 3, true},
      {"switches the selection", 40, 0, 3, InRow(5), 5, 5, true},
      {"drops the selection", 40, 0, 3, InRow(3), 3, -1, true},
      {"counts from the top scrolled to", 40, 10, -1, InRow(2), 12, 12, true},
      {"takes the top of row 16", 40, 0, -1, {500, 584}, 16, 16, true},
      {"takes the lowest pixel line", 40, 10, -1, {500, 588}, 26, 26, true},
      {"finds no row 16 on a short page", 16, 0, 2, {500, 586}, -1, 2, false},
      {"finds nothing below the last item", 5, 0, 2, InRow(10), -1, 2, false},
      {"finds nothing outside the list", 40, 0, 2, {700, 300}, -1, 2, false},
      {"finds nothing on the right edge", 40, 0, 2, {kArea.right, 300}, -1, 2, false},
      {"finds nothing on an empty page", 0, 0, -1, InRow(0), -1, -1, false},
      {"keeps the only item selected", 1, 0, 0, InRow(0), -1, 0, false},
      {"keeps the only item unselected", 1, 0, -1, InRow(0), -1, -1, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    Show(c.m_Count);
    m_List.ScrollTo(c.m_Top);
    m_List.m_Selected = c.m_SelectedBefore;
    m_Sound = tCountingSound();
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    const tItemList::tPress press = m_List.OnPress(c.m_Point, m_Screen);
    EXPECT_EQ(press.m_Item, c.m_Result);
    EXPECT_EQ(press.m_Selected, c.m_SelectedAfter);
    EXPECT_EQ(m_List.m_Selected, c.m_SelectedAfter);
    EXPECT_EQ(m_Sound.m_Plays, c.m_Drawn ? 1 : 0);
    if (c.m_Drawn) {
      EXPECT_EQ(m_Sound.m_LastPosition, 0u);
    }
    EXPECT_EQ(AllMarker(m_Screen, m_Screen.Bounds()), !c.m_Drawn);
    EXPECT_EQ(m_List.m_AutoScroll, 0);
  }
}

// While an arrow is held each tick moves the top a row, until the end of the list; releasing
// the pointer anywhere stops it.
TEST_F(ItemListTest, HeldArrowScrollsARowPerTickUntilTheEnd) {
  Show(40);
  // The up arrow is greyed out at the top and takes no press.
  EXPECT_EQ(m_List.OnPress(kOnUpArrow, m_Screen).m_Item, -1);
  EXPECT_EQ(m_List.m_AutoScroll, 0);
  EXPECT_EQ(m_Sound.m_Plays, 0);

  EXPECT_EQ(m_List.OnPress(kOnDownArrow, m_Screen).m_Item, -1);
  EXPECT_EQ(m_List.m_AutoScroll, 1);
  EXPECT_EQ(m_List.m_DownArrow.GetState(), Pressed);
  EXPECT_EQ(m_Sound.m_Plays, 1);
  for (int32_t tick = 1; tick <= 30; ++tick) {
    m_List.OnTimer(m_Screen);
    EXPECT_EQ(m_List.m_TopIndex, std::min(tick, 24)) << "tick " << tick;
  }
  EXPECT_EQ(m_List.m_DownArrow.GetState(), Disabled);
  EXPECT_EQ(m_List.m_UpArrow.GetState(), Normal);

  EXPECT_EQ(m_List.OnPress(kOnUpArrow, m_Screen).m_Item, -1);
  EXPECT_EQ(m_List.m_AutoScroll, -1);
  m_List.OnTimer(m_Screen);
  m_List.OnTimer(m_Screen);
  EXPECT_EQ(m_List.m_TopIndex, 22);
  // Held and still able to scroll, the arrow stands up again.
  EXPECT_EQ(m_List.m_UpArrow.GetState(), Normal);

  m_List.OnRelease({10, 10}, m_Screen);
  EXPECT_EQ(m_List.m_AutoScroll, 0);
  GlideToRest();
  EXPECT_EQ(m_List.m_TopIndex, 22);
  EXPECT_EQ(m_List.m_ScrollPos, 22 * kRowHeight);
  // The selection was never touched.
  EXPECT_EQ(m_List.m_Selected, -1);
}

TEST_F(ItemListTest, ReleaseOverAnArrowLightsItAndLeavesTheSelection) {
  Show(40);
  m_List.m_Selected = 4;
  m_List.OnPress(kOnDownArrow, m_Screen);
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.OnRelease(kOnDownArrow, m_Screen);
  EXPECT_EQ(m_List.m_DownArrow.GetState(), Highlighted);
  EXPECT_EQ(m_List.m_AutoScroll, 0);
  EXPECT_EQ(m_List.m_Selected, 4);
  // Only the arrow was drawn.
  EXPECT_FALSE(AllMarker(m_Screen, m_List.m_DownArrow.m_Area));
  EXPECT_TRUE(AllMarker(m_Screen, kArea));
}

TEST_F(ItemListTest, MoveRedrawsOnlyWhenTheRowUnderThePointerChanges) {
  Show(40);
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.OnMove(InRow(2), m_Screen);
  EXPECT_EQ(m_List.m_HoverRow, 2);
  EXPECT_EQ(CountColor(m_Screen, kArea, kMarker), 0);

  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.OnMove({InRow(2).x + 30, InRow(2).y + 3}, m_Screen);
  EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));

  m_List.OnMove(kOnDownArrow, m_Screen);
  EXPECT_EQ(m_List.m_HoverRow, -1);
  EXPECT_EQ(m_List.m_DownArrow.GetState(), Highlighted);
  EXPECT_EQ(CountColor(m_Screen, kArea, kMarker), 0);
}

// The colour of a name: the hover colour only while the list rests on a row boundary, the
// selected colour always.
TEST_F(ItemListTest, RowColoursFollowHoverRestAndSelection) {
  struct tCase {
    const char* m_Name;
    int32_t m_HoverRow;
    int32_t m_Selected;
    bool m_MidGlide;
    // Rows (at rest) and the one colour of the three whose solid pixels they show.
    std::vector<std::pair<int32_t, tColorRef>> m_Rows;
    bool m_HoverShown;
    bool m_SelectedShown;
  };
  const tColorRef item = tItemList::kItemColor;
  const tColorRef hover = tItemList::kHoverColor;
  const tColorRef selected = tItemList::kSelectedColor;
  const tCase cases[] = {
      {"hover at rest", 2, -1, false, {{2, hover}, {1, item}, {3, item}}, true, false},
      {"selection under the pointer", 2, 2, false, {{2, selected}, {3, item}}, false, true},
      {"hover and selection apart", 2, 5, false, {{2, hover}, {5, selected}}, true, true},
      {"hover during a glide", 2, -1, true, {}, false, false},
      {"selection during a glide", 2, 3, true, {}, false, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    Show(40);
    m_List.OnMove(InRow(c.m_HoverRow), m_Screen);
    m_List.m_Selected = c.m_Selected;
    if (c.m_MidGlide) {
      m_List.ScrollTo(1);
      m_List.OnTimer(m_Screen);
      ASSERT_EQ(m_List.m_ScrollPos, 6);
    }
    Redraw();
    for (const auto& [row, color] : c.m_Rows) {
      SCOPED_TRACE(testing::Message() << "row " << row);
      const tRect rect = RowTextRect(row);
      for (tColorRef other : {item, hover, selected}) {
        EXPECT_EQ(CountColor(m_Screen, rect, other) > 0, other == color) << std::hex << other;
      }
    }
    EXPECT_GT(CountColor(m_Screen, kArea, item), 0);
    EXPECT_EQ(CountColor(m_Screen, kArea, hover) > 0, c.m_HoverShown);
    EXPECT_EQ(CountColor(m_Screen, kArea, selected) > 0, c.m_SelectedShown);
  }

  // Once the glide has come to rest the row under the pointer lights again.
  GlideToRest();
  m_List.m_Selected = -1;
  Redraw();
  EXPECT_GT(CountColor(m_Screen, RowTextRect(2), hover), 0);
}

// The list is the picture under it with the names drawn in, each within its row less a margin
// of 4 pixels left and right and 2 above and below; nothing outside the area is touched but the
// arrows.
TEST_F(ItemListTest, NamesStayInsideTheirRowsOverThePictureUnderTheList) {
  for (bool bigFont : {false, true}) {
    SCOPED_TRACE(bigFont ? "large font" : "small font");
    m_pPage = MakePage(20, bigFont);
    for (auto& item : m_pPage->m_Items) {
      item->m_Name = "WWW MMM a name long enough to need a second line and a third one too";
    }
    m_List.SetPage(m_pPage.get());
    Redraw();

    std::vector<bool> inText(static_cast<size_t>(kArea.Height()), false);
    for (int32_t row = 0; row < 17; ++row) {
      const tRect rect = RowTextRect(row);
      EXPECT_GT(InkIn(rect), 0) << "row " << row;
      for (int32_t y = rect.top; y < std::min(rect.bottom, kArea.bottom); ++y) {
        inText[static_cast<size_t>(y - kArea.top)] = true;
      }
    }
    for (int32_t y = kArea.top; y < kArea.bottom; ++y) {
      const tRect line = inText[static_cast<size_t>(y - kArea.top)]
                             ? tRect{kArea.left, y, kArea.left + 4, y + 1}
                             : tRect{kArea.left, y, kArea.right, y + 1};
      EXPECT_EQ(InkIn(line), 0) << "line " << y;
      EXPECT_EQ(InkIn({kArea.right - 4, y, kArea.right, y + 1}), 0) << "line " << y;
    }
    // Outside the list only the arrows were drawn.
    m_Screen.Fill(kArea, kMarker);
    m_Screen.Fill(m_List.m_UpArrow.m_Area, kMarker);
    m_Screen.Fill(m_List.m_DownArrow.m_Area, kMarker);
    EXPECT_TRUE(AllMarker(m_Screen, m_Screen.Bounds()));
  }
}

// Small names break into lines from the row's top; large names stand on one line in the
// middle of the row.
TEST_F(ItemListTest, FontSizesAndLayoutOfTheNames) {
  auto inkRows = [&](const tRect& rect) {
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      if (InkIn({rect.left, y, rect.right, y + 1}) > 0) {
        first = first < 0 ? y : first;
        last = y;
      }
    }
    return std::pair{first - rect.top, last - rect.top};
  };
  const tRect rect = RowTextRect(0);

  m_pPage = MakePage(1, false);
  m_pPage->m_Items[0]->m_Name = "Ill";
  m_List.SetPage(m_pPage.get());
  Redraw();
  auto [smallTop, smallBottom] = inkRows(rect);
  const int32_t smallWidth = InkIn(rect);

  m_pPage = MakePage(1, true);
  m_pPage->m_Items[0]->m_Name = "Ill";
  m_List.SetPage(m_pPage.get());
  Redraw();
  auto [largeTop, largeBottom] = inkRows(rect);
  EXPECT_GT(InkIn(rect), smallWidth);
  // A capital of the small font stands near the top; one of the large font in the middle.
  EXPECT_LE(smallTop, 3);
  EXPECT_GE(largeTop, 3);
  EXPECT_LE(std::abs(largeTop - (rect.Height() - 1 - largeBottom)), 3);
  EXPECT_GT(largeBottom - largeTop, smallBottom - smallTop);

  // Large names never break: a second word beyond the row's width is cut, not moved down.
  m_pPage->m_Items[0]->m_Name = "Ill " + std::string(60, 'W');
  m_List.SetPage(m_pPage.get());
  Redraw();
  EXPECT_EQ(inkRows(rect), (std::pair{largeTop, largeBottom}));

  // Small names do, into the lines below the first.
  m_pPage = MakePage(1, false);
  m_pPage->m_Items[0]->m_Name = "Ill " + std::string(60, 'W');
  m_List.SetPage(m_pPage.get());
  Redraw();
  EXPECT_GT(inkRows(rect).second, smallBottom + 3);
}

TEST_F(ItemListTest, AnAmpersandIsDrawnAsItStands) {
  m_pPage = MakePage(2);
  m_pPage->m_Items[0]->m_Name = "&";
  m_pPage->m_Items[1]->m_Name = "&&";
  m_List.SetPage(m_pPage.get());
  Redraw();
  const int32_t one = InkIn(RowTextRect(0));
  EXPECT_GT(one, 0);
  EXPECT_GT(InkIn(RowTextRect(1)), one + one / 2);
}

// An area too low for rows of a pixel shows no rows and finds none, without failing.
TEST_F(ItemListTest, AnAreaTooLowForRowsHasNone) {
  tItemList list;
  list.Create(m_Platform, m_Frame, &m_Background, &m_Palette, &m_Sound, {432, 200, 645, 210});
  auto page = MakePage(40);
  list.SetPage(page.get());
  list.ScrollTo(5);
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  list.OnTimer(m_Screen);
  list.Draw(m_Screen, tItemList::kCurrentOffset);
  list.OnMove({500, 205}, m_Screen);
  EXPECT_EQ(list.RowAt({500, 205}), -1);
  EXPECT_EQ(list.OnPress({500, 205}, m_Screen).m_Item, -1);
  EXPECT_EQ(m_Screen.GetPixel(500, 205), BackgroundAt(500, 205));
}

std::filesystem::path GoldenPath(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

// The list and the info text as the menu shows them, pinned pixel by pixel: hover and selected
// colours, a broken and cut name, an ampersand, the italic info text. Setting KD_UPDATE_GOLDEN
// writes the picture anew instead of comparing.
TEST_F(ItemListTest, ListAndInfoTextMatchTheirGoldenPicture) {
  m_pPage = MakePage(18);
  m_pPage->m_Items[1]->m_Name = "Tools & Utilities";
  m_pPage->m_Items[3]->m_Name =
      "A name far too long for a single row of the list, broken at blanks and cut";
  m_pPage->m_Items[4]->m_Info =
      "Caf\xE9 & more: a description of the selected item that runs on for longer than the "
      "area holds, broken at blanks and cut off at the bottom edge of the area, where the last "
      "line shows only the top of its letters.";
  m_List.SetPage(m_pPage.get());
  m_List.OnMove(InRow(2), m_Screen);
  m_List.m_Selected = 4;
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  m_List.Draw(m_Screen, tItemList::kCurrentOffset);
  tInfoText info;
  info.Draw(m_Screen, m_List, m_Background, &m_Palette, InRow(2));

  const tRect crop{g_InfoTextRect.left, kArea.top, kArea.right, kArea.bottom};
  tSurface picture(crop.Width(), crop.Height());
  picture.Copy(picture.Bounds(), m_Screen, crop.left, crop.top);

  const std::filesystem::path golden = GoldenPath("itemlist.png");
  const char* update = std::getenv("KD_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    ASSERT_TRUE(picture.WritePng(golden.string()));
    GTEST_SKIP() << "Wrote " << golden << ": look at it, and keep it when it is right.";
  }
  // A missing picture is a failure: a test that only writes its own expectation checks nothing.
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing; KD_UPDATE_GOLDEN=1 writes it, to be looked at and kept.";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, golden.c_str()), 0) << golden;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  ASSERT_EQ(static_cast<int32_t>(image.width), crop.Width());
  ASSERT_EQ(static_cast<int32_t>(image.height), crop.Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < crop.Height(); ++y) {
    for (int32_t x = 0; x < crop.Width(); ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * crop.Width() + x) * 3];
      differing += picture.GetPixel(x, y) != MakeColorRef(p[0], p[1], p[2]);
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
