#include "render/tBitmapButton.h"

#include "render/tSurface.h"

void tBitmapButton::LoadStrip(tPlatform& platform, const std::string& path) {
  // A failed load has been reported by the strip; the button goes on with whatever picture
  // the strip holds now.
  m_Strip.LoadStrip(platform, path, kFrameCount);
  SetArea({0, 0, m_Strip.GetWidth(), m_Strip.GetHeight() / kFrameCount});
}

void tBitmapButton::SetPosition(int32_t x, int32_t y) {
  const int32_t width = m_Area.Width();
  const int32_t height = m_Area.Height();
  SetArea({x, y, x + width, y + height});
  m_Strip.m_X = x;
  m_Strip.m_Y = y;
}

void tBitmapButton::DrawStateFrame(tSurface& surface, int32_t frame) {
  m_Strip.DrawFrame(surface, frame);
}
