#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tSoundDevice.h"

// The machine's sound output through SDL2: every buffer is converted once, when it is made, to
// the output's own format (16-bit stereo at 44100 Hz), and every playing buffer is mixed into the
// output by the device itself.
class tSdlSoundDevice : public tSoundDevice {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kOutputChannels = 2;
  // Sample frames the output asks for at a time: a little over 20 ms.
  static constexpr uint16_t kOutputFrames = 1024;

  // The default output, opened once; null when the machine has none.
  static std::unique_ptr<tSdlSoundDevice> Open();
  // A device tied to no output: its buffers move on only when Mix is called.
  tSdlSoundDevice();
  ~tSdlSoundDevice() override;
  tSdlSoundDevice(const tSdlSoundDevice&) = delete;
  tSdlSoundDevice& operator=(const tSdlSoundDevice&) = delete;

  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat& format, const uint8_t* samples,
                                             size_t bytes, const std::string& name = {}) override;
  void SetFocus(bool focused) override;

  // Mixes the next frames of every playing buffer into out (interleaved 16-bit stereo), moving
  // them on; silence without the focus. The output calls it on its own thread.
  void Mix(int16_t* out, size_t frames);

  // The samples (whole frames of them) in the output's format; nullopt when they can't be
  // converted.
  static std::optional<std::vector<int16_t>> Convert(const tPcmFormat& format,
                                                     const uint8_t* samples, size_t bytes);
  // Plays the samples to their end on a short-lived output of their own and returns then; false,
  // at once, when there is no output or the samples can't be played.
  static bool PlayToEnd(const tPcmFormat& format, const uint8_t* samples, size_t bytes);

 private:
  struct tMix;
  class tBuffer;

  static void AudioCallback(void* userdata, uint8_t* stream, int length);

  // Shared with the buffers, which may outlive the device.
  std::shared_ptr<tMix> m_pMix;
};
