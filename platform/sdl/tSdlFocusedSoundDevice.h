#pragma once

#include <memory>
#include <string>

#include "platform/sdl/tSdlSoundFocus.h"
#include "platform/tSoundDevice.h"

// A sound device that follows the main window's focus for as long as it lives. The focus is
// shared, so the device and the platform that made it may go in either order.
class tSdlFocusedSoundDevice : public tSoundDevice {
 public:
  tSdlFocusedSoundDevice(std::unique_ptr<tSoundDevice> device,
                         std::shared_ptr<tSdlSoundFocus> focus);
  ~tSdlFocusedSoundDevice() override;
  tSdlFocusedSoundDevice(const tSdlFocusedSoundDevice&) = delete;
  tSdlFocusedSoundDevice& operator=(const tSdlFocusedSoundDevice&) = delete;

  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format, const uint8_t* samples,
                                             size_t bytes, const std::string& name = {}) override;
  void SetFocus(bool focused) override { m_pDevice->SetFocus(focused); }

 private:
  std::unique_ptr<tSoundDevice> m_pDevice;
  std::shared_ptr<tSdlSoundFocus> m_pFocus;
};
