/*
 * Turns a button's state into drawing and sound: the surface overload of SetState redraws only on
 * a real change, Draw picks the slot for the current state, and TrackPushPointer moves push
 * buttons between Normal and Highlighted as the pointer comes and goes.
 */
#include "render/tButton.h"

#include "render/tClickSound.h"

namespace {

// A click sound always starts from its first sample frame.
constexpr uint32_t kSoundStart = 0;

}  // namespace

void tButton::SetState(int32_t state) {
  m_State = static_cast<tButtonState>(state);
}

void tButton::SetState(int32_t state, tSurface& surface) {
  // Comparing first keeps repeated pointer moves from redrawing an unchanged button.
  if (state == m_State) {
    return;
  }
  SetState(state);
  Draw(surface);
}

void tButton::Draw(tSurface& surface) {
  switch (m_State) {
    case Normal:
      DrawNormal(surface);
      break;
    case Pressed:
      DrawPressed(surface);
      break;
    case Disabled:
      DrawDisabled(surface);
      break;
    case Highlighted:
      DrawHighlighted(surface);
      break;
  }
}

void tButton::PlayClick() {
  if (m_pClickSound != nullptr) {
    m_pClickSound->PlayFrom(kSoundStart);
  }
}

void tButton::TrackPushPointer(int32_t x, int32_t y, tSurface& surface) {
  const bool hit = HitTest(x, y);
  if (m_State == Normal && hit) {
    SetState(Highlighted, surface);
  } else if ((m_State == Highlighted || m_State == Pressed) && !hit) {
    // A held button that the pointer leaves drops to Normal; coming back in lights it without
    // holding it, so the release there reports no click.
    SetState(Normal, surface);
  }
}
