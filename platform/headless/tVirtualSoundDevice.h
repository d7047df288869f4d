#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/tJournal.h"
#include "platform/tClock.h"
#include "platform/tSoundDevice.h"

// The sound output of the machine without speakers: buffers are made and refused as the real
// device makes and refuses them, and play and end by the virtual clock, so a headless run hears
// the same sounds at the same times every time. Each play, loop and stop is told to the journal
// ("sound" with op "play", "loop" or "stop" and the buffer's name as "file"), and as one line
// with the byte it starts from or stops at ("sound play NAME from BYTE", "sound loop NAME from
// BYTE", "sound stop NAME at BYTE") in the trace the platform keeps.
class tVirtualSoundDevice : public tSoundDevice {
 public:
  // journal may be null: the trace alone is kept.
  tVirtualSoundDevice(const tClock& clock, std::vector<std::string>& trace,
                      tJournal* journal = nullptr);

  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format, const uint8_t* samples,
                                             size_t bytes, const std::string& name = {}) override;
  void SetFocus(bool focused) override { m_Focused = focused; }
  bool HasFocus() const { return m_Focused; }

 private:
  class tBuffer;

  const tClock& m_Clock;
  std::vector<std::string>& m_Trace;
  tJournal* m_pJournal;
  bool m_Focused = true;
};
