#pragma once

#include "platform/tRect.h"
#include "render/tSurface.h"

// The playback window of a video as its owner draws it: over its client area, after everything
// else it draws, so the owner's own drawing never paints over a playing video.
struct tVideoWindow {
  bool m_Visible = false;
  // Where the picture is shown: in the owner's client coordinates, or in screen coordinates
  // when m_OnScreen is set (a video played full screen or doubled).
  tRect m_Area;
  bool m_OnScreen = false;
  // The picture shown now; null while there is none.
  const tSurface* m_pFrame = nullptr;
};

// Draws the window's picture stretched over its area (nearest pixel), clipped to the target.
// origin is where the target's top left corner lies in the coordinates of the window's area
// (the client area's place on the screen, for a window on the screen). Nothing is drawn for a
// hidden window, or one without a picture.
void DrawVideoWindow(const tVideoWindow& window, tSurface& target, tPoint origin = {});
