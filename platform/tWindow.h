#pragma once

#include <cstdint>

#include "platform/tRect.h"

// The window shows what the drawing code composes; the seam only hands it on.
class tSurface;
struct tVideoWindow;

enum class tCursorShape { Arrow, Hand };

// What the window's message loop delivers, one message at a time: input and posted messages
// first, a paint when something was invalidated and nothing else waits, then the timer.
// Points are client coordinates; keys are Windows virtual-key codes.
class tWindowHandler {
 public:
  virtual ~tWindowHandler() = default;
  virtual void OnPaint() = 0;
  // The close command: the desktop's, or one the menu posted itself.
  virtual void OnClose() = 0;
  // The machine ends the program (a signal): the window closes and nothing more is started.
  virtual void OnEndSession() { OnClose(); }
  virtual void OnKeyDown(uint32_t virtualKey) = 0;
  virtual void OnLButtonDown(tPoint point) = 0;
  virtual void OnLButtonUp(tPoint point) = 0;
  virtual void OnMouseMove(tPoint point) = 0;
  // delta in multiples of 120 a notch, positive away from the user.
  virtual void OnMouseWheel(int32_t delta, tPoint point) = 0;
  virtual void OnTimer(uint32_t id) = 0;
  // The end of a video, carrying the id of the device that played it.
  virtual void OnVideoNotify(uint32_t deviceId) = 0;
  // Called between messages, before the client area reaches the screen: the time to bring a
  // playing video's picture up to date.
  virtual void OnIdle() {}
};

// The menu's one top-level window: borderless, created hidden, with a client surface that is
// what the screen shows. Handlers draw straight into it; after each message it reaches the
// screen, with a visible video window over it.
class tWindow {
 public:
  virtual ~tWindow() = default;

  virtual tSurface& ClientSurface() = 0;
  // The window's place on the screen.
  virtual tRect WindowRect() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Paints at once when something was invalidated.
  virtual void UpdateWindow() = 0;
  // The whole client area is to be painted when nothing else waits.
  virtual void Invalidate() = 0;
  // A window timer: never more than one tick waits; late ticks are merged, not queued.
  virtual void SetTimer(uint32_t id, uint32_t periodMs) = 0;
  virtual void KillTimer(uint32_t id) = 0;
  virtual void PostClose() = 0;
  virtual void PostVideoNotify(uint32_t deviceId) = 0;
  virtual void SetCursor(tCursorShape shape) = 0;
  // The video shown over the client area; null for none. The window keeps the pointer.
  virtual void SetVideoWindow(const tVideoWindow* video) = 0;
  // The window goes, and with it the message loop.
  virtual void Destroy() = 0;
};
