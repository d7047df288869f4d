#pragma once

#include "platform/tRect.h"

class tSurface;

// The magazine's logo: a cover disc whose printed side carries "KD" and whose other side is the
// silver of the data. It turns about its upright axis: the logo animation runs through half a
// turn and back, and the intro shows it spinning in.
class tDemoLogo {
 public:
  // Draws the logo turned by turn (0: the printed side faces the viewer; 0.5: the silver side)
  // centred in the area, over what the surface holds there, which shows around the disc and
  // through its hole. False when the logo's font is missing.
  static bool Draw(tSurface& surface, const tRect& area, double turn);
};
