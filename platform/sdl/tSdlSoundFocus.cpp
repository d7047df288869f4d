/*
 * Holds the sound devices that follow the window's focus and passes every change of focus on to
 * each of them.
 */
#include "platform/sdl/tSdlSoundFocus.h"

#include <algorithm>

void tSdlSoundFocus::Attach(tSoundDevice& device) {
  m_Devices.push_back(&device);
  // A device attached while the window is in the background starts out silent.
  device.SetFocus(m_Focused);
}

void tSdlSoundFocus::Detach(tSoundDevice& device) {
  std::erase(m_Devices, &device);
}

void tSdlSoundFocus::SetFocus(bool focused) {
  m_Focused = focused;
  for (tSoundDevice* device : m_Devices) {
    device->SetFocus(focused);
  }
}
