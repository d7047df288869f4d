#pragma once

#include <memory>
#include <string>

#include "platform/tClock.h"
#include "platform/tDiscFiles.h"
#include "platform/tSettingsStore.h"
#include "platform/tSoundDevice.h"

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
};
