#pragma once

#include <cstdint>
#include <string>

#include "platform/tSoundDevice.h"

// A tiny WAVE writer: the tests spell out the chunks of their files, so a reader sees the bytes
// that matter.

inline std::string Le16(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Le32(uint32_t value) {
  return Le16(static_cast<uint16_t>(value & 0xFFFF)) + Le16(static_cast<uint16_t>(value >> 16));
}

// A chunk whose header claims a size of its own choosing; nothing is added after the body.
inline std::string ChunkClaiming(const std::string& id, uint32_t claimedSize,
                                 const std::string& body) {
  return id + Le32(claimedSize) + body;
}

// A proper chunk: its true size, and a pad byte after a body of odd size.
inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string pad = body.size() % 2 == 1 ? std::string(1, '\0') : std::string();
  return ChunkClaiming(id, static_cast<uint32_t>(body.size()), body) + pad;
}

// A format record as the file states it.
inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t samplesPerSec,
                           uint16_t blockAlign, uint16_t bitsPerSample) {
  return Le16(tag) + Le16(channels) + Le32(samplesPerSec) + Le32(samplesPerSec * blockAlign) +
         Le16(blockAlign) + Le16(bitsPerSample);
}

inline std::string PcmFmt(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  return Chunk("fmt ", FmtBody(1, channels, samplesPerSec,
                               static_cast<uint16_t>(channels * bitsPerSample / 8), bitsPerSample));
}

// A RIFF chunk of the given form holding the sub-chunks.
inline std::string Riff(const std::string& subChunks, const std::string& form = "WAVE") {
  return Chunk("RIFF", form + subChunks);
}

// A RIFF chunk of form WAVE whose header claims missing bytes more than the file holds, as in a
// file cut short; the sub-chunks, the last one cut too, follow.
inline std::string TruncatedRiff(const std::string& subChunks, uint32_t missing) {
  return ChunkClaiming("RIFF", static_cast<uint32_t>(4 + subChunks.size()) + missing,
                       "WAVE" + subChunks);
}

// A plain PCM file: format, then data.
inline std::string PcmWave(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                           const std::string& data) {
  return Riff(PcmFmt(channels, samplesPerSec, bitsPerSample) + Chunk("data", data));
}

// Formats every sound device takes or refuses alike (the longest sound a device takes is too big
// to make here: tSoundDevice::CanHold is asked about that).
struct tDeviceFormatCase {
  const char* m_Name;
  tPcmFormat m_Format;
  size_t m_Bytes;
  bool m_Accepted;
};

inline tPcmFormat Pcm(uint16_t channels, uint32_t samplesPerSec, uint16_t blockAlign,
                      uint16_t bitsPerSample) {
  return {channels, samplesPerSec, samplesPerSec * blockAlign, blockAlign, bitsPerSample};
}

inline constexpr uint32_t kThirtyMinutesAt100Hz = 30 * 60 * 100;

inline const tDeviceFormatCase kDeviceFormatCases[] = {
    {"8-bit mono", Pcm(1, 11025, 1, 8), 64, true},
    {"8-bit stereo", Pcm(2, 22050, 2, 8), 64, true},
    {"16-bit mono", Pcm(1, 8000, 2, 16), 64, true},
    {"16-bit stereo", Pcm(2, 44100, 4, 16), 64, true},
    {"one frame", Pcm(2, 44100, 4, 16), 4, true},
    {"a partial frame at the end", Pcm(2, 44100, 4, 16), 6, true},
    {"lowest rate", Pcm(1, 100, 1, 8), 64, true},
    {"highest rate", Pcm(1, 200000, 1, 8), 64, true},
    {"no channels", Pcm(0, 11025, 1, 8), 64, false},
    {"three channels", Pcm(3, 11025, 3, 8), 64, false},
    {"24 bits", Pcm(1, 11025, 3, 24), 64, false},
    {"12 bits", Pcm(2, 11025, 3, 12), 64, false},
    {"block alignment not one frame", Pcm(1, 11025, 2, 8), 64, false},
    {"rate too low", Pcm(1, 99, 1, 8), 64, false},
    {"rate too high", Pcm(1, 200001, 1, 8), 64, false},
    {"no samples", Pcm(1, 11025, 1, 8), 0, false},
    {"less than a frame", Pcm(2, 44100, 4, 16), 3, false},
    {"longer than a device plays", Pcm(1, 100, 1, 8), kThirtyMinutesAt100Hz + 1, false},
};
