#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A small AVI video made for a test: every frame one solid colour (or two, the lower half in
// another), so pixels can be checked through lossy coding with a tolerance, and optionally a
// 16-bit PCM sound track.
struct tAviFixture {
  int32_t m_Width = 32;
  int32_t m_Height = 24;
  int m_RateNumerator = 10;  // frames per second as a fraction
  int m_RateDenominator = 1;
  // "msvideo1" (Microsoft Video 1) or "cinepak".
  std::string m_Codec = "msvideo1";
  std::vector<uint32_t> m_Colours;  // one frame each, 0x00RRGGBB
  // Frames not written: the file holds an empty chunk in their place.
  std::vector<uint32_t> m_LeftOut;
  // The lower half of every frame, when set.
  std::optional<uint32_t> m_LowerHalf;
  // Interleaved samples of the sound track; none: no sound stream.
  std::vector<int16_t> m_Samples;
  int m_Channels = 1;
  int m_SampleRate = 11025;
};

// The bytes of a PCM WAVE file of 16-bit samples: a video's separate sound track.
std::string WaveFileBytes(const std::vector<int16_t>& samples, int channels, int sampleRate);

// Encodes the video into an AVI file; false when it can't be written.
bool WriteAvi(const std::string& path, const tAviFixture& fixture);

// The AVI bytes with the video stream's four-character code of compression (in its stream
// header and its format) replaced by tag, as a file of another codec would carry it.
std::string WithVideoTag(std::string avi, const char (&tag)[5]);
// The AVI bytes with the sound stream's format tag (1 for PCM) replaced.
std::string WithSoundTag(std::string avi, uint16_t tag);
// The AVI bytes with the picture size of the video stream's format replaced.
std::string WithPictureSize(std::string avi, int32_t width, int32_t height);

// How far a colour may stray through the coding: Microsoft Video 1 keeps 5 bits a channel.
inline constexpr int kColourTolerance = 12;

// Whether two 0x00RRGGBB colours are within kColourTolerance of each other in every channel.
bool IsNearColour(uint32_t actual, uint32_t expected);
