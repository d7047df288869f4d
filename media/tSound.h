#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tAnyError.h"
#include "platform/tSoundDevice.h"
#include "render/tClickSound.h"

class tPlatform;

// One waveform file held whole in one buffer of the program's sound device (g_pDirectSound).
// A sound without a buffer is valid: every operation on it does nothing.
class tSound : public tClickSound {
 public:
  // A sound that could not be loaded; its text is in the error log before it is thrown.
  struct tDSoundError : tAnyError {
    using tAnyError::tAnyError;
  };

  tSound() = default;
  ~tSound() override = default;
  tSound(const tSound&) = delete;
  tSound& operator=(const tSound&) = delete;

  // Loads a PCM waveform file, named by its Windows path, into a new buffer; the sound held before
  // goes first. Throws tDSoundError when the file can't be loaded. Without a device it returns at
  // once and nothing changes.
  void Load(tPlatform& platform, const std::string& path);
  // Plays once from a position in sample frames, starting again when the sound plays already; a
  // position at or past the end plays nothing.
  void PlayFrom(uint32_t position) override;
  // Plays from where the sound stands, round and round.
  void PlayLooping();
  // Stops where the sound is.
  void Stop();
  bool IsPlaying() const;
  void ReleaseBuffer();

  // Bytes per sample frame of the loaded file.
  uint32_t BlockAlign() const { return m_BlockAlign; }
  // The sound's length in sample frames.
  uint32_t Length() const { return m_Length; }
  const tSoundBuffer* Buffer() const { return m_pBuffer.get(); }

 private:
  // Logs the message made with the path and throws it.
  [[noreturn]] static void Fail(const char* format, const std::string& path);

  uint32_t m_BlockAlign = 0;
  std::unique_ptr<tSoundBuffer> m_pBuffer;
  uint32_t m_Length = 0;
};
