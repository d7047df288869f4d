#pragma once

#include <optional>

#include "platform/tDialogColors.h"
#include "platform/tRect.h"

union SDL_Event;
class tModalDialog;
class tSdlWindow;

// The window a modal dialog stands in on the real screen: borderless, on top, over the menu's
// window. It turns SDL's events into what the dialog takes (virtual-key codes, Windows-1252
// characters, points of the dialog) and shows what the dialog draws, stretched over the window,
// nearest pixel, as a scaled main window shows its own picture.
class tSdlModalDialog {
 public:
  // A dialog drawn at one size and shown stretched to another.
  struct tStretch {
    tPoint m_Drawn;
    tPoint m_Shown;

    // A point of the window on the screen in the dialog's own pixels, rounded down.
    tPoint ToDialog(int32_t x, int32_t y) const;
  };

  // Shows the dialog at rect (desktop coordinates) over owner (may be null), whose timer and
  // painting go on while its input is kept away, and returns when the dialog is done. The dialog
  // is closed when no window can be made for it (the reason goes to the debug output), when the
  // desktop asks the program to quit (the request is then left for the menu's own loop), when a
  // signal ends the program and when the owner goes.
  static void Run(const tRect& rect, tModalDialog& dialog,
                  const std::optional<tDialogColors>& colors, tSdlWindow* owner);

  // Hands one event of the dialog's own window, or a key or text of the keyboard, to the dialog;
  // whether it may have changed what the dialog shows.
  static bool Deliver(tModalDialog& dialog, const tStretch& stretch, const SDL_Event& event);
};
