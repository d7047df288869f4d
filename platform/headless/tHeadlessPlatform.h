#pragma once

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

  const std::vector<tMessageBoxRecord>& MessageBoxes() const { return m_MessageBoxes; }

 private:
  tOptions m_Options;
  tDiscFiles m_Files;
  tRegStore m_Settings;
  tVirtualClock m_Clock;
  std::vector<tMessageBoxRecord> m_MessageBoxes;
};
