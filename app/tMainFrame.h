#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/tPage.h"
#include "media/tSound.h"
#include "media/tVideoArea.h"
#include "media/tVideoOwner.h"
#include "media/tVideoPlayer.h"
#include "navigation/tItemActions.h"
#include "navigation/tPageNavigation.h"
#include "platform/tPlatform.h"
#include "platform/tWindow.h"
#include "render/ScreenTable.h"
#include "render/tAnimations.h"
#include "render/tBitmapClickButton.h"
#include "render/tBitmapToggleButton.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tDibStrip.h"
#include "render/tInfoText.h"
#include "render/tInfoTextArea.h"
#include "render/tItemList.h"
#include "render/tSurface.h"

// The whole visible menu: one borderless 800 by 600 window that owns every screen object,
// composes each repaint in an off-screen frame and copies it to the screen in one piece.
// Its parts do the work of their subsystems (page navigation, item actions, animations, the
// video area, the info text); the window routes its messages to them.
class tMainFrame : public tWindowHandler, public tVideoOwner {
 public:
  // The window's client size: the fixed design.
  static constexpr int32_t kWidth = kScreenWidth;
  static constexpr int32_t kHeight = kScreenHeight;
  static constexpr uint32_t kAnimationTimer = 1234;
  static constexpr uint32_t kAnimationPeriodMs = 25;
  // The two web links of the screen, bare host names the shell opens in the browser.
  static constexpr char kMagazineSite[] = "www.kaderon.nl";
  static constexpr char kPublisherSite[] = "www.orvel.nl";

  // startPage is the command line's page id; none when none was given (an empty word names
  // the page whose id is empty).
  tMainFrame(tPlatform& platform, std::optional<std::string> startPage);
  ~tMainFrame() override;
  tMainFrame(const tMainFrame&) = delete;
  tMainFrame& operator=(const tMainFrame&) = delete;

  // Creates the window centred on the screen and runs the creation sequence; false when the
  // platform could not make the window.
  bool Create();
  tWindow* Window() { return m_pWindow.get(); }
  bool IsDestroyed() const { return m_Destroyed; }

  // The window's messages.
  void OnPaint() override;
  void OnClose() override;
  void OnEndSession() override;
  void OnKeyDown(uint32_t virtualKey) override;
  void OnLButtonDown(tPoint point) override;
  void OnLButtonUp(tPoint point) override;
  void OnMouseMove(tPoint point) override;
  void OnMouseWheel(int32_t delta, tPoint point) override;
  void OnTimer(uint32_t id) override;
  void OnVideoNotify(uint32_t deviceId) override;
  void OnIdle() override;
  // The palette messages: true colour never sends them, the window answers them all the same.
  uint32_t OnQueryNewPalette();
  void OnPaletteChanged(bool changedByThisWindow);

  // The video owner.
  void PostVideoNotify(uint32_t deviceId) override;
  tClock& Clock() override { return m_Platform.Clock(); }
  tPoint ScreenSize() const override { return m_Platform.ScreenSize(); }

  // Shutdown: the timer, the sounds, the device, the catalogue, then the pending command and
  // the farewell sound; then the window goes.
  bool DestroyWindow();

  // Members, in the order they are made.
  bool m_Unlocked = false;
  bool m_Ready = false;
  bool m_PlayExtro = false;
  tDib m_Background;
  tDibPalette m_Palette;
  tSurface m_FrameDC;
  std::unique_ptr<tSound> m_pSoundClick;
  std::unique_ptr<tSound> m_pSoundLink;
  std::unique_ptr<tSound> m_pSoundTune;
  std::unique_ptr<tSound> m_pSoundBadPass;
  std::array<tBitmapClickButton, 3> m_PageButtons;
  tBitmapToggleButton m_SoundButton;
  tBitmapClickButton m_ExitButton;
  tBitmapClickButton m_LogoButton;
  tDib m_ItemPicture;
  tDib m_PagePicture;
  tItemList m_ItemList;
  tDibStrip m_Anim03;
  tDibStrip m_Anim04;
  tDibStrip m_Matrix1;
  tDibStrip m_Matrix2;
  tDibStrip m_KdAnim;
  std::string m_ExitDirectory;
  std::string m_ExitCommand;
  bool m_RestartTune = false;
  tVideoPlayer m_Video;
  bool m_HandCursor = false;

 private:
  tRect CentredRect() const;
  void LoadSounds();
  std::unique_ptr<tSound> LoadSound(const char* path);
  void SetUpButtons();
  void ReadSoundSetting();
  // Selects the window's palette into a surface and realizes it, as every drawing does first.
  void PreparePalette(tSurface& surface);
  // The client surface, ready for drawing.
  tSurface& ClientSurface();
  // Whether the background covers the whole frame, so that composing the frame leaves nothing
  // of what the frame held before.
  bool BackgroundCoversFrame() const;
  void ComposeFrame();
  void DrawButtons(tSurface& surface);
  void AcceptSelectedItem(tSurface& surface);
  void ToggleSound();
  void ReleaseButtons(tPoint point, tSurface& surface);
  void SetCursorFor(tPoint point);

  tPlatform& m_Platform;
  std::optional<std::string> m_StartPage;
  std::unique_ptr<tWindow> m_pWindow;
  tInfoText m_InfoText;
  bool m_Destroyed = false;

 public:
  // The parts, made with the window object; each works on the members above it is handed.
  tVideoArea m_VideoArea;
  tPageNavigation m_Navigation;
  tItemActions m_ItemActions;
  tAnimations m_Animations;
  tInfoTextArea m_InfoTextArea;
};
