#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/tSound.h"
#include "platform/tRect.h"
#include "platform/tWindow.h"

class tPlatform;
class tVideoOwner;
class tVideoPlayer;

// Videos in the main window: the intro, page videos and video items, and the tune that makes
// way for them. The player, the tune and the restart flag are the window's.
class tVideoArea {
 public:
  // The window and the tune are the main window's, made when the window is created.
  tVideoArea(tPlatform& platform, tVideoPlayer& video, tVideoOwner& owner,
             const std::unique_ptr<tWindow>& window, const std::unique_ptr<tSound>& tune,
             bool& restartTune);
  tVideoArea(const tVideoArea&) = delete;
  tVideoArea& operator=(const tVideoArea&) = delete;

  void PlayVideo(const std::string& aviPath, const std::string& wavPath, bool stopTune,
                 bool restartTune, const tRect& area);
  void StopVideo();
  // A page's or an item's video in their area, with the ".wav" beside it as its sound track when
  // there is one; a tune that plays stops for it and comes back when it ends or is cut short.
  void PlayVideoWithTune(const std::string& aviPath);
  // The intro with its own sound track; the tune follows it when the sound is on.
  void PlayIntro(bool soundOn);
  // The end of the video of a device.
  void OnVideoNotify(uint32_t deviceId);

 private:
  tPlatform& m_Platform;
  tVideoPlayer& m_Video;
  tVideoOwner& m_Owner;
  const std::unique_ptr<tWindow>& m_pWindow;
  const std::unique_ptr<tSound>& m_pSoundTune;
  bool& m_RestartTune;
};
