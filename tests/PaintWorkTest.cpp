// The short cuts the menu takes while drawing, each against the long way it stands for: an
// unstretched picture copy against the stretch rule pixel by pixel, a frame traded to the window
// instead of copied, an info panel copied again instead of composed anew, and a tick at rest that
// draws only the five animations and the info text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/tMainFrame.h"
#include "catalogue/Catalogue.h"
#include "catalogue/tPage.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/ScreenTable.h"
#include "render/tInfoText.h"
#include "render/tItemList.h"
#include "render/tSurface.h"
#include "tests/BitmapFixtures.h"
#include "tests/ScenarioDisc.h"
#include "tests/TestSupport.h"

namespace {

constexpr uint32_t kPoison = 0x00ABCDEF;

// --- the unstretched copy ---

// A 7 by 5 picture (rows padded to 8 bytes) whose every pixel has an index of its own.
struct tSmallDib {
  static constexpr int32_t kWidth = 7;
  static constexpr int32_t kHeight = 5;
  static constexpr int32_t kStride = 8;
  std::vector<uint8_t> m_Bits = std::vector<uint8_t>(kStride * kHeight, 0xEE);
  tRgbQuad m_Colors[256];

  tSmallDib() {
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        // Stored bottom row first.
        m_Bits[static_cast<size_t>((kHeight - 1 - y) * kStride + x)] = FixturePixel(x, y);
      }
    }
    for (uint32_t i = 0; i < 256; ++i) {
      tColorRef c = FixtureColor(i);
      m_Colors[i] = {static_cast<uint8_t>(BlueOf(c)), static_cast<uint8_t>(GreenOf(c)),
                     static_cast<uint8_t>(RedOf(c)), 0};
    }
  }
  tDibBits Bits() const { return {kWidth, kHeight, kStride, m_Bits.data(), m_Colors}; }
};

struct tCopyCase {
  const char* m_Name;
  int32_t m_DestX, m_DestY, m_Width, m_Height, m_SrcX, m_SrcY;
};

// What an unstretched copy must show at (x, y) of a 12 by 9 surface: the picture's pixel that
// lands there, or the poison where none does. srcY counts from the picture's bottom row.
uint32_t ExpectedPixel(const tCopyCase& c, int32_t x, int32_t y) {
  if (x < c.m_DestX || x >= c.m_DestX + c.m_Width || y < c.m_DestY || y >= c.m_DestY + c.m_Height) {
    return kPoison;
  }
  int32_t column = c.m_SrcX + (x - c.m_DestX);
  int32_t rowFromTop = tSmallDib::kHeight - c.m_SrcY - c.m_Height + (y - c.m_DestY);
  if (column < 0 || column >= tSmallDib::kWidth || rowFromTop < 0 ||
      rowFromTop >= tSmallDib::kHeight) {
    return kPoison;
  }
  tColorRef color = FixtureColor(FixturePixel(column, rowFromTop));
  return (RedOf(color) << 16) | (GreenOf(color) << 8) | BlueOf(color);
}

TEST(PaintWorkTest, UnstretchedCopyShowsThePixelsTheStretchRulePicks) {
  const tCopyCase cases[] = {
      {"whole picture inside", 2, 1, 7, 5, 0, 0},
      {"part of the picture", 3, 2, 3, 2, 2, 1},
      {"over the left and top edges", -2, -3, 7, 5, 0, 0},
      {"over the right and bottom edges", 8, 6, 7, 5, 0, 0},
      {"source reaching left of the picture", 0, 0, 6, 5, -3, 0},
      {"source reaching past the right", 0, 0, 6, 5, 4, 0},
      {"source reaching below and above", 1, 0, 4, 9, 1, -2},
      {"source beside the picture", 0, 0, 3, 3, 9, 0},
      {"one pixel", 11, 8, 1, 1, 6, 4},
  };
  tSmallDib dib;
  for (const tCopyCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tSurface surface(12, 9);
    std::fill(surface.Pixels(), surface.Pixels() + 12 * 9, kPoison);
    int32_t result = surface.StretchDib(c.m_DestX, c.m_DestY, c.m_Width, c.m_Height, c.m_SrcX,
                                        c.m_SrcY, c.m_Width, c.m_Height, dib.Bits());
    // The same result as the stretch gives: the picture's height when the source meets it.
    bool meets = c.m_SrcX < tSmallDib::kWidth && c.m_SrcX + c.m_Width > 0 &&
                 c.m_SrcY < tSmallDib::kHeight && c.m_SrcY + c.m_Height > 0;
    EXPECT_EQ(result, meets ? tSmallDib::kHeight : 0);
    for (int32_t y = 0; y < 9; ++y) {
      for (int32_t x = 0; x < 12; ++x) {
        ASSERT_EQ(surface.Pixels()[y * 12 + x], ExpectedPixel(c, x, y))
            << "at (" << x << ", " << y << ")";
      }
    }
  }
}

// --- the frame traded to the window ---

TEST(PaintWorkTest, TradePixelsSwapsSurfacesOfOneSizeOnly) {
  tSurface a(3, 2);
  tSurface b(3, 2);
  tSurface other(2, 3);
  a.Fill(a.Bounds(), MakeColorRef(1, 2, 3));
  b.Fill(b.Bounds(), MakeColorRef(4, 5, 6));
  other.Fill(other.Bounds(), MakeColorRef(7, 8, 9));
  ASSERT_TRUE(a.TradePixels(b));
  EXPECT_EQ(a.GetPixel(2, 1), MakeColorRef(4, 5, 6));
  EXPECT_EQ(b.GetPixel(0, 0), MakeColorRef(1, 2, 3));
  // Another size: nothing changes on either side.
  EXPECT_FALSE(a.TradePixels(other));
  EXPECT_EQ(a.GetPixel(0, 0), MakeColorRef(4, 5, 6));
  EXPECT_EQ(other.GetPixel(1, 2), MakeColorRef(7, 8, 9));
}

// --- the menu on a small disc ---

// main: a page text and 20 items, the first two with texts of their own, so the list can glide;
// other: one item.
std::string GlideCatalogue() {
  std::string text = "##\npage_id = main\npage_info = The page's own words\n";
  for (int i = 0; i < 20; ++i) {
    text += "#\nitem_name = Item " + std::to_string(i) + "\n";
    if (i < 2) {
      text += "item_info = Words about item " + std::to_string(i) + "\n";
    }
  }
  return text + "##\npage_id = other\npage_info = Another page\n#\nitem_name = Only item\n";
}

class PaintWorkMenuTest : public testing::Test {
 protected:
  void SetUp() override { StartMenu(std::nullopt); }

  // Writes the disc, with a background of its own size when one is given, and starts the menu.
  void StartMenu(std::optional<tPoint> backgroundSize) {
    TearDown();
    tScenarioDisc disc;
    disc.m_Catalogue = GlideCatalogue();
    disc.m_Intro = false;
    disc.m_PageVideos = true;
    disc.Write(m_Dir / "disc");
    if (backgroundSize) {
      tBitmapFile background;
      background.m_Width = backgroundSize->x;
      background.m_Height = backgroundSize->y;
      background.m_Pixel = [](int32_t, int32_t) { return tScenarioDisc::kBackgroundIndex; };
      WriteFile(m_Dir / "disc/_kd_data/main.bmp", background.Bytes());
    }
    tHeadlessPlatform::tOptions options;
    options.m_DiscRoot = m_Dir / "disc";
    options.m_NoSoundDevice = true;
    m_pPlatform = std::make_unique<tHeadlessPlatform>(std::move(options));
    m_pFrame = std::make_unique<tMainFrame>(*m_pPlatform, "main");
    ASSERT_TRUE(m_pFrame->Create());
    m_pFrame->Window()->UpdateWindow();
  }
  void TearDown() override {
    if (m_pFrame && !m_pFrame->IsDestroyed()) {
      m_pFrame->DestroyWindow();
    }
    m_pFrame.reset();
    m_pPlatform.reset();
    FreePages();
  }

  tSurface& Client() { return m_pFrame->Window()->ClientSurface(); }
  void Tick() {
    m_pPlatform->Clock().Advance(tHeadlessPlatform::kTickMs);
    m_pFrame->OnTimer(tMainFrame::kAnimationTimer);
  }
  std::vector<uint32_t> Pixels() {
    return std::vector<uint32_t>(Client().Pixels(), Client().Pixels() + 800 * 600);
  }
  // The places a tick draws whatever changed: the five animations and the info text.
  static bool DrawnEveryTick(int32_t x, int32_t y) {
    for (const tScenarioStrip* strip :
         {&tScenarioDisc::kAnim03, &tScenarioDisc::kAnim04, &tScenarioDisc::kMatrix1,
          &tScenarioDisc::kMatrix2, &tScenarioDisc::kKdAnim}) {
      tRect area{strip->m_Position.x, strip->m_Position.y, strip->m_Position.x + strip->m_Width,
                 strip->m_Position.y + strip->m_FrameHeight};
      if (area.Contains(x, y)) {
        return true;
      }
    }
    return g_InfoTextRect.Contains(x, y);
  }

  tTempDir m_Dir;
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
  std::unique_ptr<tMainFrame> m_pFrame;
};

TEST_F(PaintWorkMenuTest, RepaintsShowTheFrameAndNothingTheWindowHeld) {
  // The frame is traded to the window: what the window held must never come back. A background
  // smaller than the window leaves the rest of the frame as it was, so there the frame must
  // still hold its own last picture, not the window's old one.
  const struct {
    const char* m_Name;
    std::optional<tPoint> m_Background;
  } cases[] = {{"background as large as the window", std::nullopt},
               {"background smaller than the window", tPoint{300, 200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    StartMenu(c.m_Background);
    for (int paint = 0; paint < 3; ++paint) {
      Tick();
      std::fill(Client().Pixels(), Client().Pixels() + 800 * 600, kPoison);
      m_pFrame->OnPaint();
      std::vector<uint32_t> shown = Pixels();
      EXPECT_EQ(std::count(shown.begin(), shown.end(), kPoison), 0) << "paint " << paint;
    }
  }
}

TEST_F(PaintWorkMenuTest, RepaintShowsWhatTheFirstPaintShowed) {
  std::vector<uint32_t> first = Pixels();
  Tick();
  Tick();
  std::fill(Client().Pixels(), Client().Pixels() + 800 * 600, kPoison);
  m_pFrame->OnPaint();
  // Only what a tick draws may differ: the logo, which the paint draws in its current frame,
  // moved, and the other animations are not part of the frame.
  std::vector<uint32_t> second = Pixels();
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      if (!DrawnEveryTick(x, y)) {
        ASSERT_EQ(second[y * 800 + x], first[y * 800 + x]) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_F(PaintWorkMenuTest, TickAtRestDrawsOnlyTheAnimationsAndTheInfoText) {
  Tick();
  std::fill(Client().Pixels(), Client().Pixels() + 800 * 600, kPoison);
  Tick();
  std::vector<uint32_t> after = Pixels();
  int32_t drawnInfo = 0;
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      bool drawn = after[y * 800 + x] != kPoison;
      if (!DrawnEveryTick(x, y)) {
        ASSERT_FALSE(drawn) << "a tick at rest drew at (" << x << ", " << y << ")";
      } else if (g_InfoTextRect.Contains(x, y) && drawn) {
        ++drawnInfo;
      }
    }
  }
  // The poison was written over everything, so the tick draws the info text whole again.
  EXPECT_EQ(drawnInfo, g_InfoTextRect.Width() * g_InfoTextRect.Height());
}

TEST_F(PaintWorkMenuTest, TickWhileGlidingDrawsTheList) {
  m_pFrame->m_ItemList.End();
  Tick();
  std::fill(Client().Pixels(), Client().Pixels() + 800 * 600, kPoison);
  Tick();
  const tRect& list = tItemList::kScreenArea;
  EXPECT_NE(Client().Pixels()[(list.top + 10) * 800 + list.left + 10], kPoison);
}

TEST_F(PaintWorkMenuTest, ListDrawnAgainFollowsEverythingItShows) {
  // The list's own surface is kept between drawings: each thing it shows, changed and changed
  // back, must change the picture and bring the first one back.
  tItemList& list = m_pFrame->m_ItemList;
  tPage& page = *list.m_pPage;
  auto draw = [&]() {
    tSurface surface(800, 600);
    list.Draw(surface);
    return std::vector<uint32_t>(surface.Pixels(), surface.Pixels() + 800 * 600);
  };
  const std::vector<uint32_t> first = draw();
  EXPECT_EQ(draw(), first);
  const struct {
    const char* m_Name;
    std::function<void()> m_Change;
    std::function<void()> m_Back;
  } changes[] = {
      {"a name in view", [&] { page.m_Items[3]->m_Name = "Item 9"; },
       [&] { page.m_Items[3]->m_Name = "Item 3"; }},
      {"the pointer's row", [&] { list.m_HoverRow = 2; },
       [&] { list.m_HoverRow = tItemList::kNoRow; }},
      {"the selection", [&] { list.m_Selected = 1; },
       [&] { list.m_Selected = tItemList::kNoItem; }},
      {"the offset", [&] { list.Draw(*std::make_unique<tSurface>(800, 600), 5); },
       [&] { list.Draw(*std::make_unique<tSurface>(800, 600), 0); }},
      {"the font", [&] { page.m_BigFont = true; }, [&] { page.m_BigFont = false; }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.m_Name);
    change.m_Change();
    EXPECT_NE(draw(), first);
    change.m_Back();
    EXPECT_EQ(draw(), first);
  }
}

TEST_F(PaintWorkMenuTest, InfoPanelKeptBetweenDrawingsFollowsItsText) {
  // Drawn with one text, another, and the first again; and with a text changed where it stands:
  // each time what a panel made afresh shows.
  tItemList& list = m_pFrame->m_ItemList;
  tPage& page = *list.m_pPage;
  auto drawFresh = [&]() {
    tInfoText fresh;
    tSurface surface(800, 600);
    fresh.Draw(surface, list, m_pFrame->m_Background, &m_pFrame->m_Palette, {-1, -1});
    return std::vector<uint32_t>(surface.Pixels(), surface.Pixels() + 800 * 600);
  };
  auto drawKept = [&]() {
    tSurface surface(800, 600);
    m_pFrame->m_InfoTextArea.DrawInfoText(surface);
    return std::vector<uint32_t>(surface.Pixels(), surface.Pixels() + 800 * 600);
  };
  const struct {
    const char* m_Name;
    int32_t m_Selected;
  } steps[] = {{"item 0", 0}, {"item 1", 1}, {"item 0 again", 0}, {"the page", -1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.m_Name);
    list.m_Selected = step.m_Selected;
    EXPECT_EQ(drawKept(), drawFresh());
  }
  list.m_Selected = 0;
  drawKept();
  // The same length, other words: the kept panel must not be shown again.
  page.m_Items[0]->m_Info = "Wards about item 0";
  EXPECT_EQ(drawKept(), drawFresh());
}

// A tick leaves alone the strips and the info panel that still show what it would draw. After
// any mix of ticks, presses, the wheel, page changes, repaints and videos, drawing them all again
// after a tick must change no pixel: a strip or panel skipped where something had drawn over it
// would.
TEST_F(PaintWorkMenuTest, WhatATickLeavesAloneIsWhatItWouldHaveDrawn) {
  std::mt19937 random(2026);
  tItemList& list = m_pFrame->m_ItemList;
  const tRect& area = tItemList::kScreenArea;
  auto anywhere = [&](const tRect& rect) {
    return tPoint{std::uniform_int_distribution<int32_t>(rect.left, rect.right - 1)(random),
                  std::uniform_int_distribution<int32_t>(rect.top, rect.bottom - 1)(random)};
  };
  const std::vector<std::pair<const char*, std::function<void()>>> actions = {
      {"tick", [&] { Tick(); }},
      {"press a row",
       [&] {
         tPoint point = anywhere(area);
         m_pFrame->OnLButtonDown(point);
         m_pFrame->OnLButtonUp(point);
       }},
      {"press anywhere",
       [&] {
         tPoint point = anywhere({0, 0, 800, 600});
         m_pFrame->OnLButtonDown(point);
         m_pFrame->OnLButtonUp(point);
       }},
      {"wheel", [&] { m_pFrame->OnMouseWheel(random() % 2 == 0 ? 120 : -120, anywhere(area)); }},
      {"another page",
       [&] {
         m_pFrame->m_Navigation.ShowPage(list.m_pPage->m_Id == "main" ? "other" : "main");
         m_pFrame->Window()->UpdateWindow();
       }},
      {"repaint", [&] { m_pFrame->OnPaint(); }},
      {"video", [&] { m_pFrame->m_VideoArea.PlayVideoWithTune("_kd_data\\clip.avi"); }},
      {"video stops", [&] { m_pFrame->m_VideoArea.StopVideo(); }},
  };
  // Mostly ticks, as at rest.
  std::discrete_distribution<size_t> pick({60, 8, 4, 6, 3, 3, 2, 2});
  for (int step = 0; step < 600; ++step) {
    const auto& [name, action] = actions[pick(random)];
    SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
    action();
    // Between a repaint and the next tick four of the animations are not drawn at all; a tick
    // draws them all.
    if (std::string(name) != "tick") {
      continue;
    }
    std::vector<uint32_t> shown = Pixels();
    // Drawn again the long way: every frame, and the panel by one that has never drawn.
    for (tDibStrip* strip : {&m_pFrame->m_Anim03, &m_pFrame->m_Anim04, &m_pFrame->m_Matrix1,
                             &m_pFrame->m_Matrix2, &m_pFrame->m_KdAnim}) {
      strip->DrawFrame(Client(), strip->m_CurrentFrame);
    }
    tPoint cursor = m_pPlatform->GetCursorPos();
    tRect window = m_pFrame->Window()->WindowRect();
    tInfoText fresh;
    fresh.Draw(Client(), list, m_pFrame->m_Background, &m_pFrame->m_Palette,
               {cursor.x - window.left, cursor.y - window.top});
    ASSERT_TRUE(Pixels() == shown);
  }
}

}  // namespace
