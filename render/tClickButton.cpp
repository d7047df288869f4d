#include "render/tClickButton.h"

void tClickButton::OnPress(int32_t x, int32_t y, tSurface& surface) {
  if (!HitTest(x, y) || m_State == Disabled) {
    return;
  }
  SetState(Pressed, surface);
  PlayClick();
}

bool tClickButton::OnRelease(int32_t x, int32_t y, tSurface& surface) {
  if (m_State == Disabled || !HitTest(x, y)) {
    return false;
  }
  // A button that was left and pointed at again is Highlighted, not Pressed: no click.
  const tButtonState before = m_State;
  SetState(Highlighted, surface);
  return before == Pressed;
}

void tClickButton::OnMove(int32_t x, int32_t y, tSurface& surface) {
  if (m_State == Disabled) {
    return;
  }
  TrackPushPointer(x, y, surface);
}
