#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class tClock;
class tWindowHandler;

// The rules of the window's message loop, the same on every machine: the queue of posted
// messages, the window timers, the invalidation, and which message comes next. A posted message
// comes first, then the machine's input, then a paint when the window was invalidated and
// nothing else waits, then the tick of the timer that came due first. The window on each machine
// supplies only what differs: its input and how it waits for it, the clock, and what it tells
// of a close command.
class tMessageLoop {
 public:
  // What one delivery did: a message reached the handler, the machine took an event that was no
  // message of the window's, or nothing waited.
  enum class tStep { kMessage, kInternal, kNothing };

  // The machine under the loop.
  class tMachine {
   public:
    virtual ~tMachine() = default;
    // Takes the machine's next event and delivers the message it brings; kNothing when none
    // waits.
    virtual tStep DeliverInput() = 0;
    // Hands a close command to the handler; a machine may tell it first.
    virtual void DeliverClose(tWindowHandler& handler);
  };

  // The shortest period a window timer has; a shorter one is taken as this: it would keep the
  // loop from ever waiting.
  static constexpr uint32_t kMinTimerPeriodMs = 10;

  tMessageLoop(tWindowHandler& handler, tMachine& machine, const tClock& clock);
  tMessageLoop(const tMessageLoop&) = delete;
  tMessageLoop& operator=(const tMessageLoop&) = delete;

  void PostClose();
  void PostVideoNotify(uint32_t deviceId);
  // The whole client area is to be painted when nothing else waits.
  void Invalidate();
  bool IsInvalid() const { return m_Invalid; }
  // Setting a timer again starts its period anew.
  void SetTimer(uint32_t id, uint32_t periodMs);
  void KillTimer(uint32_t id);
  // The window went: what waited goes, and nothing is taken or delivered any more.
  void Stop();
  bool IsStopped() const { return m_Stopped; }

  // Paints at once when the window was invalidated; whether it painted.
  bool UpdateWindow();
  // Delivers the one message that comes next, taking the machine's input when no posted message
  // waits.
  tStep DeliverNext();
  // Delivers what waits without the machine's input (which it leaves waiting): the posted
  // messages, the paint, and one tick of each timer due now, each followed by what it posted
  // and invalidated. Whether anything was delivered.
  bool DeliverWaiting();
  // How long until the next tick is due, at most atMost; 0 when one is due.
  uint64_t MsToNextTimer(uint64_t atMost) const;

  // Expires when the loop goes with the window that owns it, which a handler may delete while it
  // handles a message: no delivery touches the loop after the handler's call.
  std::weak_ptr<void> Life() const { return m_pLife; }

 private:
  struct tPosted {
    bool m_Close;
    uint32_t m_DeviceId;
  };
  struct tTimer {
    uint32_t m_PeriodMs;
    uint64_t m_DueMs;
  };
  struct tLife {};

  // The posted message that waits longest, or the paint, or the tick of the timer due first by
  // nowMs; kNothing when none of them waits.
  tStep DeliverQueued(uint64_t nowMs);
  void DeliverPosted();

  tWindowHandler& m_Handler;
  tMachine& m_Machine;
  const tClock& m_Clock;
  std::deque<tPosted> m_Posted;
  // By id: of two ticks due at the same time, the lower id comes first.
  std::map<uint32_t, tTimer> m_Timers;
  bool m_Invalid = false;
  bool m_Stopped = false;
  std::shared_ptr<tLife> m_pLife = std::make_shared<tLife>();
};
