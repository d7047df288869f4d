#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButtonState.h"

class tClickSound;
class tSurface;

// What every image button shares: its area on the screen, its state and its click sound. The
// behaviour classes change the state; the look class draws it. They all derive virtually from
// this class, so a concrete button holds exactly one of it.
class tButton {
 public:
  // A button covers (0, 0, 100, 100) until its picture gives it a size.
  static constexpr tRect kInitialArea{0, 0, 100, 100};

  tButton() = default;
  virtual ~tButton() = default;
  tButton(const tButton&) = delete;
  tButton& operator=(const tButton&) = delete;

  // The drawing slots, one for each state, into the surface handed in; a button without a look
  // draws nothing.
  virtual void DrawNormal(tSurface&) {}
  virtual void DrawPressed(tSurface&) {}
  virtual void DrawDisabled(tSurface&) {}
  virtual void DrawHighlighted(tSurface&) {}

  // Setting the state the button already has changes nothing and draws nothing.
  // Without a surface the state changes unseen; with one a change is drawn into it at once.
  void SetState(int32_t state);
  void SetState(int32_t state, tSurface& surface);
  tButtonState GetState() const { return m_State; }
  void SetArea(const tRect& area) { m_Area = area; }
  const tRect& Area() const { return m_Area; }
  void SetClickSound(tClickSound* pSound) { m_pClickSound = pSound; }
  // Draws the current state; a state that is none of the four draws nothing.
  void Draw(tSurface& surface);
  // Left and top edges are inside the area, right and bottom outside; an empty area holds no
  // point.
  bool HitTest(int32_t x, int32_t y) const { return m_Area.Contains(x, y); }
  bool HitTest(tPoint point) const { return m_Area.Contains(point); }

  tRect m_Area = kInitialArea;
  tButtonState m_State = Normal;
  // Not owned; null keeps the button silent.
  tClickSound* m_pClickSound = nullptr;

 protected:
  // Plays the click sound once from its start, when there is one.
  void PlayClick();
  // The hover rule of the push buttons: pointing at a button that is up lights it, leaving a
  // lit or held button drops it to Normal. A held button that was left comes back lit, not
  // held, so that the release there is no click.
  void TrackPushPointer(int32_t x, int32_t y, tSurface& surface);
};
