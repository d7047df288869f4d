#include "media/tVideoPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "media/SoundDevice.h"
#include "platform/tPlatform.h"

namespace {

constexpr uint64_t kMsPerSecond = 1000;

using tWide = unsigned __int128;

}  // namespace

tVideoPlayer::tVideoPlayer(tPlatform& platform) : m_Platform(platform) {}

tVideoPlayer::~tVideoPlayer() = default;

void tVideoPlayer::OpenVideo(tVideoOwner& owner, const std::string& aviPath,
                             const std::string& wavPath) {
  // One video at a time: the intro and a page's video may meet here.
  CloseVideo();
  m_pOwner = &owner;
  m_Platform.Report(tEvent("video", {{"op", "open"}, {"file", aviPath}, {"soundtrack", wavPath}}));
  if (OpenDevice(aviPath)) {
    MakeVideoSound(aviPath);
  }
  m_pSoundTrack.reset();
  if (!wavPath.empty()) {
    LoadSoundTrack(wavPath);
  }
}

bool tVideoPlayer::OpenDevice(const std::string& aviPath) {
  auto device = std::make_unique<tAviFile>();
  if (!device->Open(m_Platform.Files(), aviPath)) {
    m_Platform.MessageBox(kErrorCaption, device->ErrorText());
    return false;
  }
  m_pDevice = std::move(device);
  // Every open gets an id of its own, never 0.
  m_DeviceId = ++m_LastDeviceId;
  if (m_DeviceId == 0) {
    m_DeviceId = ++m_LastDeviceId;
  }
  m_LengthFrames = m_pDevice->FrameCount();
  // The playback window starts hidden, at the video's own size.
  m_Window = {};
  m_Window.m_Area = {0, 0, m_pDevice->Width(), m_pDevice->Height()};
  m_ShownFrame = kNoFrame;
  return true;
}

// The video's own sound goes to the sound device whole; what the device can't hold is left
// out, and without a device the video is silent.
void tVideoPlayer::MakeVideoSound(const std::string& aviPath) {
  if (g_pDirectSound == nullptr || !m_pDevice->HasSound()) {
    return;
  }
  const tPcmFormat& format = m_pDevice->SoundFormat();
  const std::vector<uint8_t>& samples = m_pDevice->SoundSamples();
  uint64_t longest = std::min<uint64_t>(tSoundDevice::kMaxBufferBytes,
                                        tSoundDevice::kMaxSeconds * format.m_AvgBytesPerSec);
  size_t bytes =
      std::min<uint64_t>(samples.size(), longest / format.m_BlockAlign * format.m_BlockAlign);
  m_pVideoSound = g_pDirectSound->CreateBuffer(format, samples.data(), bytes, aviPath);
}

void tVideoPlayer::LoadSoundTrack(const std::string& wavPath) {
  m_pSoundTrack = std::make_unique<tSound>();
  try {
    m_pSoundTrack->Load(m_Platform, wavPath);
  } catch (const tSound::tDSoundError&) {
    // The text is in the log already; the video plays without its sound track.
    m_pSoundTrack.reset();
  }
}

void tVideoPlayer::Move(int32_t left, int32_t top) {
  m_Left = left;
  m_Top = top;
  if (m_pDevice) {
    tRect& area = m_Window.m_Area;
    area = {left, top, left + area.Width(), top + area.Height()};
    m_Window.m_OnScreen = false;
  }
}

void tVideoPlayer::Resize(int32_t width, int32_t height) {
  m_Width = width;
  m_Height = height;
  if (m_pDevice) {
    tRect& area = m_Window.m_Area;
    area.right = area.left + width;
    area.bottom = area.top + height;
  }
}

void tVideoPlayer::Play() {
  if (m_pDevice) {
    switch (m_Mode) {
      case tVideoMode::Hidden:
        StopPicture();
        m_Window.m_Visible = false;
        break;
      case tVideoMode::InWindow:
        StartPicture({m_Left, m_Top, m_Left + m_Width, m_Top + m_Height}, false, true);
        break;
      case tVideoMode::FullScreen: {
        tPoint screen = m_pOwner->ScreenSize();
        StartPicture({0, 0, screen.x, screen.y}, true, false);
        break;
      }
      case tVideoMode::DoubleSize: {
        // Twice the size less a pixel, centred on the screen.
        tPoint screen = m_pOwner->ScreenSize();
        int32_t left = (screen.x - 2 * m_Width) / 2;
        int32_t top = (screen.y - 2 * m_Height) / 2;
        StartPicture({left, top, left + 2 * m_Width - 1, top + 2 * m_Height - 1}, true, false);
        break;
      }
    }
  }
  // The sound track starts with the picture, and also when the video itself couldn't be opened.
  if (m_pSoundTrack && m_Mode != tVideoMode::Hidden) {
    m_pSoundTrack->PlayFrom(0);
  }
}

void tVideoPlayer::StartPicture(const tRect& area, bool onScreen, bool notify) {
  m_Window.m_Area = area;
  m_Window.m_OnScreen = onScreen;
  m_Window.m_Visible = true;
  m_Playing = true;
  m_NotifyAtEnd = notify;
  // Full screen gives the screen back when the video ends.
  m_HideAtEnd = m_Mode == tVideoMode::FullScreen;
  m_StartMs = m_pOwner->Clock().NowMs();
  m_Platform.Report(tEvent("video", {{"op", "play"},
                                     {"left", area.left},
                                     {"top", area.top},
                                     {"right", area.right},
                                     {"bottom", area.bottom}}));
  if (m_pVideoSound) {
    m_pVideoSound->SetCurrentPosition(0);
    m_pVideoSound->Play(false);
  }
  // The first frame shows at once.
  Update();
}

void tVideoPlayer::StopPicture() {
  m_Playing = false;
  m_NotifyAtEnd = false;
  if (m_pVideoSound && m_pVideoSound->IsPlaying()) {
    m_pVideoSound->Stop();
  }
}

bool tVideoPlayer::IsPlaying() const {
  return m_pDevice && m_Playing && !IsPastEnd(ElapsedMs());
}

void tVideoPlayer::CloseVideo() {
  if (m_pDevice) {
    m_Platform.Report(tEvent("video", {{"op", "close"}}));
  }
  StopPicture();
  m_pVideoSound.reset();
  m_pDevice.reset();
  m_DeviceId = 0;
  m_LengthFrames = 0;
  m_Window = {};
  m_Frame = tSurface();
  m_ShownFrame = kNoFrame;
  if (m_pSoundTrack && m_pSoundTrack->IsPlaying()) {
    m_pSoundTrack->Stop();
  }
  m_pSoundTrack.reset();
}

void tVideoPlayer::Update() {
  if (!m_pDevice || !m_Playing) {
    return;
  }
  uint64_t elapsedMs = ElapsedMs();
  if (IsPastEnd(elapsedMs)) {
    Finish();
    return;
  }
  uint32_t due = FrameAt(elapsedMs);
  if (!ShowFrame(due)) {
    // The data ends before the length the file states: the video ends here.
    m_LengthFrames = due;
    Finish();
  }
}

// The last frame stays in the window until the video is closed.
void tVideoPlayer::Finish() {
  if (m_LengthFrames > 0) {
    ShowFrame(m_LengthFrames - 1);
  }
  m_Playing = false;
  if (m_HideAtEnd) {
    m_Window.m_Visible = false;
  }
  if (m_NotifyAtEnd) {
    m_NotifyAtEnd = false;
    m_pOwner->PostVideoNotify(m_DeviceId);
  }
}

bool tVideoPlayer::ShowFrame(uint32_t index) {
  if (index == m_ShownFrame) {
    return true;
  }
  if (!m_pDevice->ReadFrame(index, m_Frame)) {
    return false;
  }
  m_ShownFrame = index;
  m_Window.m_pFrame = &m_Frame;
  return true;
}

bool tVideoPlayer::IsCurrentDevice(uint32_t deviceId) const {
  return m_pDevice && deviceId != 0 && deviceId == m_DeviceId;
}

uint64_t tVideoPlayer::ElapsedMs() const {
  uint64_t now = m_pOwner->Clock().NowMs();
  return now > m_StartMs ? now - m_StartMs : 0;
}

// Frame k shows from k / rate seconds after the start; the video is over at length / rate.
bool tVideoPlayer::IsPastEnd(uint64_t elapsedMs) const {
  return tWide{elapsedMs} * m_pDevice->RateNumerator() >=
         tWide{m_LengthFrames} * kMsPerSecond * m_pDevice->RateDenominator();
}

uint32_t tVideoPlayer::FrameAt(uint64_t elapsedMs) const {
  tWide frame = tWide{elapsedMs} * m_pDevice->RateNumerator() /
                (tWide{kMsPerSecond} * m_pDevice->RateDenominator());
  return static_cast<uint32_t>(std::min<tWide>(frame, m_LengthFrames - 1));
}
