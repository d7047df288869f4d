#include "platform/headless/tHeadlessPlatform.h"

#include <cstdio>

#include "platform/headless/tVirtualSoundDevice.h"
#include "platform/tWaveFile.h"

tHeadlessPlatform::tHeadlessPlatform(tOptions options)
    : m_Options(std::move(options)),
      m_Files(m_Options.m_DiscRoot),
      m_Settings(m_Options.m_SettingsPath) {}

void tHeadlessPlatform::MessageBox(const std::string& caption, const std::string& text) {
  m_MessageBoxes.push_back({caption, text});
  if (m_Options.m_EchoMessageBoxes) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
}

std::unique_ptr<tSoundDevice> tHeadlessPlatform::OpenSoundDevice() {
  if (m_Options.m_NoSoundDevice) {
    return nullptr;
  }
  return std::make_unique<tVirtualSoundDevice>(m_Clock, m_SoundEvents);
}

void tHeadlessPlatform::PlaySoundFile(const std::string& windowsPath) {
  if (m_Options.m_NoSoundDevice) {
    return;
  }
  // Only a file the real machine would play is told as played.
  std::unique_ptr<tFile> file = m_Files.Open(windowsPath);
  tWaveFile wave;
  if (!file || wave.Read(*file) != tWaveFile::tResult::kOk ||
      !tSoundDevice::CanHold(wave.Format(), wave.Samples().size())) {
    return;
  }
  m_SoundEvents.push_back("sound file " + windowsPath);
}
