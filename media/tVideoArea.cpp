/*
 * Plays the main window's videos through the shared tVideoPlayer and hands the tune over around
 * them. Every member is a reference to an object of the window, including the window and tune
 * pointers, so the objects in place at each call are used. PlayVideo sets the restart flag, which
 * StopVideo and OnVideoNotify read to decide whether the tune loops again once the video is
 * closed.
 */
#include "media/tVideoArea.h"

#include "media/tVideoMode.h"
#include "media/tVideoPlayer.h"
#include "platform/tPlatform.h"
#include "render/ScreenTable.h"

namespace {

constexpr char kIntroVideo[] = "_kd_data\\intro.avi";
constexpr char kIntroSoundTrack[] = "_kd_data\\intro.wav";
constexpr size_t kExtensionLength = 4;
constexpr char kSoundTrackExtension[] = ".wav";

}  // namespace

// The window and tune pointers are read at each call, so both must be set before any video plays,
// since the play and stop paths use them without a null check.
tVideoArea::tVideoArea(tPlatform& platform, tVideoPlayer& video, tVideoOwner& owner,
                       const std::unique_ptr<tWindow>& window, const std::unique_ptr<tSound>& tune,
                       bool& restartTune)
    : m_Platform(platform),
      m_Video(video),
      m_Owner(owner),
      m_pWindow(window),
      m_pSoundTune(tune),
      m_RestartTune(restartTune) {}

void tVideoArea::PlayVideo(const std::string& aviPath, const std::string& wavPath, bool stopTune,
                           bool restartTune, const tRect& area) {
  // OpenVideo leaves the video hidden at its own size; Move, Resize and SetMode store what Play
  // then reads to place the picture.
  m_Video.OpenVideo(m_Owner, aviPath, wavPath);
  m_Video.Move(area.left, area.top);
  m_Video.Resize(area.Width(), area.Height());
  m_Video.SetMode(tVideoMode::InWindow);
  m_Video.Play();
  // The window is repainted so it draws the playback area.
  m_pWindow->Invalidate();
  if (stopTune) {
    m_pSoundTune->Stop();
  }
  m_RestartTune = restartTune;
}

void tVideoArea::PlayVideoWithTune(const std::string& aviPath) {
  // A path shorter than 4 characters gives just ".wav", e.g. "a.avi" gives "a.wav".
  std::string soundTrack =
      (aviPath.size() >= kExtensionLength ? aviPath.substr(0, aviPath.size() - kExtensionLength)
                                          : "") +
      kSoundTrackExtension;
  if (!m_Platform.Files().CanOpen(soundTrack)) {
    soundTrack.clear();
  }
  // The tune's state decides both flags: a playing tune stops and returns afterwards.
  bool tunePlaying = m_pSoundTune->IsPlaying();
  PlayVideo(aviPath, soundTrack, tunePlaying, tunePlaying, kVideoArea);
}

void tVideoArea::StopVideo() {
  // With nothing playing, the tune is left as it is.
  if (!m_Video.IsPlaying()) {
    return;
  }
  m_Video.CloseVideo();
  m_pWindow->Invalidate();
  if (m_RestartTune) {
    m_pSoundTune->PlayLooping();
  }
}

void tVideoArea::PlayIntro(bool soundOn) {
  // The tune always stops for the intro; soundOn decides whether it returns.
  PlayVideo(kIntroVideo, kIntroSoundTrack, true, soundOn, kIntroArea);
}

void tVideoArea::OnVideoNotify(uint32_t deviceId) {
  // The end of a video closed since (cut short, or replaced by another) is no news.
  if (!m_Video.IsCurrentDevice(deviceId)) {
    return;
  }
  // This does the same as StopVideo, but skips the IsPlaying check because a notification comes
  // only after the video's time is over.
  m_Video.CloseVideo();
  m_pWindow->Invalidate();
  if (m_RestartTune) {
    m_pSoundTune->PlayLooping();
  }
}
