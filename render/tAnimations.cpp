/*
 * Drives the main window's five frame strips. Load reads each strip with its frame count and puts
 * it at its place from the screen table. Animate runs once per animation tick: it steps the
 * turning pair every eighth tick, gives the matrices random frames every third and fourth tick,
 * starts a magazine logo run once the clock passes a randomly spread deadline, and then draws all
 * five strips. StepMagazineLogo carries a run forward or back through the logo frames, and
 * MagazineLogoRect gives the area of one frame.
 */
#include "render/tAnimations.h"

#include "platform/tPlatform.h"
#include "render/ScreenTable.h"

namespace {

// Logo runs start at least 10 and less than 20 seconds apart.
constexpr uint32_t kLogoRestMs = 10000;
// The rest is kLogoRestMs + Next() % 10000, so from 10000 to 19999 ms.
constexpr int32_t kLogoRestSpread = 10000;

}  // namespace

// Only references are kept, so the strips and the platform must outlive this object.
tAnimations::tAnimations(tPlatform& platform, tDibStrip& anim03, tDibStrip& anim04,
                         tDibStrip& matrix1, tDibStrip& matrix2, tDibStrip& kdAnim)
    : m_Platform(platform),
      m_Anim03(anim03),
      m_Anim04(anim04),
      m_Matrix1(matrix1),
      m_Matrix2(matrix2),
      m_KdAnim(kdAnim) {}

void tAnimations::Load() {
  struct tAnimationAsset {
    tDibStrip* m_pStrip;
    const char* m_pPath;
    int32_t m_Frames;
    tPoint m_Position;
  };
  const tAnimationAsset assets[] = {
      {&m_Anim03, "_kd_data\\anim_03.bmp", 4, kAnim03Position},
      {&m_Anim04, "_kd_data\\anim_04.bmp", 4, kAnim04Position},
      {&m_Matrix1, "_kd_data\\matrix_1.bmp", 4, kMatrix1Position},
      {&m_Matrix2, "_kd_data\\matrix_2.bmp", 4, kMatrix2Position},
      {&m_KdAnim, "_kd_data\\kd_anim.bmp", 15, kMagazineLogoPosition}};
  for (const tAnimationAsset& asset : assets) {
    asset.m_pStrip->LoadStrip(m_Platform, asset.m_pPath, asset.m_Frames);
    asset.m_pStrip->m_X = asset.m_Position.x;
    asset.m_pStrip->m_Y = asset.m_Position.y;
  }
}

void tAnimations::Animate(tSurface& surface) {
  // The tick is counted before it is tested, so the first call sees 1; the pair then steps on
  // ticks 5, 13, 21 and so on.
  int32_t tick = ++m_AnimTick;
  if ((tick + 3) % 8 == 0) {
    m_Anim03.m_CurrentFrame = (m_Anim03.m_CurrentFrame + 1) % m_Anim03.m_FrameCount;
    // Three frames forward of four is one back: the pair turns against each other.
    m_Anim04.m_CurrentFrame = (m_Anim04.m_CurrentFrame + 3) % m_Anim04.m_FrameCount;
  }
  // The matrices change on ticks 3, 6, 9 and 4, 8, 12; on tick 12 both change.
  if (tick % 3 == 0) {
    m_Matrix1.m_CurrentFrame = m_Random.Next() % m_Matrix1.m_FrameCount;
  }
  if (tick % 4 == 0) {
    m_Matrix2.m_CurrentFrame = m_Random.Next() % m_Matrix2.m_FrameCount;
  }
  // m_NextLogoRun starts at 0, so the first tick after the clock passes 0 starts a run. The next
  // deadline is set at once, counted from now.
  if (static_cast<uint32_t>(m_Platform.Clock().NowMs()) > m_NextLogoRun) {
    m_LogoRunning = true;
    int32_t spread = m_Random.Next() % kLogoRestSpread;
    m_NextLogoRun = static_cast<uint32_t>(m_Platform.Clock().NowMs()) + spread + kLogoRestMs;
  }
  StepMagazineLogo();
  // The strips are drawn in this order, so a later one covers an earlier one where they overlap.
  for (tDibStrip* strip : {&m_Anim03, &m_Anim04, &m_Matrix1, &m_Matrix2, &m_KdAnim}) {
    strip->DrawCurrentFrame(surface);
  }
}

void tAnimations::StepMagazineLogo() {
  if (!m_LogoRunning) {
    return;
  }
  // With 15 frames, a first run goes 1 to 14; at 15 it clamps to 14 and stops. The next run goes
  // back 13 to 0, meets -1, shows 0 again, and turns forward to 14.
  int32_t frame = m_KdAnim.m_CurrentFrame + m_LogoStep;
  if (frame < 0) {
    // At the first frame the run turns and goes on.
    frame = 0;
    m_LogoStep = +1;
  } else if (frame >= m_KdAnim.m_FrameCount) {
    // At the last frame the run ends, ready to go back next time.
    frame = m_KdAnim.m_FrameCount - 1;
    m_LogoStep = -1;
    m_LogoRunning = false;
  }
  m_KdAnim.m_CurrentFrame = frame;
}

tRect tAnimations::MagazineLogoRect() const {
  // The strip's height divided by its frame count gives one frame's height; with no frames the
  // rect has no height.
  int32_t frameHeight =
      m_KdAnim.m_FrameCount > 0 ? m_KdAnim.GetHeight() / m_KdAnim.m_FrameCount : 0;
  return {m_KdAnim.m_X, m_KdAnim.m_Y, m_KdAnim.m_X + m_KdAnim.GetWidth(),
          m_KdAnim.m_Y + frameHeight};
}
