#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tSoundDevice.h"

class tSurface;

// Writes a video for web browsers: a WebM file with the picture in VP9 and, when any sound was
// added, one Opus track that mixes all of them from the start. Frames are handed in play order.
class tWebmWriter {
 public:
  tWebmWriter();
  ~tWebmWriter();
  tWebmWriter(const tWebmWriter&) = delete;
  tWebmWriter& operator=(const tWebmWriter&) = delete;

  // A PCM sound (8 or 16 bits, any rate and channel count) to mix into the sound track; before
  // Open. A sound that can't be converted is left out.
  void AddSound(const tPcmFormat& format, const std::vector<uint8_t>& samples);
  // Starts the file for pictures of that size at rateNumerator / rateDenominator frames a second.
  bool Open(const std::string& path, int32_t width, int32_t height, uint32_t rateNumerator,
            uint32_t rateDenominator);
  // The next frame, of the size given to Open.
  bool AddFrame(const tSurface& frame);
  // Writes what the encoders hold and ends the file; false when anything failed on the way.
  bool Finish();
  // Why the last step failed.
  const std::string& ErrorText() const { return m_ErrorText; }

  static constexpr int32_t kSoundRate = 48000;

 private:
  struct tCodecs;

  bool Fail(const std::string& text, int error = 0);
  bool OpenVideo(int32_t width, int32_t height, uint32_t rateNumerator, uint32_t rateDenominator);
  bool OpenSound();
  bool EncodeSoundUntil(int64_t sampleEnd);
  bool Drain(bool video);

  // Stereo, interleaved, at kSoundRate.
  std::vector<float> m_Mix;
  int64_t m_SoundDone = 0;
  int64_t m_FramesDone = 0;
  std::unique_ptr<tCodecs> m_pCodecs;
  std::string m_ErrorText;
};
