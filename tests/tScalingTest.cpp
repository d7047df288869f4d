#include "render/tScaling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr tPoint kDesignSize{800, 600};

// The design's own rule: the window centred on the screen.
tRect DesignRect(tPoint screen) {
  int32_t left = (screen.x - kDesignSize.x) / 2;
  int32_t top = (screen.y - kDesignSize.y) / 2;
  return {left, top, left + kDesignSize.x, top + kDesignSize.y};
}

tScaling ScalingOn(const tDisplayMode& mode, tPoint screen) {
  return tScaling::Of(mode, DesignRect(screen), screen, {0, 0, screen.x, screen.y});
}

std::string Text(const tRect& rect) {
  return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

std::string Text(tPoint point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

constexpr tDisplayMode kDesigned{1, false};
constexpr tDisplayMode kTwice{2, false};
constexpr tDisplayMode kThrice{3, false};
constexpr tDisplayMode kFourfold{4, false};
constexpr tDisplayMode kAuto{tDisplayMode::kAutoScale, false};
constexpr tDisplayMode kFullScreen{1, true};

TEST(ScalingTest, PlacesTheWindowAndItsPictureForEachModeAndScreen) {
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Screen;
    tRect m_Usable;
    tRect m_Window;
    tRect m_Picture;
  };
  const tCase cases[] = {
      // As designed: 800 by 600, centred.
      {kDesigned, {1024, 768}, {0, 0, 1024, 768}, {112, 84, 912, 684}, {0, 0, 800, 600}},
      {kDesigned, {800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
      {kTwice, {1920, 1200}, {0, 0, 1920, 1200}, {160, 0, 1760, 1200}, {0, 0, 1600, 1200}},
      // Too large for the screen: centred all the same, halves dropped toward zero.
      {kTwice, {1024, 768}, {0, 0, 1024, 768}, {-288, -216, 1312, 984}, {0, 0, 1600, 1200}},
      {kTwice, {1025, 769}, {0, 0, 1025, 769}, {-287, -215, 1313, 985}, {0, 0, 1600, 1200}},
      {kThrice, {3840, 2160}, {0, 0, 3840, 2160}, {720, 180, 3120, 1980}, {0, 0, 2400, 1800}},
      {kFourfold, {3840, 2400}, {0, 0, 3840, 2400}, {320, 0, 3520, 2400}, {0, 0, 3200, 2400}},
      // Automatic: the largest that stays kAutoMargin inside the usable area.
      {kAuto, {3840, 2160}, {0, 0, 3840, 2160}, {720, 180, 3120, 1980}, {0, 0, 2400, 1800}},
      {kAuto, {5000, 3000}, {0, 0, 5000, 3000}, {900, 300, 4100, 2700}, {0, 0, 3200, 2400}},
      {kAuto, {1632, 1232}, {0, 0, 1632, 1232}, {16, 16, 1616, 1216}, {0, 0, 1600, 1200}},
      {kAuto, {1631, 1232}, {0, 0, 1631, 1232}, {415, 316, 1215, 916}, {0, 0, 800, 600}},
      {kAuto, {1920, 1200}, {0, 0, 1920, 1200}, {560, 300, 1360, 900}, {0, 0, 800, 600}},
      // A panel along the bottom leaves room; one across the top that the window would run
      // under does not.
      {kAuto, {2560, 1440}, {0, 0, 2560, 1392}, {480, 120, 2080, 1320}, {0, 0, 1600, 1200}},
      {kAuto, {2560, 1440}, {0, 400, 2560, 1440}, {880, 420, 1680, 1020}, {0, 0, 800, 600}},
      // Full screen: the whole screen, the largest whole multiple in the middle.
      {kFullScreen, {1920, 1200}, {0, 0, 1920, 1200}, {0, 0, 1920, 1200}, {160, 0, 1760, 1200}},
      {kFullScreen, {2560, 1440}, {0, 0, 2560, 1392}, {0, 0, 2560, 1440}, {480, 120, 2080, 1320}},
      {kFullScreen, {3200, 1800}, {0, 0, 3200, 1800}, {0, 0, 3200, 1800}, {400, 0, 2800, 1800}},
      {kFullScreen, {1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {112, 84, 912, 684}},
      {{4, true}, {1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {112, 84, 912, 684}},
      // Smaller than the design: as large as fits, in its shape.
      {kFullScreen, {800, 480}, {0, 0, 800, 480}, {0, 0, 800, 480}, {80, 0, 720, 480}},
      {kFullScreen, {640, 700}, {0, 0, 640, 700}, {0, 0, 640, 700}, {0, 110, 640, 590}},
      // No screen to fill: the window as designed.
      {kFullScreen, {0, 0}, {0, 0, 0, 0}, {-400, -300, 400, 300}, {0, 0, 800, 600}},
  };
  for (const tCase& c : cases) {
    tScaling scaling = tScaling::Of(c.m_Mode, DesignRect(c.m_Screen), c.m_Screen, c.m_Usable);
    std::string where = "scale " + std::to_string(c.m_Mode.m_Scale) +
                        (c.m_Mode.m_FullScreen ? " full screen" : "") + " on " + Text(c.m_Screen) +
                        " usable " + Text(c.m_Usable);
    EXPECT_EQ(Text(scaling.WindowRect()), Text(c.m_Window)) << where;
    EXPECT_EQ(Text(scaling.PictureRect()), Text(c.m_Picture)) << where;
    // The menu's own idea of its window never changes.
    EXPECT_EQ(scaling.DesignRect(), DesignRect(c.m_Screen)) << where;
  }
}

TEST(ScalingTest, MapsRealPointerPositionsBackToTheDesign) {
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Screen;
    tPoint m_Real;    // in the real window
    tPoint m_Design;  // in the design's client area
  };
  const tCase cases[] = {
      {kDesigned, {1024, 768}, {0, 0}, {0, 0}},
      {kDesigned, {1024, 768}, {799, 599}, {799, 599}},
      {kDesigned, {1024, 768}, {-3, 650}, {-3, 650}},
      // Every real pixel of a block is the block's design pixel.
      {kTwice, {1920, 1200}, {0, 0}, {0, 0}},
      {kTwice, {1920, 1200}, {1, 1}, {0, 0}},
      {kTwice, {1920, 1200}, {2, 3}, {1, 1}},
      {kTwice, {1920, 1200}, {1599, 1199}, {799, 599}},
      {kTwice, {1920, 1200}, {1600, 1200}, {800, 600}},
      // Beyond the left and top edges (a held button dragged out): rounded down, not to 0.
      {kTwice, {1920, 1200}, {-1, -1}, {-1, -1}},
      {kTwice, {1920, 1200}, {-2, -3}, {-1, -2}},
      {kThrice, {3840, 2160}, {5, 8}, {1, 2}},
      {kThrice, {3840, 2160}, {2399, 1799}, {799, 599}},
      {kFourfold, {3840, 2400}, {7, 4}, {1, 1}},
      {kFourfold, {3840, 2400}, {3199, 2399}, {799, 599}},
      // Full screen: the black border lies outside the design.
      {kFullScreen, {1920, 1200}, {160, 0}, {0, 0}},
      {kFullScreen, {1920, 1200}, {161, 1}, {0, 0}},
      {kFullScreen, {1920, 1200}, {159, 0}, {-1, 0}},
      {kFullScreen, {1920, 1200}, {0, 0}, {-80, 0}},
      {kFullScreen, {1920, 1200}, {1759, 1199}, {799, 599}},
      {kFullScreen, {1920, 1200}, {1760, 5}, {800, 2}},
      {kFullScreen, {2560, 1440}, {480, 120}, {0, 0}},
      {kFullScreen, {2560, 1440}, {479, 119}, {-1, -1}},
      {kFullScreen, {3200, 1800}, {403, 5}, {1, 1}},
      // A picture smaller than the design.
      {kFullScreen, {800, 480}, {80, 0}, {0, 0}},
      {kFullScreen, {800, 480}, {81, 1}, {1, 1}},
      {kFullScreen, {800, 480}, {719, 479}, {798, 598}},
      {kFullScreen, {800, 480}, {79, 0}, {-2, 0}},
  };
  for (const tCase& c : cases) {
    tScaling scaling = ScalingOn(c.m_Mode, c.m_Screen);
    EXPECT_EQ(Text(scaling.ClientToDesign(c.m_Real)), Text(c.m_Design))
        << "scale " << c.m_Mode.m_Scale << (c.m_Mode.m_FullScreen ? " full screen" : "") << " on "
        << Text(c.m_Screen) << " at " << Text(c.m_Real);
  }
}

TEST(ScalingTest, TheScreenAsTheMenuSeesItFollowsTheWindow) {
  // The menu's window stands at (560, 300) on a 1920 by 1200 screen.
  const tPoint screen{1920, 1200};
  // The password dialog's place: (107, 168) in the window, 320 by 182.
  const tRect dialog{667, 468, 987, 650};
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Real;
    tPoint m_Design;
    tRect m_RealDialog;
  };
  const tCase cases[] = {
      {kDesigned, {560, 300}, {560, 300}, dialog},
      {kDesigned, {5, 1000}, {5, 1000}, dialog},
      {kTwice, {160, 0}, {560, 300}, {374, 336, 1014, 700}},
      {kTwice, {1759, 1199}, {1359, 899}, {374, 336, 1014, 700}},
      {kTwice, {0, 0}, {480, 300}, {374, 336, 1014, 700}},
      {kFullScreen, {160, 0}, {560, 300}, {374, 336, 1014, 700}},
      {kFullScreen, {0, 0}, {480, 300}, {374, 336, 1014, 700}},
  };
  for (const tCase& c : cases) {
    tScaling scaling = ScalingOn(c.m_Mode, screen);
    std::string where = "scale " + std::to_string(c.m_Mode.m_Scale) +
                        (c.m_Mode.m_FullScreen ? " full screen" : "") + " at " + Text(c.m_Real);
    EXPECT_EQ(Text(scaling.ScreenToDesign(c.m_Real)), Text(c.m_Design)) << where;
    EXPECT_EQ(Text(scaling.ScreenRectToReal(dialog)), Text(c.m_RealDialog)) << where;
  }
  // Full screen on a wider screen: the dialog stays over the picture, wherever that is.
  EXPECT_EQ(Text(ScalingOn(kFullScreen, {2560, 1440}).ScreenRectToReal({987, 588, 1307, 770})),
            Text(tRect{694, 456, 1334, 820}));
}

TEST(ScalingTest, EveryRealPixelLiesInsideItsDesignPixelShownOnTheScreen) {
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Screen;
  };
  const tCase cases[] = {{kDesigned, {1024, 768}},  {kTwice, {1920, 1200}},
                         {kThrice, {2560, 1440}},   {kFullScreen, {1920, 1200}},
                         {kFullScreen, {800, 480}}, {kFullScreen, {1366, 768}}};
  for (const tCase& c : cases) {
    tScaling scaling = ScalingOn(c.m_Mode, c.m_Screen);
    const tRect& window = scaling.WindowRect();
    const tRect& design = scaling.DesignRect();
    const tRect& picture = scaling.PictureRect();
    for (int32_t y = picture.top; y < picture.bottom; y += 7) {
      for (int32_t x = picture.left; x < picture.right; x += 5) {
        tPoint real{window.left + x, window.top + y};
        tPoint seen = scaling.ScreenToDesign(real);
        ASSERT_TRUE(design.Contains(seen)) << Text(real);
        tRect shown = scaling.ScreenRectToReal({seen.x, seen.y, seen.x + 1, seen.y + 1});
        ASSERT_TRUE(shown.Contains(real))
            << "scale " << c.m_Mode.m_Scale << " on " << Text(c.m_Screen) << ": " << Text(real)
            << " is design " << Text(seen) << " shown at " << Text(shown);
      }
    }
  }
}

TEST(ScalingTest, AWindowTheDesktopMovedOrResizedKeepsItsMapping) {
  tScaling twice = ScalingOn(kTwice, {1920, 1200});
  tScaling moved = twice.MovedTo({170, 7});
  EXPECT_EQ(Text(moved.WindowRect()), Text(tRect{170, 7, 1770, 1207}));
  EXPECT_EQ(Text(moved.DesignRect()), Text(tRect{565, 303, 1365, 903}));
  EXPECT_EQ(Text(moved.ScreenToDesign({172, 9})), Text(tPoint{566, 304}));

  // A full-screen window that got another size than the screen's fits its picture to it.
  tScaling full = ScalingOn(kFullScreen, {1920, 1200}).Resized({2560, 1440});
  EXPECT_EQ(Text(full.PictureRect()), Text(tRect{480, 120, 2080, 1320}));
  // A scaled window keeps its picture where it is.
  EXPECT_EQ(Text(twice.Resized({1000, 1000}).PictureRect()), Text(tRect{0, 0, 1600, 1200}));
}

TEST(ScalingTest, OnlyTheDesignedWindowIsShownAsDesigned) {
  EXPECT_TRUE(tScaling().IsDesigned());
  EXPECT_TRUE(ScalingOn(kDesigned, {1024, 768}).IsDesigned());
  // Automatic on a screen with no room for more is the designed window too.
  EXPECT_TRUE(ScalingOn(kAuto, {1024, 768}).IsDesigned());
  EXPECT_FALSE(ScalingOn(kTwice, {1920, 1200}).IsDesigned());
  // Full screen on a screen of the design's size still paints its own border.
  EXPECT_FALSE(ScalingOn(kFullScreen, {800, 600}).IsDesigned());
  EXPECT_EQ(ScalingOn(kFullScreen, {800, 480}).WholeScale(), 1);
  EXPECT_EQ(ScalingOn(kFullScreen, {3200, 1800}).WholeScale(), 3);
  EXPECT_EQ(ScalingOn(kFourfold, {1024, 768}).WholeScale(), 4);
}

}  // namespace
