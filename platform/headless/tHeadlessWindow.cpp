#include "platform/headless/tHeadlessWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/headless/tHeadlessPlatform.h"

namespace {

// The virtual screen has no panels: all of it is usable.
tScaling ScalingOf(tHeadlessPlatform& platform, const tRect& rect) {
  tPoint screen = platform.ScreenSize();
  return tScaling::Of(platform.DisplayMode(), rect, screen, {0, 0, screen.x, screen.y});
}

}  // namespace

tHeadlessWindow::tHeadlessWindow(tHeadlessPlatform& platform, std::string title, const tRect& rect,
                                 tWindowHandler& handler)
    : m_Platform(platform),
      m_Title(std::move(title)),
      m_Rect(rect),
      m_Scaling(ScalingOf(platform, rect)),
      m_Handler(handler),
      m_Client(rect.Width(), rect.Height()) {
  m_Platform.AddWindow(*this);
}

tHeadlessWindow::~tHeadlessWindow() {
  m_Platform.RemoveWindow(*this);
}

void tHeadlessWindow::Show() {
  if (m_Visible || m_Destroyed) {
    return;
  }
  m_Visible = true;
  // A window that comes into view is painted whole, as the real one is.
  Invalidate();
  const tRect& real = m_Scaling.WindowRect();
  m_Platform.Report(tEvent("window", {{"op", "show"},
                                      {"x", real.left},
                                      {"y", real.top},
                                      {"width", real.Width()},
                                      {"height", real.Height()}}));
}

void tHeadlessWindow::Hide() {
  if (!m_Visible || m_Destroyed) {
    return;
  }
  m_Visible = false;
  m_Platform.Report(tEvent("window", {{"op", "hide"}}));
}

void tHeadlessWindow::UpdateWindow() {
  if (m_Invalid && !m_Destroyed) {
    Paint();
  }
}

void tHeadlessWindow::SetTimer(uint32_t id, uint32_t periodMs) {
  if (m_Destroyed) {
    return;
  }
  // Setting a timer again starts its period anew.
  uint32_t period = std::max(periodMs, kMinTimerPeriodMs);
  m_Timers[id] = {period, m_Platform.Clock().NowMs() + period};
}

void tHeadlessWindow::KillTimer(uint32_t id) {
  m_Timers.erase(id);
}

void tHeadlessWindow::PostClose() {
  if (!m_Destroyed) {
    m_Posted.push_back({tPostedKind::Close, 0});
  }
}

void tHeadlessWindow::PostVideoNotify(uint32_t deviceId) {
  if (!m_Destroyed) {
    m_Posted.push_back({tPostedKind::VideoNotify, deviceId});
  }
}

void tHeadlessWindow::SetCursor(tCursorShape shape) {
  if (shape == m_Cursor) {
    return;
  }
  m_Cursor = shape;
  m_Platform.Report(tEvent("cursor", {{"shape", shape == tCursorShape::Hand ? "hand" : "arrow"}}));
}

void tHeadlessWindow::Destroy() {
  m_Destroyed = true;
  m_Visible = false;
  m_Invalid = false;
  m_pVideo = nullptr;
  m_Timers.clear();
  m_Posted.clear();
}

void tHeadlessWindow::DeliverMouseMove(tPoint point) {
  if (!m_Destroyed) {
    m_Handler.OnMouseMove(point);
  }
}

void tHeadlessWindow::DeliverButtonDown(tPoint point) {
  if (!m_Destroyed) {
    m_Handler.OnLButtonDown(point);
  }
}

void tHeadlessWindow::DeliverButtonUp(tPoint point) {
  if (!m_Destroyed) {
    m_Handler.OnLButtonUp(point);
  }
}

void tHeadlessWindow::DeliverWheel(int32_t delta, tPoint point) {
  if (!m_Destroyed) {
    m_Handler.OnMouseWheel(delta, point);
  }
}

void tHeadlessWindow::DeliverKey(uint32_t virtualKey) {
  if (!m_Destroyed) {
    m_Handler.OnKeyDown(virtualKey);
  }
}

void tHeadlessWindow::DeliverClose() {
  if (!m_Destroyed) {
    CloseNow();
  }
}

void tHeadlessWindow::DeliverQueued() {
  DeliverPosted();
  // Nothing else waits now: the paint comes.
  if (m_Invalid && !m_Destroyed) {
    Paint();
  }
  DeliverPosted();
}

void tHeadlessWindow::DeliverDueTimers(uint64_t nowMs) {
  std::vector<std::pair<uint64_t, uint32_t>> due;
  for (const auto& [id, timer] : m_Timers) {
    if (timer.m_DueMs <= nowMs) {
      due.emplace_back(timer.m_DueMs, id);
    }
  }
  std::sort(due.begin(), due.end());
  for (const auto& [dueMs, id] : due) {
    auto timer = m_Timers.find(id);
    // A timer killed or set anew by an earlier tick's handler has no tick waiting any more.
    if (m_Destroyed || timer == m_Timers.end() || timer->second.m_DueMs > nowMs) {
      continue;
    }
    // The ticks missed since are merged into this one: the next comes a period from now.
    timer->second.m_DueMs = nowMs + timer->second.m_PeriodMs;
    m_Handler.OnTimer(id);
    DeliverQueued();
  }
}

void tHeadlessWindow::DeliverIdle() {
  if (!m_Destroyed) {
    m_Handler.OnIdle();
    DeliverQueued();
  }
}

tSurface tHeadlessWindow::Screenshot() const {
  tSurface shot = m_Client;
  if (m_pVideo != nullptr) {
    tPoint origin = m_pVideo->m_OnScreen ? tPoint{m_Rect.left, m_Rect.top} : tPoint{};
    DrawVideoWindow(*m_pVideo, shot, origin);
  }
  return shot;
}

void tHeadlessWindow::DeliverPosted() {
  while (!m_Destroyed && !m_Posted.empty()) {
    tPosted posted = m_Posted.front();
    m_Posted.pop_front();
    if (posted.m_Kind == tPostedKind::Close) {
      CloseNow();
    } else {
      m_Handler.OnVideoNotify(posted.m_DeviceId);
    }
  }
}

void tHeadlessWindow::Paint() {
  m_Invalid = false;
  m_Handler.OnPaint();
}

void tHeadlessWindow::CloseNow() {
  m_Platform.Report(tEvent("close"));
  m_Handler.OnClose();
}
