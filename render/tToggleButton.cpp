#include "render/tToggleButton.h"

bool tToggleButton::OnPress(int32_t x, int32_t y, tSurface& surface) {
  if (!HitTest(x, y) || m_State == Disabled) {
    return false;
  }
  // Only a lit switch latches; a latched one comes up lit, and so does one pressed while unlit
  // (the pointer reached it without a move being seen).
  SetState(m_State == Highlighted ? Pressed : Highlighted, surface);
  PlayClick();
  return true;
}

void tToggleButton::OnMove(int32_t x, int32_t y, tSurface& surface) {
  const bool hit = HitTest(x, y);
  if (m_State == Highlighted && !hit) {
    SetState(Normal, surface);
  }
  if (m_State == Normal && hit) {
    SetState(Highlighted, surface);
  }
}
