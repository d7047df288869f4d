#pragma once

#include <cstdint>

#include "platform/tDisplayMode.h"
#include "platform/tRect.h"

// Where the window's design lies on the real screen, and the way between the two. The menu
// knows its window by the design rect: its place on the screen as though nothing were scaled,
// 800 by 600. The real window is somewhere else and maybe larger, and the design's picture
// fills part or all of it. A point goes from the real screen to the design by the picture's
// scale, rounded down, so each real pixel belongs to exactly one design pixel; a design
// rectangle goes out to the real screen by the same scale.
class tScaling {
 public:
  // How far from the usable area's edges an automatically scaled window stays, so the desktop
  // keeps a rim around it and the window never runs under a panel's edge.
  static constexpr int32_t kAutoMargin = 16;

  // Nothing scaled.
  tScaling() = default;
  // Nothing scaled: the real window is the design rect.
  explicit tScaling(const tRect& designRect);

  // The window of a mode, for a window the menu put at designRect on a primary screen of the
  // given size, whose usable area (screen coordinates, without the desktop's panels) is given.
  static tScaling Of(const tDisplayMode& mode, const tRect& designRect, tPoint screen,
                     const tRect& usable);

  // The design rect scaled N times and centred on the screen by the design's own rule: the
  // integer half of what the screen has left over, the fraction dropped toward zero (so
  // negative on a screen too small). A rect that is not centred keeps its offset from centre.
  static tRect ScaledWindowRect(const tRect& designRect, tPoint screen, int32_t scale);
  // The largest scale, up to tDisplayMode::kLargestScale, whose window (placed as
  // ScaledWindowRect places it) lies inside the usable area kept kAutoMargin from its edges;
  // 1 when no larger one does.
  static int32_t AutoScale(const tRect& designRect, tPoint screen, const tRect& usable);
  // The picture of a full-screen window, centred on the screen: the largest whole multiple of
  // the design that fits; on a screen smaller than the design, the largest picture of the
  // design's shape that fits.
  static tRect FullScreenPicture(tPoint designSize, tPoint screen);

  // The window's place on the screen as the menu knows it.
  const tRect& DesignRect() const { return m_DesignRect; }
  // The real window on the screen.
  const tRect& WindowRect() const { return m_WindowRect; }
  // Where the design's picture lies in the real window (its client coordinates); the rest of
  // the window is black.
  const tRect& PictureRect() const { return m_Picture; }
  bool IsFullScreen() const { return m_FullScreen; }
  // Nothing scaled and nothing around the picture: the window is shown as designed.
  bool IsDesigned() const;
  // The whole number of real pixels a design pixel is wide; 1 for a picture smaller than the
  // design.
  int32_t WholeScale() const;

  // The same window after the real one was moved to realTopLeft (screen coordinates): the
  // menu's place of it follows by as many design pixels.
  tScaling MovedTo(tPoint realTopLeft) const;
  // The same window after the real one took a new size: a full-screen picture fits itself
  // to it anew; a scaled one stays where it is.
  tScaling Resized(tPoint realSize) const;

  // A point of the real window's client area as a point of the design's client area.
  tPoint ClientToDesign(tPoint real) const;
  // A point of the real screen as the menu sees the screen.
  tPoint ScreenToDesign(tPoint real) const;
  // A rectangle of the screen as the menu sees it, out on the real screen: where a window that
  // the menu places over its own shows.
  tRect ScreenRectToReal(const tRect& design) const;

 private:
  int32_t ToDesignX(int32_t realX) const;
  int32_t ToDesignY(int32_t realY) const;

  tRect m_DesignRect;
  tRect m_WindowRect;
  tRect m_Picture;
  bool m_FullScreen = false;
};
