// The animation timer: the list's glide, the info text and the five animations, every 25 ms.
#include "app/tCrtRandom.h"
#include "app/tMainFrame.h"

namespace {

// What the timer keeps for the whole run.
int32_t g_AnimTick = 0;
uint32_t g_NextLogoRun = 0;
bool g_LogoRunning = false;
int32_t g_LogoStep = +1;
tCrtRandom g_Random;

// Logo runs start at least 10 and less than 20 seconds apart.
constexpr uint32_t kLogoRestMs = 10000;
constexpr int32_t kLogoRestSpread = 10000;

}  // namespace

void tMainFrame::OnTimer(uint32_t id) {
  if (!m_Ready || id != kAnimationTimer) {
    return;
  }
  tSurface& surface = ClientSurface();
  if (m_ItemList.m_pPage != nullptr) {
    m_ItemList.OnTimer(surface);
  }
  DrawInfoText(surface);
  Animate(surface);
}

void tMainFrame::Animate(tSurface& surface) {
  int32_t tick = ++g_AnimTick;
  if ((tick + 3) % 8 == 0) {
    m_Anim03.m_CurrentFrame = (m_Anim03.m_CurrentFrame + 1) % m_Anim03.m_FrameCount;
    // Three frames forward of four is one back: the pair turns against each other.
    m_Anim04.m_CurrentFrame = (m_Anim04.m_CurrentFrame + 3) % m_Anim04.m_FrameCount;
  }
  if (tick % 3 == 0) {
    m_Matrix1.m_CurrentFrame = g_Random.Next() % m_Matrix1.m_FrameCount;
  }
  if (tick % 4 == 0) {
    m_Matrix2.m_CurrentFrame = g_Random.Next() % m_Matrix2.m_FrameCount;
  }
  if (static_cast<uint32_t>(m_Platform.Clock().NowMs()) > g_NextLogoRun) {
    g_LogoRunning = true;
    int32_t spread = g_Random.Next() % kLogoRestSpread;
    g_NextLogoRun = static_cast<uint32_t>(m_Platform.Clock().NowMs()) + spread + kLogoRestMs;
  }
  StepMagazineLogo();
  for (tDibStrip* strip : {&m_Anim03, &m_Anim04, &m_Matrix1, &m_Matrix2, &m_KdAnim}) {
    strip->DrawCurrentFrame(surface);
  }
}

void tMainFrame::StepMagazineLogo() {
  if (!g_LogoRunning) {
    return;
  }
  int32_t frame = m_KdAnim.m_CurrentFrame + g_LogoStep;
  if (frame < 0) {
    // At the first frame the run turns and goes on.
    frame = 0;
    g_LogoStep = +1;
  } else if (frame >= m_KdAnim.m_FrameCount) {
    // At the last frame the run ends, ready to go back next time.
    frame = m_KdAnim.m_FrameCount - 1;
    g_LogoStep = -1;
    g_LogoRunning = false;
  }
  m_KdAnim.m_CurrentFrame = frame;
}
