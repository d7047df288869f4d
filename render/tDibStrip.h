#pragma once

#include <cstdint>
#include <string>

#include "render/tDib.h"

// A picture of equally tall frames stacked from the top; one frame is drawn at (m_X, m_Y).
class tDibStrip : public tDib {
 public:
  ~tDibStrip() override;

  bool LoadStrip(tPlatform& platform, const std::string& path, int32_t frameCount);
  void DrawFrame(tSurface& surface, int32_t n);
  // Draws the current frame, unless the surface still shows it where this strip last drew it.
  void DrawCurrentFrame(tSurface& surface);

  int32_t m_FrameCount = 1;
  int32_t m_CurrentFrame = 0;
  int32_t m_X = 0;
  int32_t m_Y = 0;

 private:
  // Where a frame lands on the surface.
  tRect FrameRect() const;

  // Where the frame m_DrawnFrame was last drawn by DrawCurrentFrame; -1 when none is.
  int32_t m_DrawnFrame = -1;
  const uint8_t* m_pDrawnBlock = nullptr;
  tDrawnMark m_Drawn;
};
