#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/tDialogColors.h"

// A modal message box through SDL with one OK button, which Enter and Escape press as well.
class tSdlMessageBox {
 public:
  // Shows caption and text (Windows-1252) over parent (may be null) in the desktop's colours
  // or in the given ones, and returns when the box is closed; false when no box could be shown.
  static bool Show(SDL_Window* parent, const std::string& caption, const std::string& text,
                   const std::optional<tDialogColors>& colors);
  // The box in a background and text colour: the button drawn in the same two, the button
  // under the pointer halfway between them.
  static SDL_MessageBoxColorScheme ColorScheme(const tDialogColors& colors);
};
