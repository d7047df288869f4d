/*
 * Wraps another sound device: the wrapper hands itself to the shared focus while it lives, and
 * passes buffer creation and focus changes to the wrapped device.
 */
#include "platform/sdl/tSdlFocusedSoundDevice.h"

tSdlFocusedSoundDevice::tSdlFocusedSoundDevice(std::unique_ptr<tSoundDevice> device,
                                               std::shared_ptr<tSdlSoundFocus> focus)
    : m_pDevice(std::move(device)), m_pFocus(std::move(focus)) {
  // Uses the member, since the parameter has already been moved from.
  m_pFocus->Attach(*this);
}

tSdlFocusedSoundDevice::~tSdlFocusedSoundDevice() {
  // Undoes the constructor's Attach so the focus no longer refers to this device.
  m_pFocus->Detach(*this);
}

std::unique_ptr<tSoundBuffer> tSdlFocusedSoundDevice::CreateBuffer(const tPcmFormat& format,
                                                                   const uint8_t* samples,
                                                                   size_t bytes,
                                                                   const std::string& name) {
  return m_pDevice->CreateBuffer(format, samples, bytes, name);
}
