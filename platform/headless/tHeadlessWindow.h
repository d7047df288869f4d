#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/tScaling.h"
#include "platform/tWindow.h"

class tHeadlessPlatform;

// The menu's window on the machine without a screen: a client surface of the window's size that
// nobody sees, the timers, the queue of posted messages and the cursor. The message loop of the
// platform hands it the script's input and time; it delivers them to its handler in the order
// a window's message loop does. Showing, hiding, a new cursor and each close command delivered
// are told to the journal; showing tells where the real window would stand and how large it
// would be in the platform's display mode. The platform outlives its windows.
class tHeadlessWindow : public tWindow {
 public:
  // The shortest period a window timer has; a shorter one is taken as this.
  static constexpr uint32_t kMinTimerPeriodMs = 10;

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
  void Invalidate() override { m_Invalid = true; }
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
  bool IsDestroyed() const { return m_Destroyed; }
  bool IsInvalid() const { return m_Invalid; }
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
  // What waits after a message: the posted messages, then a paint when something was
  // invalidated, then the messages that paint posted. An invalidation left after that is
  // painted after the next message.
  void DeliverQueued();
  // One tick of each timer whose time has come by nowMs, each followed by what it queued.
  // Ticks that came due while none was delivered are merged into that one.
  void DeliverDueTimers(uint64_t nowMs);
  // The pause between messages, followed by what it queued.
  void DeliverIdle();

  // What the screen shows of the window: the client area with a visible video over it.
  tSurface Screenshot() const;

 private:
  enum class tPostedKind { Close, VideoNotify };
  struct tPosted {
    tPostedKind m_Kind;
    uint32_t m_DeviceId;
  };
  struct tTimer {
    uint32_t m_PeriodMs;
    uint64_t m_DueMs;
  };

  void DeliverPosted();
  void Paint();
  void CloseNow();
  void Tell(const char* op);

  tHeadlessPlatform& m_Platform;
  std::string m_Title;
  tRect m_Rect;
  tScaling m_Scaling;
  tWindowHandler& m_Handler;
  tSurface m_Client;
  bool m_Visible = false;
  bool m_Invalid = false;
  bool m_Destroyed = false;
  // The pointer a window shows before anybody sets one.
  tCursorShape m_Cursor = tCursorShape::Arrow;
  const tVideoWindow* m_pVideo = nullptr;
  std::map<uint32_t, tTimer> m_Timers;
  std::deque<tPosted> m_Posted;
};
