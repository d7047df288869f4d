/*
 * Keeps a playback position for buffers that make no sound, worked out from the virtual clock.
 * Each buffer remembers the frame and the clock time it was last settled at. Its current frame is
 * that frame plus the elapsed milliseconds times the sample rate. Play, Stop and
 * SetCurrentPosition settle first, then change state, and Play and Stop report to the shared trace
 * and, when there is one, the journal. CreateBuffer hands every buffer the device's own clock,
 * trace and journal.
 */
#include "platform/headless/tVirtualSoundDevice.h"

#include <utility>

namespace {

constexpr uint64_t kMsPerSecond = 1000;

}  // namespace

// A buffer that knows where it stands from when it was last started and the clock's time now.
class tVirtualSoundDevice::tBuffer : public tSoundBuffer {
 public:
  tBuffer(const tClock& clock, std::vector<std::string>& trace, tJournal* journal,
          const tPcmFormat& format, size_t bytes, std::string name)
      : m_Clock(clock),
        m_Trace(trace),
        m_pJournal(journal),
        m_Name(std::move(name)),
        m_BlockAlign(format.m_BlockAlign),
        m_SamplesPerSec(format.m_SamplesPerSec),
        m_Bytes(bytes),
        m_Frames(bytes / format.m_BlockAlign) {}

  // An offset at or past the end is refused. Settling first restarts the elapsed count at now, so
  // the new frame is not moved on by time that passed before.
  bool SetCurrentPosition(uint32_t byteOffset) override {
    if (byteOffset >= m_Bytes) {
      return false;
    }
    Settle();
    // The byte offset is rounded down to a whole frame: offset 10 with block align 4 gives frame
    // 2.
    m_StartFrame = byteOffset / m_BlockAlign;
    return true;
  }

  uint32_t GetCurrentPosition() const override {
    // The frame times the block align, so it always lands on a frame boundary.
    return static_cast<uint32_t>(Now().m_Frame * m_BlockAlign);
  }

  bool Play(bool looping) override {
    Settle();
    m_Playing = true;
    m_Looping = looping;
    Tell(looping ? "loop" : "play", "from");
    return true;
  }

  bool Stop() override {
    Settle();
    m_Playing = false;
    Tell("stop", "at");
    return true;
  }

  bool IsPlaying() const override { return Now().m_Playing; }

 private:
  struct tState {
    bool m_Playing;
    uint64_t m_Frame;
  };

  tState Now() const {
    if (!m_Playing) {
      return {false, m_StartFrame};
    }
    uint64_t elapsedMs = m_Clock.NowMs() - m_StartMs;
    // Integer arithmetic that rounds down: 200 ms at 22050 samples a second is 200 * 22050 / 1000
    // = 4410 frames past the start frame.
    uint64_t frame = m_StartFrame + elapsedMs * m_SamplesPerSec / kMsPerSecond;
    if (m_Looping) {
      // A looping buffer wraps around its length, so 4410 frames into a 4000-frame buffer stands
      // at frame 410.
      return {true, frame % m_Frames};
    }
    // A sound played to its end stands at its start again.
    if (frame >= m_Frames) {
      return {false, 0};
    }
    return {true, frame};
  }

  // Starts counting anew from where the buffer stands now.
  void Settle() {
    // Folds the elapsed time into the start frame. It also turns m_Playing off once a non-looping
    // sound has ended, so a later Stop reports byte 0.
    tState now = Now();
    m_Playing = now.m_Playing;
    m_StartFrame = now.m_Frame;
    m_StartMs = m_Clock.NowMs();
  }

  void Tell(const char* what, const char* where) {
    // The byte is m_StartFrame * m_BlockAlign, which is the current position because each caller
    // settles just before. Frame 100 with block align 4 is logged as "sound stop NAME at 400".
    m_Trace.push_back(std::string("sound ") + what + " " + m_Name + " " + where + " " +
                      std::to_string(m_StartFrame * m_BlockAlign));
    if (m_pJournal != nullptr) {
      m_pJournal->Write(tEvent("sound", {{"op", what}, {"file", m_Name}}));
    }
  }

  const tClock& m_Clock;
  std::vector<std::string>& m_Trace;
  tJournal* m_pJournal;
  std::string m_Name;
  uint32_t m_BlockAlign;
  uint64_t m_SamplesPerSec;
  size_t m_Bytes;
  uint64_t m_Frames;
  bool m_Playing = false;
  bool m_Looping = false;
  uint64_t m_StartFrame = 0;
  uint64_t m_StartMs = 0;
};

tVirtualSoundDevice::tVirtualSoundDevice(const tClock& clock, std::vector<std::string>& trace,
                                         tJournal* journal)
    : m_Clock(clock), m_Trace(trace), m_pJournal(journal) {}

std::unique_ptr<tSoundBuffer> tVirtualSoundDevice::CreateBuffer(const tPcmFormat& format,
                                                                const uint8_t* samples,
                                                                size_t bytes,
                                                                const std::string& name) {
  // A null sample pointer, or a size and format that CanHold rejects, gives no buffer. The samples
  // themselves are never read or kept.
  if (samples == nullptr || !CanHold(format, bytes)) {
    return nullptr;
  }
  return std::make_unique<tBuffer>(m_Clock, m_Trace, m_pJournal, format, bytes, name);
}
