#include "platform/sdl/tSdlPlatform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/tSdlSoundDevice.h"
#include "platform/tCodePage.h"
#include "platform/tWaveFile.h"

tSdlPlatform::tSdlPlatform(std::string discRoot)
    : m_Files(std::move(discRoot)), m_Settings(tRegStore::DefaultPath()) {}

tSdlPlatform::~tSdlPlatform() = default;

void tSdlPlatform::MessageBox(const std::string& caption, const std::string& text) {
  // SDL shows UTF-8; the system's texts are Windows-1252.
  std::string utf8Caption = tCodePage::ToUtf8(caption);
  std::string utf8Text = tCodePage::ToUtf8(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(),
                               nullptr) != 0) {
    // No display to show it on: the text still reaches the user's terminal.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  }
}

std::unique_ptr<tSoundDevice> tSdlPlatform::OpenSoundDevice() {
  return tSdlSoundDevice::Open();
}

void tSdlPlatform::PlaySoundFile(const std::string& windowsPath) {
  std::unique_ptr<tFile> file = m_Files.Open(windowsPath);
  tWaveFile wave;
  if (!file || wave.Read(*file) != tWaveFile::tResult::kOk) {
    return;
  }
  tSdlSoundDevice::PlayToEnd(wave.Format(), wave.Samples().data(), wave.Samples().size());
}
