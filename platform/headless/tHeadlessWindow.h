#pragma once

#include <cstdint>
#include <string>

#include "media/tVideoWindow.h"
#include "platform/tMessageLoop.h"
#include "platform/tWindow.h"
#include "render/tScaling.h"
#include "render/tSurface.h"

class tHeadlessPlatform;

// The menu's window on the machine without a screen: a client surface of the window's size that
// nobody sees, the cursor, and the message loop's core with its timers and posted messages. The
// message loop of the platform hands it the script's input and time; the core delivers what they
// cause in the order of the real window's loop. Showing, hiding, a new cursor and each close
// command delivered are told to the journal; showing tells where the real window would stand and
// how large it would be in the platform's display mode. The platform outlives its windows.
class tHeadlessWindow : public tWindow, private tMessageLoop::tMachine {
 public:
  // The shortest period a window timer has; a shorter one is taken as this.
  static constexpr uint32_t kMinTimerPeriodMs = tMessageLoop::kMinTimerPeriodMs;

  tHeadlessWindow(tHeadlessPlatform& platform, std::string title, const tRect& rect,
                  tWindowHandler& handler);
  ~tHeadlessWindow() override;
  tHeadlessWindow(const tHeadlessWindow&) = delete;
  tHeadlessWindow& operator=(const tHeadlessWindow&) = delete;

  tSurface& ClientSurface() override { return m_Client; }
  tRect WindowRect() const override { return m_Rect; }
  void Show() override;
  void Hide() override;
  void UpdateWindow() override;
  void Invalidate() override { m_Loop.Invalidate(); }
  void SetTimer(uint32_t id, uint32_t periodMs) override;
  void KillTimer(uint32_t id) override;
  void PostClose() override;
  void PostVideoNotify(uint32_t deviceId) override;
  void SetCursor(tCursorShape shape) override;
  void SetVideoWindow(const tVideoWindow* video) override { m_pVideo = video; }
  void Destroy() override;

  const std::string& Title() const { return m_Title; }
  // The window as the real machine would show it, in the display mode of its making.
  const tScaling& Scaling() const { return m_Scaling; }
  bool IsVisible() const { return m_Visible; }
  bool IsDestroyed() const { return m_Loop.IsStopped(); }
  bool IsInvalid() const { return m_Loop.IsInvalid(); }
  tCursorShape Cursor() const { return m_Cursor; }

  // Input, handed to the handler at once (nothing once the window is destroyed). Points are
  // client coordinates.
  void DeliverMouseMove(tPoint point);
  void DeliverButtonDown(tPoint point);
  void DeliverButtonUp(tPoint point);
  void DeliverWheel(int32_t delta, tPoint point);
  void DeliverKey(uint32_t virtualKey);
  // The desktop's close command.
  void DeliverClose();
  // What waits after a command: the posted messages, then a paint when something was
  // invalidated, then one tick of each timer whose time has come, each followed by what it
  // queued. Ticks that came due while none was delivered are merged into that one.
  void DeliverWaiting();
  // The pause between commands, followed by what it queued. The pause comes once a command, when
  // a screenshot could look at the client area: the real window's comes after every message,
  // before the client area reaches its screen.
  void DeliverIdle();

  // What the screen shows of the window: the client area with a visible video over it.
  tSurface Screenshot() const;

 private:
  // The script's input is handed to the handler by the platform between commands, when nothing
  // else waits: the loop finds none of it waiting.
  tMessageLoop::tStep DeliverInput() override { return tMessageLoop::tStep::kNothing; }
  // Each close command is told to the journal before it is delivered.
  void DeliverClose(tWindowHandler& handler) override;

  tHeadlessPlatform& m_Platform;
  std::string m_Title;
  tRect m_Rect;
  tScaling m_Scaling;
  tWindowHandler& m_Handler;
  tSurface m_Client;
  bool m_Visible = false;
  // The pointer a window shows before anybody sets one.
  tCursorShape m_Cursor = tCursorShape::Arrow;
  const tVideoWindow* m_pVideo = nullptr;
  tMessageLoop m_Loop;
};
