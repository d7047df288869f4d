#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Writes PCM waveform files, the kind the menu's sounds are: a RIFF chunk of form "WAVE" with a
// "fmt " chunk holding the 16-byte format record and a "data" chunk holding the samples.
class tWaveWriter {
 public:
  static constexpr uint16_t kMaxChannels = 2;

  // The file for interleaved 16-bit signed samples (little endian in the file).
  static std::optional<std::string> Bytes(uint16_t channels, uint32_t samplesPerSec,
                                          std::span<const int16_t> samples);
  // The file for interleaved 8-bit unsigned samples (silence is 0x80).
  static std::optional<std::string> Bytes(uint16_t channels, uint32_t samplesPerSec,
                                          std::span<const uint8_t> samples);
  // Both give none for what the menu can't play: no samples, no whole sample frame in the end,
  // other than 1 or 2 channels, a rate of 0, or more data than a RIFF chunk can state.
};
