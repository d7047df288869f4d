#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/tVideoWindow.h"
#include "platform/sdl/tSdlSoundFocus.h"
#include "platform/tClock.h"
#include "platform/tMessageLoop.h"
#include "platform/tWindow.h"
#include "render/tScaling.h"
#include "render/tSurface.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;
union SDL_Event;

// The menu's window on the real screen: an SDL window whose client surface reaches the screen
// through the window's own pixel buffer after every message, with a visible video drawn over it
// on the way (never into the client surface itself). Only what changed goes up: the parts of
// the client surface that were drawn on, and of those only the pixels that differ from what
// the screen shows. Its message loop takes SDL's events as the machine's input to the message
// loop's core, which decides the order of delivery; after every message comes the pause, and
// the screen is brought up to date.
//
// Scaled, the real window is larger than the client surface, or covers the whole screen, and
// shows each client pixel as a block of real pixels (nearest pixel, no smoothing), black
// around it. The handler, WindowRect() and the client surface never see that: pointer
// positions reach the handler in the client surface's pixels.
class tSdlWindow : public tWindow, private tMessageLoop::tMachine {
 public:
  // A hidden borderless window at rect (screen coordinates of the primary display), titled in
  // Windows-1252; null when SDL can't make it (the reason goes to the debug output). The focus,
  // when given, is told when the window gains and loses the focus. scaling, when given, puts
  // the real window elsewhere and larger; its design rect is rect.
  static std::unique_ptr<tSdlWindow> Create(const std::string& title, const tRect& rect,
                                            tWindowHandler& handler, const tClock& clock,
                                            std::shared_ptr<tSdlSoundFocus> soundFocus,
                                            const std::optional<tScaling>& scaling = {});
  ~tSdlWindow() override;
  tSdlWindow(const tSdlWindow&) = delete;
  tSdlWindow& operator=(const tSdlWindow&) = delete;

  tSurface& ClientSurface() override { return m_Client; }
  tRect WindowRect() const override;
  void Show() override;
  void Hide() override;
  void UpdateWindow() override;
  void Invalidate() override;
  void SetTimer(uint32_t id, uint32_t periodMs) override;
  void KillTimer(uint32_t id) override;
  void PostClose() override;
  void PostVideoNotify(uint32_t deviceId) override;
  void SetCursor(tCursorShape shape) override;
  void SetVideoWindow(const tVideoWindow* video) override { m_pVideo = video; }
  void Destroy() override;

  // Delivers the window's messages until it is destroyed. A handler may delete the window
  // object itself while it handles a message: the loop then ends without touching it again.
  void RunMessageLoop();
  bool IsDestroyed() const { return m_pWindow == nullptr; }
  // The SDL window; null once destroyed.
  SDL_Window* SdlWindow() const { return m_pWindow; }
  // Expires when the window object is deleted.
  std::weak_ptr<void> Life() const { return m_Loop.Life(); }
  // Where the window stands now, real and as the menu knows it (screen coordinates of the
  // primary display).
  tScaling Scaling() const;

  // While a modal dialog over the window runs its own loop, the window goes on living without
  // its input: this delivers its posted messages, a paint when it was invalidated, each due
  // timer and the pause after them, and brings the screen up to date. The handler may delete
  // the window object meanwhile (watch Life()).
  void DeliverUnderModal();
  // An event the dialog's loop took that was not the dialog's: input is dropped, a window
  // event that lost the picture on the screen puts it back.
  void HandleEventUnderModal(const SDL_Event& event);
  // How long the dialog's loop may wait for input before the window's next timer is due.
  uint64_t MsToNextTimer() const;

  // The shortest period a timer runs at: a shorter one would keep the loop from ever waiting.
  static constexpr uint32_t kMinTimerPeriodMs = tMessageLoop::kMinTimerPeriodMs;
  // How long the last picture stays on the screen when the window is hidden.
  static constexpr uint32_t kLastPictureMs = 100;

 private:
  using tStep = tMessageLoop::tStep;

  tSdlWindow(tWindowHandler& handler, const tClock& clock,
             std::shared_ptr<tSdlSoundFocus> soundFocus, const tScaling& scaling,
             tPoint screenOrigin);
  bool Open(const std::string& title);
  void DestroySdlObjects();

  tStep Step();
  // The next SDL event, handed to the handler as the window message it is.
  tStep DeliverInput() override;
  tStep HandleEvent(const SDL_Event& event);
  tStep HandleWindowEvent(const SDL_Event& event);
  void WaitForMessage();
  // A pointer position of the real window in client surface pixels.
  tPoint ToClient(int32_t x, int32_t y) const;
  // Brings the screen up to date with the client surface and the video over it.
  void Present();
  // The client surface with the video over it, as it is to be shown.
  const tSurface& Composed();
  // Puts a rectangle of the picture into the window's pixels, scaled as the window shows it;
  // returns the window's rectangle it covers (clipped to the window).
  tRect Upload(SDL_Surface& screen, const tSurface& picture, const tRect& rect);
  tPoint VideoOrigin() const;

  tWindowHandler& m_Handler;
  std::shared_ptr<tSdlSoundFocus> m_pSoundFocus;
  // Where the window was put, in the menu's screen coordinates, and where it really is.
  tScaling m_Scaling;
  // The primary display's top left corner on SDL's desktop, where the menu's screen starts.
  tPoint m_ScreenOrigin;
  SDL_Window* m_pWindow = nullptr;
  uint32_t m_WindowId = 0;
  tSurface m_Client;
  // The client surface with the video over it, while a video shows.
  tSurface m_Composed;
  // The size of the picture the screen shows; 0 before the first present.
  int32_t m_ShownWidth = 0;
  int32_t m_ShownHeight = 0;
  const tVideoWindow* m_pVideo = nullptr;
  // A video was over the client surface when the screen was last brought up to date.
  bool m_VideoShown = false;
  // Where on the client area that video was shown.
  tRect m_VideoArea;
  // Whether the signal that ends the program has been handed to the handler.
  bool m_EndedBySignal = false;
  // One row of the window's pixels on its way when they are not the client surface's format.
  std::vector<uint32_t> m_Row;
  bool m_Visible = false;
  // Something may have changed since the screen was brought up to date.
  bool m_NeedsPresent = false;
  // The screen lost its picture (or never had one): the whole of it goes up again.
  bool m_ScreenStale = true;
  std::optional<tCursorShape> m_CursorShape;
  SDL_Cursor* m_pArrowCursor = nullptr;
  SDL_Cursor* m_pHandCursor = nullptr;
  // The posted messages, the timers, the invalidation and the order of delivery.
  tMessageLoop m_Loop;
};
