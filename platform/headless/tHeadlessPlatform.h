#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/tVirtualClock.h"
#include "platform/tDiscFiles.h"
#include "platform/tPlatform.h"
#include "platform/tRegStore.h"

// The machine without a screen: message boxes are recorded and answered at once, the settings
// live in memory (or in a file when one is named), the disc is a real folder.
class tHeadlessPlatform : public tPlatform {
 public:
  struct tOptions {
    std::string m_DiscRoot = ".";
    // Empty: settings in memory for this run only.
    std::string m_SettingsPath;
    // Each message box's text is also printed on standard error.
    bool m_EchoMessageBoxes = false;
    // A machine without sound output: no sound device, no sound file played.
    bool m_NoSoundDevice = false;
  };

  struct tMessageBoxRecord {
    std::string m_Caption;
    std::string m_Text;
  };

  explicit tHeadlessPlatform(tOptions options);

  void MessageBox(const std::string& caption, const std::string& text) override;
  tSettingsStore& Settings() override { return m_Settings; }
  const tDiscFiles& Files() const override { return m_Files; }
  tVirtualClock& Clock() override { return m_Clock; }
  // A device playing by the virtual clock, telling its plays and stops to SoundEvents().
  std::unique_ptr<tSoundDevice> OpenSoundDevice() override;
  // Tells the file as played ("sound file PATH") and returns at once, when it could be played.
  void PlaySoundFile(const std::string& windowsPath) override;

  const std::vector<tMessageBoxRecord>& MessageBoxes() const { return m_MessageBoxes; }
  // What the sounds did, one line each, oldest first.
  const std::vector<std::string>& SoundEvents() const { return m_SoundEvents; }

 private:
  tOptions m_Options;
  tDiscFiles m_Files;
  tRegStore m_Settings;
  tVirtualClock m_Clock;
  std::vector<tMessageBoxRecord> m_MessageBoxes;
  std::vector<std::string> m_SoundEvents;
};
