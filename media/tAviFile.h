#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tDiscFiles.h"
#include "platform/tFile.h"
#include "platform/tSoundDevice.h"
#include "render/tSurface.h"

// An AVI video opened for playing: its picture size, length and frame rate, its frames decoded
// one after another in play order, and its embedded sound track, if any, decoded whole to
// 16-bit PCM. A broken file never brings the program down: it fails to open with a text that
// says why, or it ends where its data ends.
class tAviFile {
 public:
  tAviFile();
  ~tAviFile();
  tAviFile(const tAviFile&) = delete;
  tAviFile& operator=(const tAviFile&) = delete;

  // Opens the file at a host path, closing whatever was open. False, with ErrorText() saying
  // why, when it can't be played.
  bool Open(const std::string& hostPath);
  // Hands out the file anew whenever it is read from its start; null when it can't be opened.
  using tOpener = std::function<std::unique_ptr<tFile>()>;
  // Opens the file that opener hands out (a video inside a disc image, read in place).
  bool Open(tOpener opener);
  // Opens the disc's file that the Windows path names, from a folder or read in place from an
  // image; a file that isn't there fails with the system's text for a missing file.
  bool Open(const tDiscFiles& files, const std::string& windowsPath);
  void Close();
  bool IsOpen() const;
  // Why the last Open failed; empty after a successful one.
  const std::string& ErrorText() const { return m_ErrorText; }
  // The picture's compression as the last Open found it (also when it is one not played here);
  // empty when Open found no picture stream.
  const std::string& CodecName() const { return m_CodecName; }

  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  // The length in frames as the file states it; the data may end sooner (see ReadFrame).
  uint32_t FrameCount() const { return m_FrameCount; }
  // Frames per second as the exact fraction RateNumerator() / RateDenominator(), both above 0.
  uint32_t RateNumerator() const { return m_RateNumerator; }
  uint32_t RateDenominator() const { return m_RateDenominator; }
  double FrameRate() const { return static_cast<double>(m_RateNumerator) / m_RateDenominator; }

  // Decodes the picture shown at frame index into frame (made Width() by Height()). Frames are
  // decoded in order, so asking for the next ones is cheap; asking for an earlier one starts
  // again from the beginning. A frame the file leaves out shows the one before it. False when
  // nothing can be shown at that index: the data ended before it, or nothing is open.
  bool ReadFrame(uint32_t index, tSurface& frame);

  // The embedded sound track: empty samples when the file has none (or it can't be decoded).
  bool HasSound() const { return !m_Samples.empty(); }
  // 16-bit PCM, interleaved, the stream's own rate, mono or stereo.
  const tPcmFormat& SoundFormat() const { return m_SoundFormat; }
  const std::vector<uint8_t>& SoundSamples() const { return m_Samples; }

 private:
  struct tDecoder;

  bool OpenNow();
  bool Fail(const std::string& text);
  bool HasAllowedPicture();
  bool ReadStreamFacts();
  void DecodeSound();

  std::string m_HostPath;
  tOpener m_Opener;
  std::string m_ErrorText;
  std::string m_CodecName;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  uint32_t m_FrameCount = 0;
  uint32_t m_RateNumerator = 0;
  uint32_t m_RateDenominator = 1;
  tPcmFormat m_SoundFormat;
  std::vector<uint8_t> m_Samples;
  std::unique_ptr<tDecoder> m_pDecoder;
};
