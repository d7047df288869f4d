#pragma once

#include <cstdint>
#include <vector>

#include "platform/tSoundDevice.h"

class tFile;

// A PCM waveform file read whole: a RIFF chunk of form "WAVE" among the file's top-level chunks,
// and in it a "fmt " chunk with the format record and a "data" chunk with the samples, in any
// order among other chunks. Chunks of odd size are padded to an even one. Nothing is read past
// the RIFF chunk or the file.
class tWaveFile {
 public:
  // What went wrong, in the order the reader finds out.
  enum class tResult {
    kOk,
    kNoWave,
    kNoFormat,
    kBadFormatSize,
    kNoFormatMemory,
    kFormatReadShort,
    kNotPcm,
    kBadFormat,
    kNoData,
    kEmptyData,
    kNoDataMemory,
  };

  static constexpr uint16_t kPcmTag = 1;
  // The format record holds tag, channels, rate, byte rate, block alignment and bits; a chunk of
  // more than 65535 bytes is no format record.
  static constexpr uint32_t kMinFormatSize = 16;
  static constexpr uint32_t kMaxFormatSize = 65535;

  // Reads the file from its start; on anything but kOk the wave stays empty.
  tResult Read(tFile& file);

  // The format as the samples are played: the bits per sample follow from the block alignment
  // and the channels, whatever the file states.
  const tPcmFormat& Format() const { return m_Format; }
  // The data chunk's samples, as long as it claims to be (but never longer than the file): what
  // the file lacks of it is silence.
  const std::vector<uint8_t>& Samples() const { return m_Samples; }

 private:
  tPcmFormat m_Format;
  std::vector<uint8_t> m_Samples;
};
