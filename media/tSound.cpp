/*
 * Loads a PCM waveform file into one buffer of the global sound device and plays it once from a
 * frame position or in a loop. Load releases the old buffer, parses the file with tWaveFile, then
 * creates the buffer; each failure goes through Fail, which builds the message from the path and
 * throws tDSoundError. The block align and frame length kept after a good load let PlayFrom turn a
 * frame position into a byte offset. Every play or stop call does nothing while no buffer is held.
 */
#include "media/tSound.h"

#include "media/SoundDevice.h"
#include "media/tWaveFile.h"
#include "platform/ErrorLog.h"
#include "platform/tPlatform.h"

namespace {

// The message of a failed load holds the path; the error carries its first 99 characters.
constexpr size_t kErrorTextSize = 256;

constexpr char kOpenFailed[] = "Failed to open %s\n";
constexpr char kBufferFailed[] = "Can not create secundary soundbuffer (%s)";

// The message for each way a file can fail to read, in the order they are found.
const char* WaveMessage(tWaveFile::tResult result) {
  // kOk gives null, but Load only asks for a message after a result other than kOk.
  switch (result) {
    case tWaveFile::tResult::kNoWave:
      return "No WAVE chunck in %s\n";
    case tWaveFile::tResult::kNoFormat:
      return "No fmt chunck in %s\n";
    case tWaveFile::tResult::kBadFormatSize:
      return "Bad format chunck size (%s)\n";
    case tWaveFile::tResult::kNoFormatMemory:
      return "Failed to allocate memory for format chunck (%s)\n";
    case tWaveFile::tResult::kFormatReadShort:
      return "Failed to read memory for format chunck (%s)\n";
    case tWaveFile::tResult::kNotPcm:
      return "Not a pcm file (%s)\n";
    case tWaveFile::tResult::kBadFormat:
      return "Bad format chunck in %s\n";
    case tWaveFile::tResult::kNoData:
      return "No data chunck in %s\n";
    case tWaveFile::tResult::kEmptyData:
      return "Failed to get data chunck size (%s)\n";
    case tWaveFile::tResult::kNoDataMemory:
      return "Failed to allocate memory for data chunck (%s)\n";
    case tWaveFile::tResult::kOk:
      break;
  }
  return nullptr;
}

}  // namespace

void tSound::Fail(const char* format, const std::string& path) {
  char text[kErrorTextSize];
  FormatError(text, format, path.c_str());
  // The error keeps what fits of the text.
  std::string message = text;
  // The video player's LoadSoundTrack catches this and plays the video without its sound track.
  throw tDSoundError(message.c_str());
}

void tSound::Load(tPlatform& platform, const std::string& path) {
  // Without a device nothing is thrown and the buffer held before stays.
  if (g_pDirectSound == nullptr) {
    return;
  }
  // A failed reload leaves the sound silent, not holding the one before.
  ReleaseBuffer();
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  if (!file) {
    Fail(kOpenFailed, path);
  }
  tWaveFile wave;
  tWaveFile::tResult result = wave.Read(*file);
  // The file is closed here; the samples live on in wave while the buffer is made.
  file.reset();
  if (result != tWaveFile::tResult::kOk) {
    Fail(WaveMessage(result), path);
  }
  const std::vector<uint8_t>& samples = wave.Samples();
  m_pBuffer = g_pDirectSound->CreateBuffer(wave.Format(), samples.data(), samples.size(), path);
  if (!m_pBuffer) {
    Fail(kBufferFailed, path);
  }
  m_BlockAlign = wave.Format().m_BlockAlign;
  // ReadFormat rejects a zero block align, so this division is safe to do; e.g. 88200 bytes at
  // block align 4 gives 22050 frames, and a trailing partial frame is dropped.
  m_Length = static_cast<uint32_t>(samples.size() / m_BlockAlign);
}

void tSound::PlayFrom(uint32_t position) {
  // An empty sound has length 0, so every position is refused.
  if (!m_pBuffer || position >= m_Length) {
    return;
  }
  // A frame position becomes a byte offset, e.g. frame 100 at block align 4 is byte 400.
  m_pBuffer->SetCurrentPosition(position * m_BlockAlign);
  m_pBuffer->Play(false);
}

void tSound::PlayLooping() {
  if (m_pBuffer) {
    m_pBuffer->Play(true);
  }
}

void tSound::Stop() {
  if (m_pBuffer) {
    m_pBuffer->Stop();
  }
}

bool tSound::IsPlaying() const {
  return m_pBuffer && m_pBuffer->IsPlaying();
}

void tSound::ReleaseBuffer() {
  m_pBuffer.reset();
  // With the length at 0, PlayFrom refuses every position until the next successful load.
  m_Length = 0;
}
