#include "media/tDibStrip.h"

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
  SetDestRect(m_X, m_Y, Clamped(static_cast<int64_t>(m_X) + GetWidth()),
              Clamped(static_cast<int64_t>(m_Y) + frameHeight));
  DrawStored(surface);
}

void tDibStrip::DrawCurrentFrame(tSurface& surface) {
  DrawFrame(surface, m_CurrentFrame);
}
