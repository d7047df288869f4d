#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tCrtRandom.h"
#include "render/tDibStrip.h"
#include "render/tSurface.h"

class tPlatform;

// The five animations of the main window: the turning pair, the two matrices and the magazine
// logo, stepped on every animation tick. The strips are the window's; the counters and the
// random numbers are this object's, so a new window starts them afresh.
class tAnimations {
 public:
  tAnimations(tPlatform& platform, tDibStrip& anim03, tDibStrip& anim04, tDibStrip& matrix1,
              tDibStrip& matrix2, tDibStrip& kdAnim);
  tAnimations(const tAnimations&) = delete;
  tAnimations& operator=(const tAnimations&) = delete;

  // Loads the five strips and puts each at its place.
  void Load();
  // One tick: the frames move on and every animation is drawn.
  void Animate(tSurface& surface);
  // The magazine logo's run: a frame a tick forward, or back after a run ended at the end.
  void StepMagazineLogo();
  // The magazine logo animation's frame, which is the magazine's web link.
  tRect MagazineLogoRect() const;

  // Number of animation ticks handled so far.
  int32_t m_AnimTick = 0;
  // The clock's time after which the magazine logo runs again.
  uint32_t m_NextLogoRun = 0;
  bool m_LogoRunning = false;
  int32_t m_LogoStep = +1;
  tCrtRandom m_Random;

 private:
  tPlatform& m_Platform;
  tDibStrip& m_Anim03;
  tDibStrip& m_Anim04;
  tDibStrip& m_Matrix1;
  tDibStrip& m_Matrix2;
  tDibStrip& m_KdAnim;
};
