#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The PCM format of a sound's samples: 8-bit samples are unsigned, 16-bit ones signed and little
// endian; the channels of a sample frame are interleaved.
struct tPcmFormat {
  uint16_t m_Channels = 0;
  uint32_t m_SamplesPerSec = 0;
  uint32_t m_AvgBytesPerSec = 0;
  uint16_t m_BlockAlign = 0;
  uint16_t m_BitsPerSample = 0;
};

// One sound held whole by the device: it plays once from a position or looped from where it
// stands, stops where it is, and never sounds twice at once. Positions are byte offsets into the
// buffer's own samples, as they were handed to the device.
class tSoundBuffer {
 public:
  virtual ~tSoundBuffer() = default;
  // Moves the play position, also while the buffer plays; false (and no move) for an offset at
  // or past the end.
  virtual bool SetCurrentPosition(uint32_t byteOffset) = 0;
  virtual uint32_t GetCurrentPosition() const = 0;
  // Plays from the current position: once to the end (where the position returns to the start),
  // or round and round. A buffer that plays already goes on from where it is, only the looping
  // changes: a second copy never sounds.
  virtual bool Play(bool looping) = 0;
  // Stops; the position stays where it stopped.
  virtual bool Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

// The machine's sound output, which mixes every playing buffer.
class tSoundDevice {
 public:
  // The sample rates a buffer may have.
  static constexpr uint32_t kMinSamplesPerSec = 100;
  static constexpr uint32_t kMaxSamplesPerSec = 200000;
  // The most bytes one buffer holds, and the longest it plays: the device keeps every sound
  // whole, converted for its output.
  static constexpr size_t kMaxBufferBytes = 0x0FFFFFFF;
  static constexpr uint64_t kMaxSeconds = 30 * 60;

  virtual ~tSoundDevice() = default;

  // A buffer holding a copy of the samples, converted for the device; null when it can't be made
  // (see CanHold). The name tells the sound apart where the machine reports what it plays.
  virtual std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format,
                                                     const uint8_t* samples, size_t bytes,
                                                     const std::string& name = {}) = 0;
  // The sounds are heard only while the menu's window has the focus; without it the buffers go
  // on playing unheard. A new device has the focus.
  virtual void SetFocus(bool focused) = 0;

  // Whether a buffer of these samples can be made, on every machine alike: 1 or 2 channels of 8
  // or 16 bits, a block alignment of exactly one sample frame, a rate in range, at least one
  // whole frame and no more than the most a buffer holds or plays. The average byte rate is
  // not looked at.
  static bool CanHold(const tPcmFormat& format, size_t bytes) {
    bool channelsFit = format.m_Channels == 1 || format.m_Channels == 2;
    bool bitsFit = format.m_BitsPerSample == 8 || format.m_BitsPerSample == 16;
    if (!channelsFit || !bitsFit ||
        format.m_BlockAlign != format.m_Channels * format.m_BitsPerSample / 8) {
      return false;
    }
    if (format.m_SamplesPerSec < kMinSamplesPerSec || format.m_SamplesPerSec > kMaxSamplesPerSec) {
      return false;
    }
    uint64_t frames = bytes / format.m_BlockAlign;
    return frames > 0 && bytes <= kMaxBufferBytes && frames <= kMaxSeconds * format.m_SamplesPerSec;
  }
};
