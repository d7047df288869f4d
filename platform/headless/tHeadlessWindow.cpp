/*
 * Implements a window that has no screen. Its client surface, visibility and cursor live in
 * memory. Timers, invalidation, posted messages and the stopped state go through a message loop,
 * and that loop is what `IsDestroyed` reads. Showing, hiding, cursor changes and close commands
 * are reported to the platform as events. Input arrives through the Deliver methods, which reach
 * the handler only while the loop is not stopped. The constructor registers the window with the
 * platform and the destructor removes it, so the platform knows the window only while it lives.
 */
#include "platform/headless/tHeadlessWindow.h"

#include <utility>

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
      m_Client(rect.Width(), rect.Height()),
      m_Loop(handler, *this, platform.Clock()) {
  m_Platform.AddWindow(*this);
}

tHeadlessWindow::~tHeadlessWindow() {
  m_Platform.RemoveWindow(*this);
}

void tHeadlessWindow::Show() {
  // A second Show reports nothing, and a destroyed window never becomes visible again.
  if (m_Visible || IsDestroyed()) {
    return;
  }
  m_Visible = true;
  // A window that comes into view is painted whole, as the real one is.
  Invalidate();
  // The reported position and size are those of the scaled rect for the display mode, not of
  // m_Rect.
  const tRect& real = m_Scaling.WindowRect();
  m_Platform.Report(tEvent("window", {{"op", "show"},
                                      {"x", real.left},
                                      {"y", real.top},
                                      {"width", real.Width()},
                                      {"height", real.Height()}}));
}

void tHeadlessWindow::Hide() {
  if (!m_Visible || IsDestroyed()) {
    return;
  }
  m_Visible = false;
  m_Platform.Report(tEvent("window", {{"op", "hide"}}));
}

void tHeadlessWindow::UpdateWindow() {
  m_Loop.UpdateWindow();
}

void tHeadlessWindow::SetTimer(uint32_t id, uint32_t periodMs) {
  m_Loop.SetTimer(id, periodMs);
}

void tHeadlessWindow::KillTimer(uint32_t id) {
  m_Loop.KillTimer(id);
}

void tHeadlessWindow::PostClose() {
  m_Loop.PostClose();
}

void tHeadlessWindow::PostVideoNotify(uint32_t deviceId) {
  m_Loop.PostVideoNotify(deviceId);
}

void tHeadlessWindow::SetCursor(tCursorShape shape) {
  // Only a change is reported; any shape other than Hand is reported as "arrow".
  if (shape == m_Cursor) {
    return;
  }
  m_Cursor = shape;
  m_Platform.Report(tEvent("cursor", {{"shape", shape == tCursorShape::Hand ? "hand" : "arrow"}}));
}

void tHeadlessWindow::Destroy() {
  // Stopping the loop is what makes IsDestroyed true, so the Deliver methods stop reaching the
  // handler; dropping the video leaves Screenshot with the client area alone.
  m_Loop.Stop();
  m_Visible = false;
  m_pVideo = nullptr;
}

void tHeadlessWindow::DeliverMouseMove(tPoint point) {
  if (!IsDestroyed()) {
    m_Handler.OnMouseMove(point);
  }
}

void tHeadlessWindow::DeliverButtonDown(tPoint point) {
  if (!IsDestroyed()) {
    m_Handler.OnLButtonDown(point);
  }
}

void tHeadlessWindow::DeliverButtonUp(tPoint point) {
  if (!IsDestroyed()) {
    m_Handler.OnLButtonUp(point);
  }
}

void tHeadlessWindow::DeliverWheel(int32_t delta, tPoint point) {
  if (!IsDestroyed()) {
    m_Handler.OnMouseWheel(delta, point);
  }
}

void tHeadlessWindow::DeliverKey(uint32_t virtualKey) {
  if (!IsDestroyed()) {
    m_Handler.OnKeyDown(virtualKey);
  }
}

void tHeadlessWindow::DeliverClose() {
  if (!IsDestroyed()) {
    DeliverClose(m_Handler);
  }
}

void tHeadlessWindow::DeliverWaiting() {
  // Unlike DeliverIdle, this is not checked against IsDestroyed here.
  m_Loop.DeliverWaiting();
}

void tHeadlessWindow::DeliverIdle() {
  if (!IsDestroyed()) {
    m_Handler.OnIdle();
    m_Loop.DeliverWaiting();
  }
}

tSurface tHeadlessWindow::Screenshot() const {
  tSurface shot = m_Client;
  if (m_pVideo != nullptr) {
    // A video shown on screen is drawn offset by the window's top left corner, one in the client
    // area at the origin.
    tPoint origin = m_pVideo->m_OnScreen ? tPoint{m_Rect.left, m_Rect.top} : tPoint{};
    DrawVideoWindow(*m_pVideo, shot, origin);
  }
  return shot;
}

void tHeadlessWindow::DeliverClose(tWindowHandler& handler) {
  // The close is reported before the handler sees it.
  m_Platform.Report(tEvent("close"));
  handler.OnClose();
}
