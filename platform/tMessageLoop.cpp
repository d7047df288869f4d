#include "platform/tMessageLoop.h"

#include <algorithm>

#include "platform/tClock.h"
#include "platform/tWindow.h"

void tMessageLoop::tMachine::DeliverClose(tWindowHandler& handler) {
  handler.OnClose();
}

tMessageLoop::tMessageLoop(tWindowHandler& handler, tMachine& machine, const tClock& clock)
    : m_Handler(handler), m_Machine(machine), m_Clock(clock) {}

void tMessageLoop::PostClose() {
  if (!m_Stopped) {
    m_Posted.push_back({true, 0});
  }
}

void tMessageLoop::PostVideoNotify(uint32_t deviceId) {
  if (!m_Stopped) {
    m_Posted.push_back({false, deviceId});
  }
}

void tMessageLoop::Invalidate() {
  if (!m_Stopped) {
    m_Invalid = true;
  }
}

void tMessageLoop::SetTimer(uint32_t id, uint32_t periodMs) {
  if (m_Stopped) {
    return;
  }
  uint32_t period = std::max(periodMs, kMinTimerPeriodMs);
  m_Timers[id] = {period, m_Clock.NowMs() + period};
}

void tMessageLoop::KillTimer(uint32_t id) {
  m_Timers.erase(id);
}

void tMessageLoop::Stop() {
  m_Stopped = true;
  m_Invalid = false;
  m_Posted.clear();
  m_Timers.clear();
}

bool tMessageLoop::UpdateWindow() {
  if (m_Stopped || !m_Invalid) {
    return false;
  }
  m_Invalid = false;
  m_Handler.OnPaint();
  return true;
}

tMessageLoop::tStep tMessageLoop::DeliverNext() {
  if (m_Stopped) {
    return tStep::kNothing;
  }
  if (!m_Posted.empty()) {
    DeliverPosted();
    return tStep::kMessage;
  }
  tStep input = m_Machine.DeliverInput();
  if (input != tStep::kNothing) {
    return input;
  }
  return DeliverQueued(m_Clock.NowMs());
}

bool tMessageLoop::DeliverWaiting() {
  // The ticks due when it starts, each once: a handler slower than its timer's period can't keep
  // the machine's input waiting for ever.
  const uint64_t now = m_Clock.NowMs();
  std::weak_ptr<tLife> life = m_pLife;
  bool delivered = false;
  while (DeliverQueued(now) == tStep::kMessage) {
    delivered = true;
    if (life.expired()) {
      break;
    }
  }
  return delivered;
}

tMessageLoop::tStep tMessageLoop::DeliverQueued(uint64_t nowMs) {
  if (m_Stopped) {
    return tStep::kNothing;
  }
  if (!m_Posted.empty()) {
    DeliverPosted();
    return tStep::kMessage;
  }
  if (m_Invalid) {
    m_Invalid = false;
    m_Handler.OnPaint();
    return tStep::kMessage;
  }
  auto due = m_Timers.end();
  for (auto timer = m_Timers.begin(); timer != m_Timers.end(); ++timer) {
    if (timer->second.m_DueMs <= nowMs &&
        (due == m_Timers.end() || timer->second.m_DueMs < due->second.m_DueMs)) {
      due = timer;
    }
  }
  if (due == m_Timers.end()) {
    return tStep::kNothing;
  }
  // A late tick is merged, not queued: the ticks missed are this one, and the next comes a whole
  // period after it is delivered, whatever the phase the timer had. So the handler never gets
  // two ticks close together after a late one (a long page draw is followed by one step of the
  // animation, not a burst), and a headless run's ticks fall where its script's waits put them.
  const uint32_t id = due->first;
  due->second.m_DueMs = m_Clock.NowMs() + due->second.m_PeriodMs;
  m_Handler.OnTimer(id);
  return tStep::kMessage;
}

void tMessageLoop::DeliverPosted() {
  tPosted posted = m_Posted.front();
  m_Posted.pop_front();
  if (posted.m_Close) {
    m_Machine.DeliverClose(m_Handler);
  } else {
    m_Handler.OnVideoNotify(posted.m_DeviceId);
  }
}

uint64_t tMessageLoop::MsToNextTimer(uint64_t atMost) const {
  const uint64_t now = m_Clock.NowMs();
  uint64_t wait = atMost;
  for (const auto& [id, timer] : m_Timers) {
    wait = std::min(wait, timer.m_DueMs > now ? timer.m_DueMs - now : 0);
  }
  return wait;
}
