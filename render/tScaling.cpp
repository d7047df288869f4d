/*
 * Maps between the design and the real window. The static Of picks the window rect and the picture
 * from a display mode and the screen; an instance then maps points inward and rectangles outward.
 * Points go inward through Scale, which rounds down, and rectangles go outward through ScaleUp,
 * which rounds up, so the two directions agree pixel for pixel. MovedTo and Resized return changed
 * copies and leave the instance as it is.
 */
#include "render/tScaling.h"

#include <algorithm>

namespace {

// Division that rounds toward minus infinity; divisor above 0.
int32_t FloorDiv(int64_t value, int64_t divisor) {
  // C++ division truncates toward zero, so a negative value with a remainder takes one more step
  // down: -7 / 2 gives -3, then -4.
  int64_t quotient = value / divisor;
  if (value % divisor != 0 && value < 0) {
    --quotient;
  }
  return static_cast<int32_t>(quotient);
}

// value * numerator / denominator, rounded down; the value itself when there is nothing to
// scale by.
int32_t Scale(int32_t value, int32_t numerator, int32_t denominator) {
  if (numerator <= 0 || denominator <= 0) {
    return value;
  }
  return FloorDiv(static_cast<int64_t>(value) * numerator, denominator);
}

// value * numerator / denominator, rounded up: the first real pixel that maps back to a design
// pixel at or beyond value.
int32_t ScaleUp(int32_t value, int32_t numerator, int32_t denominator) {
  if (numerator <= 0 || denominator <= 0) {
    return value;
  }
  // Rounding up is the floor of the negated value, negated: 5 * 3 / 2 floors -15 / 2 to -8, giving
  // 8.
  return -FloorDiv(-static_cast<int64_t>(value) * numerator, denominator);
}

// Where the design's rule puts something of this size on a screen of that size.
int32_t Centred(int32_t screen, int32_t size) {
  // Integer division truncates toward zero, so an odd negative leftover rounds up: a screen 801
  // narrower than the window gives -400, not -401.
  return (screen - size) / 2;
}

tPoint SizeOf(const tRect& rect) {
  return {rect.Width(), rect.Height()};
}

bool Inside(const tRect& inner, const tRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

tScaling::tScaling(const tRect& designRect)
    : m_DesignRect(designRect),
      m_WindowRect(designRect),
      m_Picture{0, 0, designRect.Width(), designRect.Height()} {}

tScaling tScaling::Of(const tDisplayMode& mode, const tRect& designRect, tPoint screen,
                      const tRect& usable) {
  tScaling scaling(designRect);
  if (mode.m_FullScreen) {
    tRect picture = FullScreenPicture(SizeOf(designRect), screen);
    if (picture.IsEmpty()) {
      // A screen of no size has no room for a picture: the window stays as designed.
      return scaling;
    }
    scaling.m_FullScreen = true;
    scaling.m_WindowRect = {0, 0, screen.x, screen.y};
    scaling.m_Picture = picture;
    return scaling;
  }
  int32_t scale = mode.m_Scale == tDisplayMode::kAutoScale
                      ? AutoScale(designRect, screen, usable)
                      : std::clamp(mode.m_Scale, 1, tDisplayMode::kLargestScale);
  scaling.m_WindowRect = ScaledWindowRect(designRect, screen, scale);
  scaling.m_Picture = {0, 0, designRect.Width() * scale, designRect.Height() * scale};
  return scaling;
}

tRect tScaling::ScaledWindowRect(const tRect& designRect, tPoint screen, int32_t scale) {
  int32_t width = designRect.Width() * scale;
  int32_t height = designRect.Height() * scale;
  // Subtracting the design's own centred offset keeps the rect's distance from centre: on a screen
  // 1920 wide an 800-wide design centres at 560 and a 1600-wide window at 160, so a design left of
  // 600 becomes 200.
  int32_t left = designRect.left + Centred(screen.x, width) - Centred(screen.x, designRect.Width());
  int32_t top = designRect.top + Centred(screen.y, height) - Centred(screen.y, designRect.Height());
  return {left, top, left + width, top + height};
}

int32_t tScaling::AutoScale(const tRect& designRect, tPoint screen, const tRect& usable) {
  const tRect room{usable.left + kAutoMargin, usable.top + kAutoMargin, usable.right - kAutoMargin,
                   usable.bottom - kAutoMargin};
  // The largest scale is tried first and the first that fits wins; scale 1 is not tested and is
  // the answer even when it does not fit the room.
  for (int32_t scale = tDisplayMode::kLargestScale; scale > 1; --scale) {
    if (Inside(ScaledWindowRect(designRect, screen, scale), room)) {
      return scale;
    }
  }
  return 1;
}

tRect tScaling::FullScreenPicture(tPoint designSize, tPoint screen) {
  if (designSize.x <= 0 || designSize.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return {};
  }
  // A whole multiple comes first: a 1920 by 1080 screen over an 800 by 600 design gives min(2, 1)
  // = 1.
  int32_t scale = std::min(screen.x / designSize.x, screen.y / designSize.y);
  tPoint size{designSize.x * scale, designSize.y * scale};
  if (scale == 0) {
    // Smaller than the design: as large as fits, in the design's shape.
    if (static_cast<int64_t>(screen.x) * designSize.y <=
        static_cast<int64_t>(screen.y) * designSize.x) {
      // The cross products in 64 bits compare the two shapes: a 640 by 600 screen is relatively
      // narrower than 800 by 600, so its width limits the picture to 640 by 480.
      size = {screen.x, Scale(screen.x, designSize.y, designSize.x)};
    } else {
      size = {Scale(screen.y, designSize.x, designSize.y), screen.y};
    }
  }
  int32_t left = Centred(screen.x, size.x);
  int32_t top = Centred(screen.y, size.y);
  return {left, top, left + size.x, top + size.y};
}

bool tScaling::IsDesigned() const {
  return !m_FullScreen && m_WindowRect == m_DesignRect &&
         m_Picture == tRect{0, 0, m_DesignRect.Width(), m_DesignRect.Height()};
}

int32_t tScaling::WholeScale() const {
  if (m_DesignRect.Width() <= 0) {
    return 1;
  }
  // A picture smaller than the design divides to 0, which the max turns into 1.
  return std::max(m_Picture.Width() / m_DesignRect.Width(), 1);
}

tScaling tScaling::MovedTo(tPoint realTopLeft) const {
  tScaling moved = *this;
  int32_t dx = realTopLeft.x - m_WindowRect.left;
  int32_t dy = realTopLeft.y - m_WindowRect.top;
  moved.m_WindowRect = {realTopLeft.x, realTopLeft.y, realTopLeft.x + m_WindowRect.Width(),
                        realTopLeft.y + m_WindowRect.Height()};
  // A real move becomes design pixels by the picture's scale, rounded down: with a picture twice
  // as wide as the design, a 7-pixel move shifts the design rect by 3.
  int32_t designDx = Scale(dx, m_DesignRect.Width(), m_Picture.Width());
  int32_t designDy = Scale(dy, m_DesignRect.Height(), m_Picture.Height());
  moved.m_DesignRect = {m_DesignRect.left + designDx, m_DesignRect.top + designDy,
                        m_DesignRect.right + designDx, m_DesignRect.bottom + designDy};
  return moved;
}

tScaling tScaling::Resized(tPoint realSize) const {
  tScaling resized = *this;
  // Only the size changes: the window keeps its top-left corner.
  resized.m_WindowRect.right = m_WindowRect.left + realSize.x;
  resized.m_WindowRect.bottom = m_WindowRect.top + realSize.y;
  if (m_FullScreen) {
    tRect picture = FullScreenPicture(SizeOf(m_DesignRect), realSize);
    // An empty fit keeps the earlier picture, as Of keeps the designed window for a screen of no
    // size.
    if (!picture.IsEmpty()) {
      resized.m_Picture = picture;
    }
  }
  return resized;
}

int32_t tScaling::ToDesignX(int32_t realX) const {
  // The offset from the picture's corner is scaled down, so points left of or above the picture
  // give negative design coordinates.
  return Scale(realX - m_Picture.left, m_DesignRect.Width(), m_Picture.Width());
}

int32_t tScaling::ToDesignY(int32_t realY) const {
  return Scale(realY - m_Picture.top, m_DesignRect.Height(), m_Picture.Height());
}

tPoint tScaling::ClientToDesign(tPoint real) const {
  return {ToDesignX(real.x), ToDesignY(real.y)};
}

tPoint tScaling::ScreenToDesign(tPoint real) const {
  tPoint client = ClientToDesign({real.x - m_WindowRect.left, real.y - m_WindowRect.top});
  return {m_DesignRect.left + client.x, m_DesignRect.top + client.y};
}

tRect tScaling::ScreenRectToReal(const tRect& design) const {
  // Each edge goes to the first real pixel that maps back to the design pixel at the edge, so
  // the real rectangle holds exactly the real pixels that map into the design one.
  auto realX = [this](int32_t x) {
    // With a picture 3 wide over a design 2 wide, design edge 1 goes to real 2: real 1 maps back
    // to design 0 and real 2 to design 1.
    return m_WindowRect.left + m_Picture.left +
           ScaleUp(x - m_DesignRect.left, m_Picture.Width(), m_DesignRect.Width());
  };
  auto realY = [this](int32_t y) {
    return m_WindowRect.top + m_Picture.top +
           ScaleUp(y - m_DesignRect.top, m_Picture.Height(), m_DesignRect.Height());
  };
  return {realX(design.left), realY(design.top), realX(design.right), realY(design.bottom)};
}
