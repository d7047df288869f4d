#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/tAnimations.h"
#include "render/tDibStrip.h"
#include "render/tSurface.h"

namespace {

constexpr int32_t kTicks = 1000;
constexpr uint64_t kTickMs = 25;

// The five strips' frames after every tick of one set of animations, made afresh on strips of
// the menu's frame counts (no pictures: only the counting is looked at).
std::vector<std::array<int32_t, 5>> RunAnimations(tHeadlessPlatform& platform) {
  tDibStrip anim03, anim04, matrix1, matrix2, kdAnim;
  for (tDibStrip* strip : {&anim03, &anim04, &matrix1, &matrix2}) {
    strip->m_FrameCount = 4;
  }
  kdAnim.m_FrameCount = 15;
  tAnimations animations(platform, anim03, anim04, matrix1, matrix2, kdAnim);
  tSurface surface(8, 8);
  std::vector<std::array<int32_t, 5>> frames;
  for (int32_t tick = 0; tick < kTicks; ++tick) {
    platform.Clock().Advance(kTickMs);
    animations.Animate(surface);
    frames.push_back({anim03.m_CurrentFrame, anim04.m_CurrentFrame, matrix1.m_CurrentFrame,
                      matrix2.m_CurrentFrame, kdAnim.m_CurrentFrame});
  }
  return frames;
}

TEST(Animations, ANewSetStartsItsCountsAndRandomNumbersAfresh) {
  tTempDir disc;
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc.Path();
  tHeadlessPlatform first(options);
  tHeadlessPlatform second(options);
  const std::vector<std::array<int32_t, 5>> before = RunAnimations(first);
  const std::vector<std::array<int32_t, 5>> after = RunAnimations(second);
  EXPECT_EQ(before, after);

  // The run is worth comparing: the matrices show more than one frame and the logo ran.
  std::set<int32_t> matrixFrames;
  int32_t logoFrame = 0;
  for (const std::array<int32_t, 5>& tick : before) {
    matrixFrames.insert(tick[2]);
    logoFrame = std::max(logoFrame, tick[4]);
  }
  EXPECT_GT(matrixFrames.size(), 1u);
  EXPECT_EQ(logoFrame, 14);
}

}  // namespace
