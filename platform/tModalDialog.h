#pragma once

#include <cstdint>
#include <optional>

#include "platform/tDialogColors.h"
#include "platform/tRect.h"

class tSurface;

// A dialog that a backend shows modally over the menu's window. The dialog lays itself out,
// keeps its own state and draws itself; the backend makes a window of the dialog's size, hands it
// the machine's input as a dialog takes it and shows what it draws, until the dialog is done.
// Points are the dialog's own pixels, keys Windows virtual-key codes, characters Windows-1252.
class tModalDialog {
 public:
  virtual ~tModalDialog() = default;

  // The size it draws itself at, in pixels.
  virtual tPoint Size() const = 0;
  // Draws the whole dialog into a surface of its size, in the colours start-up gave dialogs
  // (none: the desktop's own).
  virtual void Paint(tSurface& surface, const std::optional<tDialogColors>& colors) const = 0;

  // A key pressed while the dialog has the keyboard, with Shift held or not.
  virtual void KeyDown(uint32_t virtualKey, bool shift) = 0;
  // A character typed, as the keys that typed it give it.
  virtual void Char(char character) = 0;
  // The left button going down and coming up at a point of the dialog.
  virtual void ButtonDown(tPoint point) = 0;
  virtual void ButtonUp(tPoint point) = 0;
  // The dialog is closed from outside (its window's close, the desktop's quit, the end of the
  // program or of the window it stands over, no window to show it in): it ends as its cancel
  // button ends it.
  virtual void Close() = 0;

  // Whether it has ended; the backend takes its window away then.
  virtual bool IsDone() const = 0;
};
