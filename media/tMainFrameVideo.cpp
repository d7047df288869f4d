// Videos in the main window: the intro, page videos and video items.
#include "app/tMainFrame.h"
#include "render/tButtonState.h"

namespace {

// The same intro paths appear in tVideoArea.cpp, so a change to one should be matched in the
// other.
constexpr char kIntroVideo[] = "_kd_data\\intro.avi";
constexpr char kIntroSoundTrack[] = "_kd_data\\intro.wav";
constexpr tRect kIntroArea{1, 200, 427, 440};
// Where page and item videos play.
constexpr tRect kVideoArea{107, 200, 427, 440};
// Characters cut from the end of a video path before ".wav" is added, e.g. "_kd_data\\page.avi"
// becomes "_kd_data\\page.wav".
constexpr size_t kExtensionLength = 4;
constexpr char kSoundTrackExtension[] = ".wav";

}  // namespace

void tMainFrame::PlayVideo(const std::string& aviPath, const std::string& wavPath, bool stopTune,
                           bool restartTune, const tRect& area) {
  // OpenVideo closes any open video first; position, size and mode must all be set before Play,
  // which reads them to place the picture.
  m_Video.OpenVideo(*this, aviPath, wavPath);
  m_Video.Move(area.left, area.top);
  m_Video.Resize(area.Width(), area.Height());
  m_Video.SetMode(tVideoMode::InWindow);
  m_Video.Play();
  m_pWindow->Invalidate();
  if (stopTune) {
    m_pSoundTune->Stop();
  }
  // StopVideo and OnVideoNotify read this flag to decide whether the tune loops again.
  m_RestartTune = restartTune;
}

void tMainFrame::PlayVideoWithTune(const std::string& aviPath) {
  std::string soundTrack =
      (aviPath.size() >= kExtensionLength ? aviPath.substr(0, aviPath.size() - kExtensionLength)
                                          : "") +
      kSoundTrackExtension;
  // A sound track that can't be opened becomes empty, which OpenVideo takes as no sound track.
  if (!m_Platform.Files().CanOpen(soundTrack)) {
    soundTrack.clear();
  }
  // A playing tune is stopped and comes back afterwards; a silent tune stays silent.
  bool tunePlaying = m_pSoundTune->IsPlaying();
  PlayVideo(aviPath, soundTrack, tunePlaying, tunePlaying, kVideoArea);
}

void tMainFrame::StopVideo() {
  // A video whose time is over is closed by OnVideoNotify, which also restarts the tune.
  if (!m_Video.IsPlaying()) {
    return;
  }
  m_Video.CloseVideo();
  m_pWindow->Invalidate();
  if (m_RestartTune) {
    m_pSoundTune->PlayLooping();
  }
}

void tMainFrame::PlayIntro() {
  // The tune always stops for the intro and returns only when the sound button is in its Normal
  // state.
  PlayVideo(kIntroVideo, kIntroSoundTrack, true, m_SoundButton.GetState() == Normal, kIntroArea);
}

void tMainFrame::OnVideoNotify(uint32_t deviceId) {
  // The end of a video closed since (cut short, or replaced by another) is no news.
  if (!m_Video.IsCurrentDevice(deviceId)) {
    return;
  }
  m_Video.CloseVideo();
  m_pWindow->Invalidate();
  if (m_RestartTune) {
    m_pSoundTune->PlayLooping();
  }
}

void tMainFrame::PostVideoNotify(uint32_t deviceId) {
  // Without a window the end notification is dropped.
  if (m_pWindow) {
    m_pWindow->PostVideoNotify(deviceId);
  }
}

void tMainFrame::OnIdle() {
  m_Video.Update();
}
