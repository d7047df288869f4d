/*
 * Builds a complete PCM waveform file in memory from 16-bit or 8-bit samples. Each public Bytes
 * overload lays its samples out as little-endian data bytes. WaveOf then checks the counts, works
 * out the derived format fields and wraps the data in the RIFF, "fmt " and "data" headers, giving
 * none when a check fails.
 */
#include "tools/demodisc/tWaveWriter.h"

#include <limits>

#include "tools/demodisc/LittleEndian.h"

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint32_t kFormatRecordSize = 16;
// "WAVE", the "fmt " chunk with its record and the "data" chunk's header.
constexpr uint64_t kHeadersInRiff = 4 + 8 + kFormatRecordSize + 8;

// The file around sample data already in the file's byte order.
std::optional<std::string> WaveOf(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                  size_t sampleCount, const std::string& data) {
  // A sample count that isn't a multiple of the channel count leaves a partial frame at the end: 3
  // samples on 2 channels are refused.
  if (sampleCount == 0 || channels == 0 || channels > tWaveWriter::kMaxChannels ||
      samplesPerSec == 0 || sampleCount % channels != 0) {
    return std::nullopt;
  }
  // Only the 8-bit form can have an odd size. The pad byte counts in the RIFF size but not in the
  // "data" size written below: 3 data bytes give a RIFF size of 36 + 4 = 40 and a "data" size of
  // 3.
  uint64_t padded = data.size() + data.size() % 2;
  if (kHeadersInRiff + padded > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  // Bytes per sample frame: 2 channels of 16 bits give 4, so 44100 frames a second give 176400
  // bytes a second.
  uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
  uint64_t bytesPerSec = static_cast<uint64_t>(samplesPerSec) * blockAlign;
  if (bytesPerSec > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  std::string bytes = "RIFF";
  Put32(bytes, static_cast<uint32_t>(kHeadersInRiff + padded));
  bytes += "WAVEfmt ";
  Put32(bytes, kFormatRecordSize);
  Put16(bytes, kPcmTag);
  Put16(bytes, channels);
  Put32(bytes, samplesPerSec);
  Put32(bytes, static_cast<uint32_t>(bytesPerSec));
  Put16(bytes, blockAlign);
  Put16(bytes, bitsPerSample);
  bytes += "data";
  Put32(bytes, static_cast<uint32_t>(data.size()));
  bytes += data;
  if (data.size() % 2 != 0) {
    bytes += '\0';  // a chunk of odd size is padded to an even one
  }
  return bytes;
}

}  // namespace

std::optional<std::string> tWaveWriter::Bytes(uint16_t channels, uint32_t samplesPerSec,
                                              std::span<const int16_t> samples) {
  std::string data;
  data.reserve(samples.size() * 2);
  for (int16_t sample : samples) {
    Put16(data, static_cast<uint16_t>(sample));
  }
  return WaveOf(channels, samplesPerSec, 16, samples.size(), data);
}

std::optional<std::string> tWaveWriter::Bytes(uint16_t channels, uint32_t samplesPerSec,
                                              std::span<const uint8_t> samples) {
  std::string data(reinterpret_cast<const char*>(samples.data()), samples.size());
  return WaveOf(channels, samplesPerSec, 8, samples.size(), data);
}
