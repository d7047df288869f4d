#include "render/tPressButton.h"

bool tPressButton::OnPress(int32_t x, int32_t y) {
  if (!HitTest(x, y) || m_State == Disabled) {
    return false;
  }
  SetState(Pressed, true);
  PlayClick();
  return true;
}

void tPressButton::OnRelease(int32_t x, int32_t y) {
  if (m_State != Disabled && HitTest(x, y)) {
    SetState(Highlighted, true);
  }
}

void tPressButton::OnMove(int32_t x, int32_t y) {
  if (m_State == Disabled) {
    return;
  }
  TrackPushPointer(x, y);
}
