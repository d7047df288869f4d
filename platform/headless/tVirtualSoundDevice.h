#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tClock.h"
#include "platform/tSoundDevice.h"

// The sound output of the machine without speakers: buffers are made and refused as the real
// device makes and refuses them, and play and end by the virtual clock, so a headless run hears
// the same sounds at the same times every time. Each play, loop and stop is told as one line
// ("sound play NAME from BYTE", "sound loop NAME from BYTE", "sound stop NAME at BYTE") in the
// list the platform keeps.
class tVirtualSoundDevice : public tSoundDevice {
 public:
  tVirtualSoundDevice(const tClock& clock, std::vector<std::string>& events);

  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format, const uint8_t* samples,
                                             size_t bytes, const std::string& name = {}) override;
  void SetFocus(bool focused) override { m_Focused = focused; }
  bool HasFocus() const { return m_Focused; }

 private:
  class tBuffer;

  const tClock& m_Clock;
  std::vector<std::string>& m_Events;
  bool m_Focused = true;
};
