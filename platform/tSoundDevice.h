#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The PCM format of a sound's samples.
struct tPcmFormat {
  uint16_t m_Channels = 0;
  uint32_t m_SamplesPerSec = 0;
  uint32_t m_AvgBytesPerSec = 0;
  uint16_t m_BlockAlign = 0;
  uint16_t m_BitsPerSample = 0;
};

// One sound held whole by the device: it plays once from a position or looped from where it
// stands, stops where it is, and never sounds twice at once.
class tSoundBuffer {
 public:
  virtual ~tSoundBuffer() = default;
  virtual bool SetCurrentPosition(uint32_t byteOffset) = 0;
  virtual bool Play(bool looping) = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

// The machine's sound output, which mixes every playing buffer.
class tSoundDevice {
 public:
  virtual ~tSoundDevice() = default;
  // A buffer holding a copy of the samples, converted for the device; null when it can't be made.
  virtual std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format,
                                                     const uint8_t* samples, size_t bytes) = 0;
};
