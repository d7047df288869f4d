#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tSurface;

// Writes an AVI video of the kind the menu plays: Microsoft Video 1 or Cinepak pictures and,
// when asked for, a 16-bit PCM sound track in the same file. The bytes depend only on what is
// written: no time stamps, no version strings of the encoder.
//
// Both codings work in blocks of 4 by 4 pixels. Cinepak carries any picture size: a picture
// whose sides are no multiples of 4 is coded with its right column and bottom row repeated up
// to the next multiple, and the file states the true size, which is what a player shows.
// Microsoft Video 1 can't state a size its blocks don't fill, so it refuses such a size.
class tAviWriter {
 public:
  enum class tCodec {
    kMsVideo1,
    kCinepak,
  };

  struct tOptions {
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Frames per second as a fraction.
    int32_t m_RateNumerator = 10;
    int32_t m_RateDenominator = 1;
    tCodec m_Codec = tCodec::kMsVideo1;
    // Every frame coded whole when 1, so a damaged one can't spoil the next; more frames in a
    // group make a smaller file.
    int32_t m_KeyFrameInterval = 1;
    // Interleaved samples of the sound track; none: the file has no sound stream.
    std::vector<int16_t> m_Samples;
    int32_t m_Channels = 1;
    int32_t m_SampleRate = 22050;
  };

  // The largest side a video may have, as the menu's player takes it.
  static constexpr int32_t kMaxSide = 4096;

  tAviWriter();
  ~tAviWriter();
  tAviWriter(const tAviWriter&) = delete;
  tAviWriter& operator=(const tAviWriter&) = delete;

  // Starts the file at a host path (replacing what is there) and writes the sound track. False,
  // with ErrorText() saying why, when the options can't be coded or the file can't be written.
  bool Open(const std::string& hostPath, const tOptions& options);
  // Adds the picture shown from frame index on; the picture must have the video's size. Indexes
  // must rise; frames skipped between two pictures are left out of the file (an empty chunk
  // each), so the picture before them stays on the screen.
  bool WriteFrame(uint32_t index, const tSurface& picture);
  // Codes what the encoder still holds and ends the file. False when anything since Open
  // failed: the file is then not a finished video.
  bool Close();

  const std::string& ErrorText() const { return m_ErrorText; }

 private:
  struct tMuxer;

  bool Fail(const std::string& text);
  bool CheckOptions(const tOptions& options);
  bool WriteSound(const tOptions& options);

  std::unique_ptr<tMuxer> m_pMuxer;
  std::string m_ErrorText;
  int64_t m_NextIndex = 0;
};
