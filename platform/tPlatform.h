#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tClock.h"
#include "platform/tDiscFiles.h"
#include "platform/tDisplayMode.h"
#include "platform/tEvent.h"
#include "platform/tSettingsStore.h"
#include "platform/tSoundDevice.h"
#include "platform/tStartCheck.h"
#include "platform/tWindow.h"

class tPasswordQuestion;

// Everything the menu asks of the machine. One backend is chosen at start (the real one on
// SDL2, or the headless one) and handed down to whoever needs the machine.
class tPlatform {
 public:
  virtual ~tPlatform() = default;

  // A modal message box with an OK button only; returns when it is closed.
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  virtual tSettingsStore& Settings() = 0;
  // The files of the disc, found by their Windows paths.
  virtual const tDiscFiles& Files() const = 0;
  // The clock everything that moves runs by: the machine's, or a virtual one.
  virtual tClock& Clock() = 0;
  // The machine's sound output, opened anew; null when the machine has none.
  virtual std::unique_ptr<tSoundDevice> OpenSoundDevice() = 0;
  // Plays a waveform file, named by its Windows path, to its end and returns then; it needs no
  // sound device of the menu's. Nothing is heard, and nothing said, when the machine has no
  // sound output or the file can't be played.
  virtual void PlaySoundFile(const std::string& windowsPath) = 0;

  // How the main window is shown: as designed, scaled, or over the whole screen. Told before
  // the window is made. Whatever the mode, the window's client area, its WindowRect() and every
  // point and rectangle the platform takes or hands out stay in the design's pixels, on a
  // screen where the window lies where the menu put it.
  virtual void SetDisplayMode(const tDisplayMode& mode) = 0;
  // The menu's window, hidden, at rect on the screen, delivering its messages to handler.
  virtual std::unique_ptr<tWindow> CreateMainWindow(const std::string& title, const tRect& rect,
                                                    tWindowHandler& handler) = 0;
  // Delivers the window's messages until it is destroyed.
  virtual void RunMessageLoop(tWindow& window) = 0;
  // Whether a top-level window with exactly this title exists (any program's).
  virtual bool FindWindow(const std::string& title) = 0;
  // The primary screen's size in pixels.
  virtual tPoint ScreenSize() = 0;
  // The pointer's position on the screen.
  virtual tPoint GetCursorPos() = 0;
  // The colours of every later message box and dialog.
  virtual void SetDialogColors(tColorRef background, tColorRef text) = 0;
  // Runs the password question, a modal dialog, at screenRect on the screen over the menu's
  // window, whose timer and painting go on meanwhile, and returns once it is done. A question
  // that can't be shown, or that the machine ends, is closed: given up.
  virtual void AskPassword(const tRect& screenRect, tPasswordQuestion& question) = 0;
  virtual void SetFontSmoothing(bool on) = 0;
  // An effect worth telling: a headless run writes it to its journal, the real machine ignores
  // it (what it does shows for itself).
  virtual void Report(const tEvent& event) = 0;

  // Starts the program that a Windows command line names, with its arguments. Whether it
  // started: false when nothing could be started, or when wine, handed a Windows or DOS program,
  // failed at once (the call then returns only after a short grace time).
  virtual bool WinExec(const std::string& commandLine) = 0;
  // Whether WinExec of the command line would start anything, looking for its program as if the
  // folder that the Windows path names were the current directory (empty, or no such folder:
  // the current directory as it is). Nothing is started.
  virtual tStartCheck CheckStart(const std::string& commandLine, const std::string& folder) = 0;
  // The shell's "open" of a document named by its Windows path, or of a web address. Above 32
  // when something was started; 32 or less when nothing was (2: the document is not there).
  virtual int32_t ShellOpen(const std::string& path) = 0;
  // Makes the folder that the Windows path names the current directory; false when there is
  // none or it can't be entered.
  virtual bool SetCurrentDirectory(const std::string& windowsPath) = 0;

  // Writes a message of the error log, which holds the latest only, to the log's file at path
  // (none when empty); a headless run tells it to its journal too.
  virtual void WriteErrorLog(const char* path, const char* text) = 0;
};
