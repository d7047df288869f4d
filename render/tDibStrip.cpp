#include "render/tDibStrip.h"

#include <algorithm>
#include <limits>

namespace {

// Frames far past the picture are clipped away whole; they only must not overflow on the way.
int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

tDibStrip::~tDibStrip() = default;

bool tDibStrip::LoadStrip(tPlatform& platform, const std::string& path, int32_t frameCount) {
  m_FrameCount = frameCount;
  m_DrawnFrame = -1;
  return tDib::Load(platform, path);
}

void tDibStrip::DrawFrame(tSurface& surface, int32_t n) {
  // A strip without frames has nothing to show.
  if (m_FrameCount < 1) {
    return;
  }
  int32_t frameHeight = GetHeight() / m_FrameCount;
  int64_t top = static_cast<int64_t>(n) * frameHeight;
  SetSourceRect(0, Clamped(top), GetWidth(), Clamped(top + frameHeight));
  tRect place = FrameRect();
  SetDestRect(place.left, place.top, place.right, place.bottom);
  DrawStored(surface);
}

void tDibStrip::DrawCurrentFrame(tSurface& surface) {
  // The same frame at the same place over pixels nothing else has drawn on looks the same: most
  // ticks at rest change one strip or none.
  tRect place = FrameRect();
  if (m_DrawnFrame == m_CurrentFrame && m_pDrawnBlock == Block() && m_Drawn.m_Rect == place &&
      surface.Untouched(m_Drawn)) {
    return;
  }
  DrawFrame(surface, m_CurrentFrame);
  m_DrawnFrame = m_CurrentFrame;
  m_pDrawnBlock = Block();
  m_Drawn = surface.Mark(place);
}

tRect tDibStrip::FrameRect() const {
  int32_t frameHeight = m_FrameCount < 1 ? 0 : GetHeight() / m_FrameCount;
  return {m_X, m_Y, Clamped(static_cast<int64_t>(m_X) + GetWidth()),
          Clamped(static_cast<int64_t>(m_Y) + frameHeight)};
}
