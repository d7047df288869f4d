#include "render/tInfoText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "TestSupport.h"
#include "catalogue/tPage.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/ScreenTable.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tFont.h"
#include "render/tItemList.h"
#include "render/tLogFont.h"
#include "render/tSurface.h"
#include "render/tTextDraw.h"

namespace {

constexpr tRect kListArea = tItemList::kScreenArea;
constexpr int32_t kRowHeight = 24;
// Never a colour of the background picture nor of the text: what the drawing didn't touch.
constexpr tColorRef kMarker = MakeColorRef(1, 2, 3);
constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
const std::string kPageInfo = "About the page";

tPoint InRow(int32_t row) {
  return {500, kListArea.top + row * kRowHeight + kRowHeight / 2};
}

std::string InfoOf(int32_t item) {
  return "Info of item " + std::to_string(item);
}

// The font the panel is drawn in, asked for here as the menu's design names it.
// Null when the machine has no such face.
const std::shared_ptr<tFont>& InfoFont() {
  static std::shared_ptr<tFont> s_pFont = [] {
    tLogFont request;
    request.m_Height = 15;
    request.m_Weight = kFwNormal;
    request.m_CharSet = kDefaultCharset;
    request.m_OutPrecision = kOutCharacterPrecis;
    request.m_ClipPrecision = kClipCharacterPrecis;
    request.m_FaceName = "Arial Italic";
    return tFont::Create(request);
  }();
  return s_pFont;
}

tHeadlessPlatform::tOptions OnDisc(const std::string& root) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = root;
  return options;
}

// A list of 20 items on a screen whose background colours are never grey; item 2 has no info
// text of its own.
class InfoTextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InfoFont(), nullptr);
    tBitmapFile strip;
    strip.m_Width = 20;
    strip.m_Height = 40;
    WriteFile(m_Disc / "_KD_Data/pijl_up.bmp", strip.Bytes());
    WriteFile(m_Disc / "_KD_Data/pijl_dwn.bmp", strip.Bytes());

    ASSERT_TRUE(MakePatternBackground(m_Background));
    ASSERT_TRUE(m_Palette.CreateFromDib(m_Background));
    m_List.Create(m_Platform, m_Screen, &m_Background, &m_Palette, nullptr, kListArea);

    m_Page.m_Info = kPageInfo;
    for (int32_t i = 0; i < 20; ++i) {
      auto item = std::make_unique<tPageItem>();
      item->m_Name = "Item " + std::to_string(i);
      item->m_Info = i == 2 ? "" : InfoOf(i);
      m_Page.m_Items.push_back(std::move(item));
    }
    m_List.SetPage(&m_Page);
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
  }

  // The panel as it should look: the piece of picture under it, the text in white over it.
  tSurface Expected(const std::string& text) {
    tSurface expected(g_InfoTextRect.Width(), g_InfoTextRect.Height());
    m_Background.DrawPart(expected, g_InfoTextRect, expected.Bounds());
    DrawText(expected, *InfoFont(), text, expected.Bounds(),
             kDtWordBreak | kDtNoPrefix | kDtExternalLeading, kWhite);
    return expected;
  }

  bool PanelShows(const tSurface& expected) const {
    for (int32_t y = 0; y < expected.Height(); ++y) {
      for (int32_t x = 0; x < expected.Width(); ++x) {
        if (m_Screen.GetPixel(g_InfoTextRect.left + x, g_InfoTextRect.top + y) !=
            expected.GetPixel(x, y)) {
          return false;
        }
      }
    }
    return true;
  }

  // Pixels of the rectangle of the screen that differ from the picture.
  int32_t InkIn(const tRect& rect) const {
    int32_t ink = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        ink += m_Screen.GetPixel(x, y) != m_Background.GetPixelColor(x, y);
      }
    }
    return ink;
  }

  int32_t CountColor(const tRect& rect, tColorRef color) const {
    int32_t count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        count += m_Screen.GetPixel(x, y) == color;
      }
    }
    return count;
  }

  int32_t MarkedOutsidePanel() const {
    int32_t marked = 0;
    for (int32_t y = 0; y < m_Screen.Height(); ++y) {
      for (int32_t x = 0; x < m_Screen.Width(); ++x) {
        marked += !g_InfoTextRect.Contains(x, y) && m_Screen.GetPixel(x, y) == kMarker;
      }
    }
    return marked;
  }

  void DrawPanel(tPoint pointer) {
    m_Info.Draw(m_Screen, m_List, m_Background, &m_Palette, pointer);
  }

  tTempDir m_Disc;
  tHeadlessPlatform m_Platform{OnDisc(m_Disc.Path())};
  tDib m_Background;
  tDibPalette m_Palette;
  tSurface m_Screen{800, 600};
  tItemList m_List;
  tPage m_Page;
  tInfoText m_Info;
};

TEST_F(InfoTextTest, ShowsTheSelectedOrPointedItemElseThePage) {
  struct tCase {
    const char* m_Name;
    int32_t m_Selected;
    int32_t m_Top;  // scrolled to, the list still drawn at the top
    tPoint m_Pointer;
    std::string m_PageInfo;
    // Empty: the panel shows the picture alone.
    std::string m_Text;
  };
  const tCase cases[] = {
      {"the item pointed at", -1, 0, InRow(1), kPageInfo, InfoOf(1)},
      {"the selection over the pointer", 0, 0, InRow(1), kPageInfo, InfoOf(0)},
      {"the page for a selection without text", 2, 0, InRow(1), kPageInfo, kPageInfo},
      {"the page for a pointed item without text", -1, 0, InRow(2), kPageInfo, kPageInfo},
      {"the page below the list", -1, 0, {500, 595}, kPageInfo, kPageInfo},
      {"the page outside the window", -1, 0, {-40, -300}, kPageInfo, kPageInfo},
      {"the item the glide brings under the pointer", -1, 3, InRow(0), kPageInfo, InfoOf(3)},
      {"the picture when both are empty", -1, 0, InRow(2), "", ""},
      {"the picture for a selection without text", 2, 0, InRow(1), "", ""},
      {"the item pointed at on a page without text", -1, 0, InRow(5), "", InfoOf(5)},
      {"the page for a selection the page lacks", 99, 0, InRow(1), kPageInfo, kPageInfo},
      {"the page for a negative selection", -7, 0, InRow(1), kPageInfo, kPageInfo},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_List.SetPage(&m_Page);
    m_List.ScrollTo(c.m_Top);
    m_List.m_Selected = c.m_Selected;
    m_Page.m_Info = c.m_PageInfo;
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    DrawPanel(c.m_Pointer);
    EXPECT_TRUE(PanelShows(Expected(c.m_Text)));
    EXPECT_EQ(MarkedOutsidePanel(), m_Screen.Width() * m_Screen.Height() -
                                        g_InfoTextRect.Width() * g_InfoTextRect.Height());
  }
}

TEST_F(InfoTextTest, WithoutAPageNothingIsDrawn) {
  tItemList list;
  list.Create(m_Platform, m_Screen, &m_Background, &m_Palette, nullptr, kListArea);
  m_Info.Draw(m_Screen, list, m_Background, &m_Palette, InRow(1));
  EXPECT_EQ(CountColor(m_Screen.Bounds(), kMarker), m_Screen.Width() * m_Screen.Height());
}

TEST_F(InfoTextTest, CoversThePanelWholeAndNothingElse) {
  for (tPoint pointer : {InRow(1), InRow(2)}) {
    m_Page.m_Info = pointer.y == InRow(2).y ? "" : kPageInfo;
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    DrawPanel(pointer);
    const int32_t panel = g_InfoTextRect.Width() * g_InfoTextRect.Height();
    EXPECT_EQ(MarkedOutsidePanel(), m_Screen.Width() * m_Screen.Height() - panel);
    EXPECT_EQ(CountColor(g_InfoTextRect, kMarker), 0);
  }
  EXPECT_EQ((tRect{115, 502, 420, 574}), g_InfoTextRect);
}

// A text too long for the panel breaks at blanks into lines down to the bottom edge, where the
// last line is cut; a word wider than the panel is cut at the right edge.
TEST_F(InfoTextTest, LongTextsAreBrokenAndCut) {
  m_Page.m_Items[1]->m_Info =
      "A description of the item that runs on and on for much longer than the area can hold, "
      "so that it is broken at the blanks between its words and cut off at the bottom edge, "
      "where a line shows only the top of its letters and the ones after it nothing at all.";
  DrawPanel(InRow(1));
  const tRect& panel = g_InfoTextRect;
  // Every line the panel holds has text, the one cut at the bottom edge too.
  const int32_t lineHeight = InfoFont()->Height() + InfoFont()->ExternalLeading();
  for (int32_t top = 0; top < panel.Height(); top += lineHeight) {
    EXPECT_GT(InkIn({panel.left, panel.top + top, panel.right,
                     std::min(panel.top + top + lineHeight, panel.bottom)}),
              0)
        << "line at " << top;
  }
  EXPECT_GT(panel.Height() % lineHeight, 0) << "no line is cut";
  EXPECT_GT(InkIn({panel.left, panel.bottom - 3, panel.right, panel.bottom}), 0);
  EXPECT_GT(CountColor(panel, kWhite), 0);

  m_Page.m_Items[1]->m_Info = "Ok " + std::string(80, 'W');
  m_Screen.Fill(m_Screen.Bounds(), kMarker);
  DrawPanel(InRow(1));
  // The short word stands alone on the first line, the long one below it, reaching the right
  // edge and no further.
  EXPECT_GT(
      InkIn({panel.right - 3, panel.top + lineHeight, panel.right, panel.top + 2 * lineHeight}), 0);
  EXPECT_EQ(InkIn({panel.left + 40, panel.top, panel.right, panel.top + lineHeight - 2}), 0);
  EXPECT_EQ(CountColor({panel.right, panel.top, panel.right + 10, panel.bottom}, kMarker),
            10 * panel.Height());
}

TEST_F(InfoTextTest, AnAmpersandIsDrawnAsItStands) {
  auto inkOf = [&](const std::string& text) {
    m_Page.m_Items[1]->m_Info = text;
    m_Screen.Fill(m_Screen.Bounds(), kMarker);
    DrawPanel(InRow(1));
    return InkIn(g_InfoTextRect);
  };
  const int32_t one = inkOf("&");
  EXPECT_GT(one, 0);
  EXPECT_GT(inkOf("&&"), one + one / 2);
}

// The font and the panel's surface are kept from one drawing to the next; what is shown is
// what a panel made anew would show.
TEST_F(InfoTextTest, AKeptPanelDrawsLikeAFreshOne) {
  m_Page.m_Items[1]->m_Info = std::string(400, 'W') + " a long first text";
  DrawPanel(InRow(1));
  m_Page.m_Items[1]->m_Info = "Short";
  DrawPanel(InRow(1));
  const tSurface kept = m_Screen;
  tInfoText fresh;
  fresh.Draw(m_Screen, m_List, m_Background, &m_Palette, InRow(1));
  EXPECT_TRUE(PanelShows(Expected("Short")));
  for (int32_t y = g_InfoTextRect.top; y < g_InfoTextRect.bottom; ++y) {
    for (int32_t x = g_InfoTextRect.left; x < g_InfoTextRect.right; ++x) {
      ASSERT_EQ(kept.GetPixel(x, y), m_Screen.GetPixel(x, y)) << x << "," << y;
    }
  }

  // A picture that doesn't reach the panel leaves what a fresh surface holds under the text,
  // not the earlier drawing.
  tDib small;
  ASSERT_TRUE(small.Create(16, 16));
  m_Info.Draw(m_Screen, m_List, small, &m_Palette, InRow(1));
  const tSurface keptOverSmall = m_Screen;
  tInfoText freshOverSmall;
  freshOverSmall.Draw(m_Screen, m_List, small, &m_Palette, InRow(1));
  for (int32_t y = g_InfoTextRect.top; y < g_InfoTextRect.bottom; ++y) {
    for (int32_t x = g_InfoTextRect.left; x < g_InfoTextRect.right; ++x) {
      ASSERT_EQ(keptOverSmall.GetPixel(x, y), m_Screen.GetPixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
