#include "render/tButton.h"

#include "render/tClickSound.h"

namespace {

// A click sound always starts from its first sample frame.
constexpr uint32_t kSoundStart = 0;

}  // namespace

void tButton::SetState(int32_t state, bool redraw) {
  if (state == m_State) {
    return;
  }
  m_State = static_cast<tButtonState>(state);
  if (redraw) {
    Draw();
  }
}

void tButton::Draw() {
  switch (m_State) {
    case Normal:
      DrawNormal();
      break;
    case Pressed:
      DrawPressed();
      break;
    case Disabled:
      DrawDisabled();
      break;
    case Highlighted:
      DrawHighlighted();
      break;
  }
}

void tButton::PlayClick() {
  if (m_pClickSound != nullptr) {
    m_pClickSound->PlayFrom(kSoundStart);
  }
}

void tButton::TrackPushPointer(int32_t x, int32_t y) {
  const bool hit = HitTest(x, y);
  if (m_State == Normal && hit) {
    SetState(Highlighted, true);
  } else if ((m_State == Highlighted || m_State == Pressed) && !hit) {
    SetState(Normal, true);
  }
}
