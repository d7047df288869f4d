/*
 * Turns pointer events into the button's states: a disabled button ignores all three, and a press
 * or release changes the state only inside the button.
 */
#include "render/tPressButton.h"

bool tPressButton::OnPress(int32_t x, int32_t y, tSurface& surface) {
  if (!HitTest(x, y) || m_State == Disabled) {
    return false;
  }
  SetState(Pressed, surface);
  PlayClick();
  return true;
}

void tPressButton::OnRelease(int32_t x, int32_t y, tSurface& surface) {
  if (m_State != Disabled && HitTest(x, y)) {
    SetState(Highlighted, surface);
  }
}

void tPressButton::OnMove(int32_t x, int32_t y, tSurface& surface) {
  if (m_State == Disabled) {
    return;
  }
  TrackPushPointer(x, y, surface);
}
