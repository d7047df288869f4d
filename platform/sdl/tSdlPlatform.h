#pragma once

#include <memory>
#include <string>

#include "platform/sdl/tSteadyClock.h"
#include "platform/tDiscFiles.h"
#include "platform/tPlatform.h"
#include "platform/tRegStore.h"

// The real machine: SDL2 for what is shown, the user's settings file, the disc folder.
class tSdlPlatform : public tPlatform {
 public:
  explicit tSdlPlatform(std::string discRoot = ".");
  ~tSdlPlatform() override;

  void MessageBox(const std::string& caption, const std::string& text) override;
  tSettingsStore& Settings() override { return m_Settings; }
  const tDiscFiles& Files() const override { return m_Files; }
  tClock& Clock() override { return m_Clock; }
  std::unique_ptr<tSoundDevice> OpenSoundDevice() override;
  void PlaySoundFile(const std::string& windowsPath) override;

 private:
  tDiscFiles m_Files;
  tRegStore m_Settings;
  tSteadyClock m_Clock;
};
