#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/tAviFile.h"
#include "media/tSound.h"
#include "media/tVideoMode.h"
#include "media/tVideoOwner.h"
#include "media/tVideoWindow.h"
#include "platform/tSoundDevice.h"
#include "render/tSurface.h"

class tPlatform;

// Plays one AVI video at a time for its owner window: the picture in a playback window that the
// owner draws over its client area (VideoWindow), the video's own sound and a separate sound
// track alongside. The frames follow the owner's clock: the owner calls Update from its loop
// and timer, and in InWindow mode it is told the end by a posted notification that carries the
// id of the open video ("device").
class tVideoPlayer {
 public:
  static constexpr char kErrorCaption[] = "avi error";

  explicit tVideoPlayer(tPlatform& platform);
  // Frees what is open without notifying anyone.
  virtual ~tVideoPlayer();
  tVideoPlayer(const tVideoPlayer&) = delete;
  tVideoPlayer& operator=(const tVideoPlayer&) = delete;

  // Opens the video (Windows path) hidden and replaces the sound track with wavPath's (none
  // when empty). A video that is still open is closed first. A video that can't be opened is
  // told in a message box and leaves no device, but the sound track is loaded all the same; a
  // sound track that can't be loaded (its error is in the log) leaves the video without one.
  void OpenVideo(tVideoOwner& owner, const std::string& aviPath, const std::string& wavPath);
  // Stores the position and moves the playback window there (it is not drawn anew).
  void Move(int32_t left, int32_t top);
  // Stores the size and resizes the playback window (it is not drawn anew).
  void Resize(int32_t width, int32_t height);
  void SetMode(tVideoMode mode) { m_Mode = mode; }
  // Shows and plays the video from its first frame as the mode says, then starts the sound
  // track (unless the mode is Hidden).
  void Play();
  // Whether the video plays now: from Play until its last frame's time is over.
  bool IsPlaying() const;
  // Closes the video and its playback window and deletes the sound track; both stop sounding.
  void CloseVideo();

  // Shows the frame due at the clock's time now and, once the last frame's time is over, ends
  // the play (posting the end notification in InWindow mode, once).
  void Update();
  // Whether an end notification with this id belongs to the video open now; a late one of a
  // video closed since does not.
  bool IsCurrentDevice(uint32_t deviceId) const;
  const tVideoWindow& VideoWindow() const { return m_Window; }

  uint32_t DeviceId() const { return m_DeviceId; }
  uint32_t LengthFrames() const { return m_LengthFrames; }
  tVideoMode Mode() const { return m_Mode; }
  const tSound* SoundTrack() const { return m_pSoundTrack.get(); }

 private:
  static constexpr uint32_t kNoFrame = UINT32_MAX;

  bool OpenDevice(const std::string& aviPath);
  void MakeVideoSound(const std::string& aviPath);
  void LoadSoundTrack(const std::string& wavPath);
  void StartPicture(const tRect& area, bool onScreen, bool notify);
  void StopPicture();
  bool ShowFrame(uint32_t index);
  void Finish();
  uint64_t ElapsedMs() const;
  bool IsPastEnd(uint64_t elapsedMs) const;
  uint32_t FrameAt(uint64_t elapsedMs) const;

  tPlatform& m_Platform;
  tVideoOwner* m_pOwner = nullptr;
  // The open video; null while no device is open.
  std::unique_ptr<tAviFile> m_pDevice;
  uint32_t m_DeviceId = 0;
  uint32_t m_LastDeviceId = 0;
  int32_t m_Left = 160;
  int32_t m_Top = 120;
  int32_t m_Width = 320;
  int32_t m_Height = 240;
  tVideoMode m_Mode = tVideoMode::Hidden;
  uint32_t m_LengthFrames = 0;
  std::unique_ptr<tSound> m_pSoundTrack;

  // The video's own sound, played with the picture.
  std::unique_ptr<tSoundBuffer> m_pVideoSound;
  tVideoWindow m_Window;
  tSurface m_Frame;
  uint32_t m_ShownFrame = kNoFrame;
  bool m_Playing = false;
  bool m_NotifyAtEnd = false;
  bool m_HideAtEnd = false;
  uint64_t m_StartMs = 0;
};
