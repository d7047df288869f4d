#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/tPage.h"
#include "media/tSound.h"
#include "media/tVideoOwner.h"
#include "media/tVideoPlayer.h"
#include "platform/tPlatform.h"
#include "platform/tWindow.h"
#include "render/tBitmapClickButton.h"
#include "render/tBitmapToggleButton.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tDibStrip.h"
#include "render/tInfoText.h"
#include "render/tItemList.h"
#include "render/tSurface.h"

// The whole visible menu: one borderless 800 by 600 window that owns every screen object,
// composes each repaint in an off-screen frame and copies it to the screen in one piece.
// Its operations live with their subsystems: input, pages, item actions and the timer in
// navigation/, the info text in render/, videos in media/.
class tMainFrame : public tWindowHandler, public tVideoOwner {
 public:
  // The window's client size: the fixed design.
  static constexpr int32_t kWidth = 800;
  static constexpr int32_t kHeight = 600;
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

  // Page navigation.
  bool ShowPage(const std::string& id);
  // Videos in the window.
  void PlayVideo(const std::string& aviPath, const std::string& wavPath, bool stopTune,
                 bool restartTune, const tRect& area);
  void StopVideo();
  // A page's or an item's video in their area, with the ".wav" beside it as its sound track when
  // there is one; a tune that plays stops for it and comes back when it ends or is cut short.
  void PlayVideoWithTune(const std::string& aviPath);
  void PlayIntro();
  // The info text area, for the pointer's place now.
  void DrawInfoText(tSurface& surface);
  // Item actions: what an item's run or install path names is started by the end of its name.
  void StartItem(const std::string& directory, const std::string& name, tMenuMode mode);
  // extra is handed to the launcher as the last argument, in the mode Launcher only. False when
  // the program failed at once: the user has been told, and the menu stays as it was.
  bool RunProgram(const std::string& directory, const std::string& name, tMenuMode mode,
                  const std::optional<std::string>& extra);
  void ShowStartFailed(const std::string& program);
  void OpenWithShell(const std::string& directory, const std::string& name, tMenuMode mode);
  // The selected item's password question; a right answer sets m_Unlocked.
  void AskItemPassword();
  // The folder of a Windows path without its drive and without a trailing backslash.
  static std::string DirectoryOf(const std::string& path);
  // The file name and extension of a Windows path, without its folder.
  static std::string FileNameOf(const std::string& path);
  // The magazine logo animation's frame, which is the magazine's web link.
  tRect MagazineLogoRect() const;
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
  // The three page buttons by their place in m_PageButtons.
  static constexpr size_t kNavigate = 0;
  static constexpr size_t kInstall = 1;
  static constexpr size_t kRun = 2;

  tRect CentredRect() const;
  void LoadSounds();
  std::unique_ptr<tSound> LoadSound(const char* path);
  void SetUpButtons();
  void LoadAnimations();
  void ReadSoundSetting();
  void StartFirstPage();
  // Selects the window's palette into a surface and realizes it, as every drawing does first.
  void PreparePalette(tSurface& surface);
  // The client surface, ready for drawing.
  tSurface& ClientSurface();
  // Whether the background covers the whole frame, so that composing the frame leaves nothing
  // of what the frame held before.
  bool BackgroundCoversFrame() const;
  void ComposeFrame();
  void DrawButtons(tSurface& surface);
  void SetPageButtons(const tPage& page);
  void SelectSingleItem();
  void AcceptSelectedItem(tSurface& surface);
  // Starts the selected item's run or install path.
  void StartSelectedItem(bool install);
  // A document the shell opens; the menu closes after a successful open when closeAfter is set.
  void OpenDocument(const std::string& path, bool closeAfter, const char* failureText);
  // Whether the program of the command line starts, looked for as if the folder were the
  // current directory; when not, the user is told which program and what it needs.
  bool CanStart(const std::string& commandLine, const std::string& folder,
                const std::string& program);
  // Whether what RunProgram would start for the item starts: the item, and in the mode
  // Launcher the launcher too (a movie handed to the launcher is opened by the desktop).
  bool CanRun(const std::string& directory, const std::string& name, tMenuMode mode, bool document);
  void WipeItemPicture(tSurface& surface);
  void SetItemButtons(const tPageItem& item, bool redraw);
  void ToggleSound();
  void ReleaseButtons(tPoint point, tSurface& surface);
  void SetCursorFor(tPoint point);
  void Animate(tSurface& surface);
  void StepMagazineLogo();

  tPlatform& m_Platform;
  std::optional<std::string> m_StartPage;
  std::unique_ptr<tWindow> m_pWindow;
  tInfoText m_InfoText;
  bool m_Destroyed = false;
};
