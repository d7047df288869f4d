#include "platform/sdl/tSdlSoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr uint16_t kBitsPerByte = 8;
// The silence of unsigned 8-bit samples; signed 16-bit ones are silent at zero.
constexpr uint8_t kSilence8Bit = 0x80;
// Silence fed after a sound to carry its last frames through the resampler: a quarter of a
// second and some frames more.
constexpr uint32_t kTailFractionOfSecond = 4;
constexpr uint32_t kTailFrames = 1024;
constexpr uint64_t kMsPerSecond = 1000;
// The farewell output asks for about a twentieth of a second at a time, in a power of two of
// sample frames as SDL wants, and no less than this.
constexpr uint16_t kMinQueueFrames = 64;
constexpr uint32_t kQueueSlicesPerSecond = 20;
// How often the farewell looks whether its samples are gone, and how long past its length it
// waits at most for an output that has stalled.
constexpr uint32_t kPollMs = 10;
constexpr uint64_t kStallMarginMs = 1000;

SDL_AudioFormat SourceFormat(const tPcmFormat& format) {
  return format.m_BitsPerSample == kBitsPerByte ? AUDIO_U8 : AUDIO_S16LSB;
}

uint16_t QueueFramesFor(uint32_t samplesPerSec) {
  uint32_t frames = kMinQueueFrames;
  while (frames * 2 <= samplesPerSec / kQueueSlicesPerSecond &&
         frames * 2 <= std::numeric_limits<uint16_t>::max()) {
    frames *= 2;
  }
  return static_cast<uint16_t>(frames);
}

int16_t Clamp16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

}  // namespace

struct tSdlSoundDevice::tMix {
  // 0 while no output is open: nobody else touches the buffers then.
  SDL_AudioDeviceID m_DeviceId = 0;
  bool m_Focused = true;
  std::vector<tBuffer*> m_Buffers;
  std::vector<int32_t> m_Sum;

  void Lock() const {
    if (m_DeviceId != 0) {
      SDL_LockAudioDevice(m_DeviceId);
    }
  }
  void Unlock() const {
    if (m_DeviceId != 0) {
      SDL_UnlockAudioDevice(m_DeviceId);
    }
  }
  void Mix(int16_t* out, size_t frames);
};

// One sound in the output's format; its position is a frame of the converted samples, which
// the buffer's own byte offsets map to in proportion.
class tSdlSoundDevice::tBuffer : public tSoundBuffer {
 public:
  tBuffer(std::shared_ptr<tMix> mix, const tPcmFormat& format, size_t bytes,
          std::vector<int16_t> samples)
      : m_pMix(std::move(mix)),
        m_BlockAlign(format.m_BlockAlign),
        m_Bytes(bytes),
        m_SourceFrames(bytes / format.m_BlockAlign),
        m_Samples(std::move(samples)),
        m_Frames(m_Samples.size() / kOutputChannels) {
    m_pMix->Lock();
    m_pMix->m_Buffers.push_back(this);
    m_pMix->Unlock();
  }

  ~tBuffer() override {
    m_pMix->Lock();
    std::erase(m_pMix->m_Buffers, this);
    m_pMix->Unlock();
  }

  bool SetCurrentPosition(uint32_t byteOffset) override {
    if (byteOffset >= m_Bytes) {
      return false;
    }
    // Rounded up, so that the position read back is the one set wherever the output has at
    // least as many frames as the source.
    uint64_t sourceFrame = byteOffset / m_BlockAlign;
    uint64_t frame = (sourceFrame * m_Frames + m_SourceFrames - 1) / m_SourceFrames;
    m_pMix->Lock();
    m_Position = std::min<uint64_t>(frame, m_Frames);
    m_pMix->Unlock();
    return true;
  }

  uint32_t GetCurrentPosition() const override {
    m_pMix->Lock();
    uint64_t frame = m_Position;
    m_pMix->Unlock();
    uint64_t sourceFrame = m_Frames == 0 ? 0 : frame * m_SourceFrames / m_Frames;
    return static_cast<uint32_t>(sourceFrame * m_BlockAlign);
  }

  bool Play(bool looping) override {
    m_pMix->Lock();
    m_Playing = true;
    m_Looping = looping;
    m_pMix->Unlock();
    return true;
  }

  bool Stop() override {
    m_pMix->Lock();
    m_Playing = false;
    m_pMix->Unlock();
    return true;
  }

  bool IsPlaying() const override {
    m_pMix->Lock();
    bool playing = m_Playing;
    m_pMix->Unlock();
    return playing;
  }

  // Adds the next frames to the sum (or only moves on, when not audible); the output's lock is
  // held.
  void MixInto(int32_t* sum, size_t frames, bool audible) {
    size_t done = 0;
    while (done < frames && m_Playing) {
      if (m_Frames == 0) {
        // Too short to be heard at the output's rate: a loop goes on in silence.
        m_Playing = m_Looping;
        return;
      }
      size_t count = std::min<uint64_t>(frames - done, m_Frames - m_Position);
      if (audible) {
        const int16_t* from = &m_Samples[m_Position * kOutputChannels];
        int32_t* to = sum + done * kOutputChannels;
        for (size_t i = 0; i < count * kOutputChannels; ++i) {
          to[i] += from[i];
        }
      }
      m_Position += count;
      done += count;
      if (m_Position >= m_Frames) {
        // A sound played to its end stands at its start again.
        m_Position = 0;
        m_Playing = m_Looping;
      }
    }
  }

 private:
  std::shared_ptr<tMix> m_pMix;
  uint32_t m_BlockAlign;
  size_t m_Bytes;
  uint64_t m_SourceFrames;
  std::vector<int16_t> m_Samples;
  uint64_t m_Frames;
  uint64_t m_Position = 0;
  bool m_Playing = false;
  bool m_Looping = false;
};

void tSdlSoundDevice::tMix::Mix(int16_t* out, size_t frames) {
  size_t count = frames * kOutputChannels;
  if (m_Sum.size() < count) {
    m_Sum.resize(count);
  }
  std::fill_n(m_Sum.begin(), count, 0);
  for (tBuffer* buffer : m_Buffers) {
    buffer->MixInto(m_Sum.data(), frames, m_Focused);
  }
  for (size_t i = 0; i < count; ++i) {
    out[i] = Clamp16(m_Sum[i]);
  }
}

tSdlSoundDevice::tSdlSoundDevice() : m_pMix(std::make_shared<tMix>()) {}

tSdlSoundDevice::~tSdlSoundDevice() {
  if (m_pMix->m_DeviceId != 0) {
    SDL_CloseAudioDevice(m_pMix->m_DeviceId);
    m_pMix->m_DeviceId = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::unique_ptr<tSdlSoundDevice> tSdlSoundDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  auto device = std::make_unique<tSdlSoundDevice>();
  SDL_AudioSpec wanted = {};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kOutputChannels;
  wanted.samples = kOutputFrames;
  wanted.callback = AudioCallback;
  wanted.userdata = device->m_pMix.get();
  SDL_AudioSpec obtained;
  // No changes allowed: SDL converts the mix for the hardware where it must.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->m_pMix->m_DeviceId = id;
  SDL_PauseAudioDevice(id, 0);
  return device;
}

void tSdlSoundDevice::AudioCallback(void* userdata, uint8_t* stream, int length) {
  auto* mix = static_cast<tMix*>(userdata);
  size_t frames = static_cast<size_t>(length) / (kOutputChannels * sizeof(int16_t));
  mix->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

std::unique_ptr<tSoundBuffer> tSdlSoundDevice::CreateBuffer(const tPcmFormat& format,
                                                            const uint8_t* samples, size_t bytes,
                                                            const std::string& /*name*/) {
  if (samples == nullptr || !CanHold(format, bytes)) {
    return nullptr;
  }
  try {
    std::optional<std::vector<int16_t>> converted = Convert(format, samples, bytes);
    if (!converted) {
      return nullptr;
    }
    return std::make_unique<tBuffer>(m_pMix, format, bytes, std::move(*converted));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void tSdlSoundDevice::SetFocus(bool focused) {
  m_pMix->Lock();
  m_pMix->m_Focused = focused;
  m_pMix->Unlock();
}

void tSdlSoundDevice::Mix(int16_t* out, size_t frames) {
  m_pMix->Lock();
  m_pMix->Mix(out, frames);
  m_pMix->Unlock();
}

std::optional<std::vector<int16_t>> tSdlSoundDevice::Convert(const tPcmFormat& format,
                                                             const uint8_t* samples, size_t bytes) {
  if (samples == nullptr || !CanHold(format, bytes)) {
    return std::nullopt;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(
      SourceFormat(format), static_cast<Uint8>(format.m_Channels),
      static_cast<int>(format.m_SamplesPerSec), AUDIO_S16SYS, kOutputChannels, kOutputRate);
  if (stream == nullptr) {
    return std::nullopt;
  }
  uint64_t frames = bytes / format.m_BlockAlign;
  // The resampler keeps back the last few hundred frames it is given even when flushed: silence
  // after the sound carries them out, and is cut off again below.
  std::vector<uint8_t> tail(
      (format.m_SamplesPerSec / kTailFractionOfSecond + kTailFrames) * format.m_BlockAlign,
      format.m_BitsPerSample == kBitsPerByte ? kSilence8Bit : 0);
  bool fed =
      SDL_AudioStreamPut(stream, samples, static_cast<int>(frames * format.m_BlockAlign)) == 0 &&
      SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0;
  std::vector<int16_t> converted;
  while (fed) {
    int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0) {
      break;
    }
    size_t used = converted.size();
    converted.resize(used + static_cast<size_t>(available) / sizeof(int16_t));
    int got = SDL_AudioStreamGet(stream, converted.data() + used, available);
    if (got < 0) {
      fed = false;
      break;
    }
    converted.resize(used + static_cast<size_t>(got) / sizeof(int16_t));
  }
  SDL_FreeAudioStream(stream);
  if (!fed) {
    return std::nullopt;
  }
  // Exactly as long as the sound at the output's rate.
  uint64_t outputFrames =
      (frames * kOutputRate + format.m_SamplesPerSec / 2) / format.m_SamplesPerSec;
  converted.resize(outputFrames * kOutputChannels, 0);
  return converted;
}

bool tSdlSoundDevice::PlayToEnd(const tPcmFormat& format, const uint8_t* samples, size_t bytes) {
  if (samples == nullptr || !CanHold(format, bytes) || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  SDL_AudioSpec wanted = {};
  wanted.freq = static_cast<int>(format.m_SamplesPerSec);
  wanted.format = SourceFormat(format);
  wanted.channels = static_cast<Uint8>(format.m_Channels);
  wanted.samples = QueueFramesFor(format.m_SamplesPerSec);
  SDL_AudioSpec obtained;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  size_t wholeFrames = bytes / format.m_BlockAlign * format.m_BlockAlign;
  bool queued = SDL_QueueAudio(id, samples, static_cast<Uint32>(wholeFrames)) == 0;
  if (queued) {
    SDL_PauseAudioDevice(id, 0);
    uint64_t lengthMs = wholeFrames / format.m_BlockAlign * kMsPerSecond / format.m_SamplesPerSec;
    uint64_t deadline = SDL_GetTicks64() + lengthMs + kStallMarginMs;
    while (SDL_GetQueuedAudioSize(id) > 0 && SDL_GetTicks64() < deadline) {
      SDL_Delay(kPollMs);
    }
    // The last samples taken from the queue are still on their way to the speakers.
    SDL_Delay(
        static_cast<Uint32>(wanted.samples * kMsPerSecond / format.m_SamplesPerSec + kPollMs));
  }
  SDL_CloseAudioDevice(id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return queued;
}
