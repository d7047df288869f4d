#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/posix/tImageStarter.h"
#include "platform/posix/tProgramStarter.h"
#include "platform/sdl/tSdlSoundFocus.h"
#include "platform/sdl/tSteadyClock.h"
#include "platform/sdl/tX11Pointer.h"
#include "platform/tDialogColors.h"
#include "platform/tDiscFiles.h"
#include "platform/tPlatform.h"
#include "platform/tRegStore.h"
#include "render/tScaling.h"

struct SDL_Cursor;
struct SDL_Window;
class tSdlWindow;

// The real machine: SDL2 for what is shown, the user's settings file, the disc folder.
class tSdlPlatform : public tPlatform {
 public:
  // settingsPath empty: the user's own settings file.
  explicit tSdlPlatform(std::string discRoot = ".", const std::string& settingsPath = "");
  ~tSdlPlatform() override;

  // Whether there is a screen a person can see. Without one SDL falls back to its invisible
  // off-screen driver, on which the menu would run unseen and never end. A driver asked for by
  // name (SDL_VIDEODRIVER) is taken at its word.
  bool HasDisplay();

  void MessageBox(const std::string& caption, const std::string& text) override;
  tSettingsStore& Settings() override { return m_Settings; }
  const tDiscFiles& Files() const override { return m_Files; }
  tClock& Clock() override { return m_Clock; }
  std::unique_ptr<tSoundDevice> OpenSoundDevice() override;
  void PlaySoundFile(const std::string& windowsPath) override;

  void SetDisplayMode(const tDisplayMode& mode) override { m_DisplayMode = mode; }
  // The window scaled or over the whole screen as the display mode says; the usable area that
  // an automatic scale fits into is the desktop's, without its panels.
  std::unique_ptr<tWindow> CreateMainWindow(const std::string& title, const tRect& rect,
                                            tWindowHandler& handler) override;
  void RunMessageLoop(tWindow& window) override;
  bool FindWindow(const std::string& title) override;
  tPoint ScreenSize() override;
  // Where the pointer is on the screen as the menu sees it: on a scaled main window, the
  // design pixel under it, counted from where the menu put the window.
  tPoint GetCursorPos() override;
  void SetDialogColors(tColorRef background, tColorRef text) override;
  // The dialog in its own window over the main window, scaled as that window is and in the
  // same place relative to it; given up when none can be shown.
  void AskPassword(const tRect& screenRect, tPasswordQuestion& question) override;
  void SetFontSmoothing(bool on) override;
  // Written to the debug output when KADERON_TRACE is set; the real machine's effects show
  // for themselves.
  void Report(const tEvent& event) override;
  // Programs are looked for in this program's own folder first, then the current directory,
  // then PATH; paths from the disc's root are found on the disc.
  bool WinExec(const std::string& commandLine) override;
  tStartCheck CheckStart(const std::string& commandLine, const std::string& folder) override;
  // Through the desktop's xdg-open.
  int32_t ShellOpen(const std::string& path) override;
  bool SetCurrentDirectory(const std::string& windowsPath) override;
  // The log's file, as it is.
  void WriteErrorLog(const char* path, const char* text) override;

  // The colours of message boxes and dialogs; nullopt while they are the desktop's own.
  const std::optional<tDialogColors>& DialogColors() const { return m_DialogColors; }

 private:
  bool InitVideo();
  // The desktop position of the primary display's top left corner, where screen coordinates
  // start.
  tPoint ScreenOrigin();
  // The part of the primary screen that windows may use, in screen coordinates; the whole
  // screen when the desktop doesn't tell.
  tRect UsableArea();
  // How the main window lies on the screen now; nothing scaled while there is none.
  tScaling MainScaling() const;
  // The main window, which a message box stands over, while it exists; else null.
  SDL_Window* MainWindow() const;
  // What starts programs and opens documents for this machine.
  tProgramStarter Starter() const;

  // Shows the busy pointer while busy.
  void ShowBusy(bool busy);

  tDiscFiles m_Files;
  // On a disc image: the copies that programs and documents are started from.
  std::optional<tImageStarter> m_ImageStarter;
  SDL_Cursor* m_pWaitCursor = nullptr;
  SDL_Cursor* m_pCursorBefore = nullptr;
  tRegStore m_Settings;
  tSteadyClock m_Clock;
  bool m_VideoReady = false;
  tX11Pointer m_Pointer;
  // Shared with the devices, which may outlive the platform.
  std::shared_ptr<tSdlSoundFocus> m_pSoundFocus = std::make_shared<tSdlSoundFocus>();
  std::optional<tDialogColors> m_DialogColors;
  tDisplayMode m_DisplayMode;
  // The last main window made, and its life: one deleted since is never touched.
  tSdlWindow* m_pMainWindow = nullptr;
  std::weak_ptr<void> m_MainWindowLife;
};
