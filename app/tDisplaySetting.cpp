#include "app/tDisplaySetting.h"

#include "app/tRegistry.h"

tDisplayMode tDisplaySetting::Read(tSettingsStore& store) {
  tRegistry registry(store);
  registry.SetMainKey(kSoundKeyPath);
  tDisplayMode mode;
  uint32_t scale = 0;
  // A scale we never write is no choice of the user's: the window stays as designed.
  if (registry.ReadValue(kScaleValueName, scale) &&
      scale <= static_cast<uint32_t>(tDisplayMode::kLargestScale)) {
    mode.m_Scale = static_cast<int32_t>(scale);
  }
  uint32_t fullScreen = 0;
  mode.m_FullScreen = registry.ReadValue(kFullScreenValueName, fullScreen) && fullScreen == 1;
  return mode;
}

bool tDisplaySetting::Write(tSettingsStore& store, const tDisplayMode& mode) {
  tRegistry registry(store);
  registry.SetMainKey(kSoundKeyPath);
  bool scaleKept = registry.WriteValue(kScaleValueName, static_cast<uint32_t>(mode.m_Scale));
  bool fullScreenKept = registry.WriteValue(kFullScreenValueName, mode.m_FullScreen ? 1 : 0);
  return scaleKept && fullScreenKept;
}

tDisplayMode tDisplaySetting::Choose(tSettingsStore& store, const tAsked& asked) {
  tDisplayMode kept = Read(store);
  if (!asked.m_Scale && !asked.m_FullScreen) {
    return kept;
  }
  tDisplayMode mode{asked.m_Scale.value_or(kept.m_Scale), asked.m_FullScreen};
  // The menu starts in the mode asked for even when the store can't keep it.
  Write(store, mode);
  return mode;
}
