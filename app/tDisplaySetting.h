#pragma once

#include <cstdint>
#include <optional>

#include "platform/tDisplayMode.h"
#include "platform/tSettingsStore.h"

// The display mode the menu starts in. The last one asked for on the command line is kept in
// the settings store, under the key of the sound setting, as two DWORDs of our own: "scale"
// (0 for automatic, else 1 to 4) and "fullscreen" (0 or 1). A start without either option
// takes what is kept; nothing kept (or nothing sensible) is the window as designed.
class tDisplaySetting {
 public:
  static constexpr char kScaleValueName[] = "scale";
  static constexpr char kFullScreenValueName[] = "fullscreen";

  // What the command line asked for.
  struct tAsked {
    // --scale N (tDisplayMode::kAutoScale for auto); none when not given.
    std::optional<int32_t> m_Scale;
    // --fullscreen was given.
    bool m_FullScreen = false;
  };

  static tDisplayMode Read(tSettingsStore& store);
  // False when a value couldn't be stored.
  static bool Write(tSettingsStore& store, const tDisplayMode& mode);

  // The mode of this start. Asked for anything, the mode is what was asked (a --fullscreen
  // alone keeps the kept scale, a --scale alone leaves full screen) and it is kept for the
  // next start; asked for nothing, it is the kept one.
  static tDisplayMode Choose(tSettingsStore& store, const tAsked& asked);
};
