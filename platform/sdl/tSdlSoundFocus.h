#pragma once

#include <vector>

#include "platform/tSoundDevice.h"

// The main window's focus as the sounds follow it: the window tells every change, and every
// sound device opened for the menu goes silent while the window is in the background.
class tSdlSoundFocus {
 public:
  // The device follows the focus from now on, starting with the focus as it is.
  void Attach(tSoundDevice& device);
  // The device is going: it is told nothing more.
  void Detach(tSoundDevice& device);
  void SetFocus(bool focused);
  bool Focused() const { return m_Focused; }

 private:
  std::vector<tSoundDevice*> m_Devices;
  bool m_Focused = true;
};
