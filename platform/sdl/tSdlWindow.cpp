#include "platform/sdl/tSdlWindow.h"

#include "platform/sdl/tSdlSignals.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/Debug.h"
#include "platform/sdl/tSdlKeyMap.h"
#include "platform/tCodePage.h"
#include "resources/HandCursor.h"

namespace {

// A wheel notch as the window's wheel message counts it.
constexpr int32_t kWheelDelta = 120;
// How long the loop sleeps at most when no timer runs; input wakes it at once.
constexpr uint64_t kIdleWaitMs = 1000;
constexpr int kBytesPerPixel = 4;
// The client surface's pixels: 0x00RRGGBB.
constexpr Uint32 kRed = 0x00FF0000;
constexpr Uint32 kGreen = 0x0000FF00;
constexpr Uint32 kBlue = 0x000000FF;

void TellSdlError(const char* what) {
  std::string text = std::string("window: ") + what + ": " + SDL_GetError() + "\n";
  OutputDebugText(text.c_str());
}

// The menu's own pointing hand (cursor 133), each of its pixels a scale by scale block as the
// window's picture is; the desktop's hand when it can't be made.
SDL_Cursor* CreateHandCursor(int32_t scale) {
  std::array<uint32_t, kHandCursorSize* kHandCursorSize> design = HandCursorArgb();
  const int32_t size = kHandCursorSize * scale;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      pixels[static_cast<size_t>(y) * size + x] =
          design[static_cast<size_t>(y / scale) * kHandCursorSize + x / scale];
    }
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceFrom(pixels.data(), size, size, kBytesPerPixel * 8, size * kBytesPerPixel,
                               kRed, kGreen, kBlue, 0xFF000000);
  // The cursor keeps a copy of the pixels; the surface and the vector may go.
  SDL_Cursor* cursor = surface != nullptr
                           ? SDL_CreateColorCursor(surface, kHandCursorHotSpot.x * scale,
                                                   kHandCursorHotSpot.y * scale)
                           : nullptr;
  SDL_FreeSurface(surface);
  if (cursor == nullptr) {
    TellSdlError("hand cursor");
    cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  }
  return cursor;
}

// The wheel message carries its distance in 16 bits.
int32_t WheelDistance(const SDL_MouseWheelEvent& wheel) {
  int32_t notches = wheel.y;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
    notches = -notches;
  }
  int64_t delta = static_cast<int64_t>(notches) * kWheelDelta;
  return static_cast<int32_t>(std::clamp<int64_t>(delta, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// Where the pointer stood when the wheel turned, in client coordinates.
tPoint WheelPoint(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
  return {wheel.mouseX, wheel.mouseY};
#else
  static_cast<void>(wheel);
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  return {x, y};
#endif
}

// Of a picture `real` pixels wide that shows `design` pixels, the first real pixel that shows
// design pixel v or one beyond it: a design rectangle's edge out on the window, rounded up.
int32_t ToReal(int32_t v, int32_t design, int32_t real) {
  return static_cast<int32_t>((static_cast<int64_t>(v) * real + design - 1) / design);
}

}  // namespace

std::unique_ptr<tSdlWindow> tSdlWindow::Create(const std::string& title, const tRect& rect,
                                               tWindowHandler& handler, const tClock& clock,
                                               std::shared_ptr<tSdlSoundFocus> soundFocus,
                                               const std::optional<tScaling>& scaling) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    TellSdlError("no video");
    return nullptr;
  }
  SDL_Rect primary{};
  SDL_GetDisplayBounds(0, &primary);
  std::unique_ptr<tSdlWindow> window(new tSdlWindow(handler, clock, std::move(soundFocus),
                                                    scaling.value_or(tScaling(rect)),
                                                    {primary.x, primary.y}));
  if (!window->Open(title)) {
    return nullptr;
  }
  return window;
}

tSdlWindow::tSdlWindow(tWindowHandler& handler, const tClock& clock,
                       std::shared_ptr<tSdlSoundFocus> soundFocus, const tScaling& scaling,
                       tPoint screenOrigin)
    : m_Handler(handler),
      m_pSoundFocus(std::move(soundFocus)),
      m_Scaling(scaling),
      m_ScreenOrigin(screenOrigin),
      m_Client(scaling.DesignRect().Width(), scaling.DesignRect().Height()),
      m_Loop(handler, *this, clock) {}

tSdlWindow::~tSdlWindow() {
  DestroySdlObjects();
  if (m_pArrowCursor != nullptr || m_pHandCursor != nullptr) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(m_pArrowCursor);
    SDL_FreeCursor(m_pHandCursor);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool tSdlWindow::Open(const std::string& title) {
  // The close command of the desktop comes as the window's own close event, once; quitting
  // stays for the signals that end the program.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click on the menu while another window has the focus acts as any other click: the click
  // that a desktop focuses the window with is not swallowed.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A menu on the screen is no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels go to the desktop as they are (shared memory where the display has it),
  // rectangle by rectangle: no OpenGL for a picture this small, which would load a software
  // rasteriser of its own where there is no graphics card. The environment may still ask for it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  std::string utf8Title = tCodePage::ToUtf8(title);
  const tRect& real = m_Scaling.WindowRect();
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (m_Scaling.IsFullScreen()) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  m_pWindow =
      SDL_CreateWindow(utf8Title.c_str(), real.left + m_ScreenOrigin.x, real.top + m_ScreenOrigin.y,
                       std::max(real.Width(), 1), std::max(real.Height(), 1), flags);
  if (m_pWindow == nullptr) {
    TellSdlError("can't create the window");
    return false;
  }
  if (m_Scaling.IsFullScreen()) {
    // The desktop decides what its whole screen is: the picture fits what the window got.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_pWindow, &width, &height);
    m_Scaling = m_Scaling.Resized({width, height});
  }
  m_WindowId = SDL_GetWindowID(m_pWindow);
  if (SDL_GetWindowSurface(m_pWindow) == nullptr) {
    TellSdlError("can't draw into the window");
    DestroySdlObjects();
    return false;
  }
  return true;
}

void tSdlWindow::DestroySdlObjects() {
  if (m_pWindow != nullptr) {
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
  }
}

tRect tSdlWindow::WindowRect() const {
  return Scaling().DesignRect();
}

tScaling tSdlWindow::Scaling() const {
  if (m_pWindow == nullptr) {
    return m_Scaling;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(m_pWindow, &x, &y);
  // A window the desktop moved is where the desktop put it.
  return m_Scaling.MovedTo({x - m_ScreenOrigin.x, y - m_ScreenOrigin.y});
}

tPoint tSdlWindow::ToClient(int32_t x, int32_t y) const {
  return m_Scaling.ClientToDesign({x, y});
}

void tSdlWindow::Show() {
  if (m_pWindow == nullptr) {
    return;
  }
  SDL_ShowWindow(m_pWindow);
  if (!m_Visible) {
    // A window that comes into view is painted whole.
    m_Visible = true;
    m_Loop.Invalidate();
  }
  m_ScreenStale = true;
  Present();
}

void tSdlWindow::Hide() {
  if (m_pWindow == nullptr) {
    return;
  }
  if (m_Visible) {
    // What was drawn last (the black of a close) reaches the screen and stays there a moment
    // before the window goes, so that it is seen.
    Present();
    SDL_Delay(kLastPictureMs);
  }
  SDL_HideWindow(m_pWindow);
  m_Visible = false;
}

void tSdlWindow::UpdateWindow() {
  if (m_pWindow == nullptr) {
    return;
  }
  std::weak_ptr<void> life = Life();
  if (m_Loop.UpdateWindow() && !life.expired()) {
    Present();
  }
}

void tSdlWindow::Invalidate() {
  if (m_pWindow != nullptr) {
    m_Loop.Invalidate();
  }
}

void tSdlWindow::SetTimer(uint32_t id, uint32_t periodMs) {
  if (m_pWindow != nullptr) {
    m_Loop.SetTimer(id, periodMs);
  }
}

void tSdlWindow::KillTimer(uint32_t id) {
  m_Loop.KillTimer(id);
}

void tSdlWindow::PostClose() {
  if (m_pWindow != nullptr) {
    m_Loop.PostClose();
  }
}

void tSdlWindow::PostVideoNotify(uint32_t deviceId) {
  if (m_pWindow != nullptr) {
    m_Loop.PostVideoNotify(deviceId);
  }
}

void tSdlWindow::SetCursor(tCursorShape shape) {
  // The pointer is set on every move: only a change reaches the desktop.
  if (m_pWindow == nullptr || m_CursorShape == shape) {
    return;
  }
  SDL_Cursor*& cursor = shape == tCursorShape::Hand ? m_pHandCursor : m_pArrowCursor;
  if (cursor == nullptr) {
    cursor = shape == tCursorShape::Hand ? CreateHandCursor(m_Scaling.WholeScale())
                                         : SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  if (cursor != nullptr) {
    SDL_SetCursor(cursor);
    m_CursorShape = shape;
  }
}

void tSdlWindow::Destroy() {
  if (m_pWindow == nullptr) {
    return;
  }
  SDL_HideWindow(m_pWindow);
  m_Visible = false;
  m_Loop.Stop();
  DestroySdlObjects();
}

void tSdlWindow::RunMessageLoop() {
  std::weak_ptr<void> life = Life();
  while (m_pWindow != nullptr) {
    tStep step = Step();
    if (life.expired()) {
      return;
    }
    if (step == tStep::kNothing) {
      WaitForMessage();
      continue;
    }
    if (step == tStep::kMessage && m_pWindow != nullptr) {
      m_Handler.OnIdle();
      if (life.expired()) {
        return;
      }
      // Whatever the handlers drew reaches the screen.
      m_NeedsPresent = true;
    }
    if (m_NeedsPresent) {
      Present();
    }
  }
}

tSdlWindow::tStep tSdlWindow::Step() {
  if (tSdlSignals::Received() != 0 && !m_EndedBySignal) {
    m_EndedBySignal = true;
    m_Handler.OnEndSession();
    return tStep::kMessage;
  }
  return m_Loop.DeliverNext();
}

tSdlWindow::tStep tSdlWindow::DeliverInput() {
  SDL_Event event;
  if (SDL_PollEvent(&event) != 0) {
    return HandleEvent(event);
  }
  return tStep::kNothing;
}

tSdlWindow::tStep tSdlWindow::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_Handler.OnClose();
      return tStep::kMessage;
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != m_WindowId || event.button.button != SDL_BUTTON_LEFT) {
        return tStep::kInternal;
      }
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        m_Handler.OnLButtonDown(ToClient(event.button.x, event.button.y));
      } else {
        m_Handler.OnLButtonUp(ToClient(event.button.x, event.button.y));
      }
      return tStep::kMessage;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != m_WindowId) {
        return tStep::kInternal;
      }
      m_Handler.OnMouseMove(ToClient(event.motion.x, event.motion.y));
      return tStep::kMessage;
    case SDL_MOUSEWHEEL: {
      // A sideways turn is no wheel message.
      if (event.wheel.windowID != m_WindowId || event.wheel.y == 0) {
        return tStep::kInternal;
      }
      tPoint point = WheelPoint(event.wheel);
      m_Handler.OnMouseWheel(WheelDistance(event.wheel), ToClient(point.x, point.y));
      return tStep::kMessage;
    }
    case SDL_KEYDOWN: {
      uint32_t key = tSdlKeyMap::VirtualKeyOf(event.key.keysym.sym, event.key.keysym.mod);
      if (event.key.windowID != m_WindowId || key == tSdlKeyMap::kNoKey) {
        return tStep::kInternal;
      }
      m_Handler.OnKeyDown(key);
      return tStep::kMessage;
    }
    default:
      return tStep::kInternal;
  }
}

tSdlWindow::tStep tSdlWindow::HandleWindowEvent(const SDL_Event& event) {
  if (event.window.windowID != m_WindowId) {
    return tStep::kInternal;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      m_Handler.OnClose();
      return tStep::kMessage;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (m_pSoundFocus) {
        m_pSoundFocus->SetFocus(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      }
      return tStep::kInternal;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_Scaling = m_Scaling.Resized({event.window.data1, event.window.data2});
      [[fallthrough]];
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      // The client surface still holds the picture: it only has to reach the screen again.
      m_NeedsPresent = true;
      m_ScreenStale = true;
      return tStep::kInternal;
    default:
      return tStep::kInternal;
  }
}

uint64_t tSdlWindow::MsToNextTimer() const {
  return m_Loop.MsToNextTimer(kIdleWaitMs);
}

void tSdlWindow::DeliverUnderModal() {
  std::weak_ptr<void> life = Life();
  if (m_pWindow != nullptr && m_Loop.DeliverWaiting()) {
    if (life.expired()) {
      return;
    }
    if (m_pWindow != nullptr) {
      m_Handler.OnIdle();
      if (life.expired()) {
        return;
      }
      m_NeedsPresent = true;
    }
  }
  if (m_NeedsPresent) {
    Present();
  }
}

void tSdlWindow::HandleEventUnderModal(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    // The dialog is the menu's own: the focus it takes is no reason to silence the menu, and
    // the window can't be closed under it.
    Uint8 what = event.window.event;
    if (what != SDL_WINDOWEVENT_CLOSE && what != SDL_WINDOWEVENT_FOCUS_GAINED &&
        what != SDL_WINDOWEVENT_FOCUS_LOST) {
      HandleWindowEvent(event);
    }
  }
}

void tSdlWindow::WaitForMessage() {
  uint64_t wait = MsToNextTimer();
  if (wait > 0) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
  }
}

void tSdlWindow::Present() {
  m_NeedsPresent = false;
  if (m_pWindow == nullptr || !m_Visible || m_Client.Width() <= 0 || m_Client.Height() <= 0) {
    return;
  }
  std::vector<tRect> drawn = m_Client.TakeDamage();
  // A video changes its part of the picture by itself, and leaves it to the client surface
  // when it goes: while one shows, and once after, its area goes up too.
  bool videoShown = m_pVideo != nullptr && m_pVideo->m_Visible && m_pVideo->m_pFrame != nullptr;
  if (m_VideoShown) {
    drawn.push_back(m_VideoArea);
  }
  m_VideoShown = videoShown;
  if (videoShown) {
    tPoint origin = VideoOrigin();
    const tRect& area = m_pVideo->m_Area;
    m_VideoArea = Intersect(
        {area.left - origin.x, area.top - origin.y, area.right - origin.x, area.bottom - origin.y},
        m_Client.Bounds());
    drawn.push_back(m_VideoArea);
  }
  bool whole =
      m_ScreenStale || m_ShownWidth != m_Client.Width() || m_ShownHeight != m_Client.Height();
  // What was drawn since the last present is what changed: the drawers leave alone what still
  // shows what they would draw, so no comparison is needed, and a tick that drew nothing costs
  // nothing here.
  if (!whole && drawn.empty()) {
    return;
  }
  const tSurface& next = Composed();
  SDL_Surface* screen = SDL_GetWindowSurface(m_pWindow);
  if (screen == nullptr) {
    TellSdlError("can't draw into the window");
    return;
  }
  std::vector<tRect> changed = whole ? std::vector<tRect>{next.Bounds()} : drawn;
  m_ShownWidth = next.Width();
  m_ShownHeight = next.Height();
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
    TellSdlError("can't draw into the window");
    return;
  }
  if (whole && !m_Scaling.IsDesigned()) {
    // Black around the picture.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  }
  std::vector<SDL_Rect> updated;
  updated.reserve(changed.size());
  for (const tRect& rect : changed) {
    tRect real = Upload(*screen, next, rect);
    if (!real.IsEmpty()) {
      updated.push_back({real.left, real.top, real.Width(), real.Height()});
    }
  }
  if (SDL_MUSTLOCK(screen)) {
    SDL_UnlockSurface(screen);
  }
  int result = whole ? SDL_UpdateWindowSurface(m_pWindow)
                     : SDL_UpdateWindowSurfaceRects(m_pWindow, updated.data(),
                                                    static_cast<int>(updated.size()));
  if (result != 0) {
    TellSdlError("can't show the window's picture");
  }
  m_ScreenStale = false;
}

tRect tSdlWindow::Upload(SDL_Surface& screen, const tSurface& picture, const tRect& rect) {
  // Every real pixel shows the design pixel it falls on (nearest pixel, no smoothing): at a
  // whole scale, each design pixel becomes a block of one colour.
  const tRect& shown = m_Scaling.PictureRect();
  const int32_t designWidth = picture.Width();
  const int32_t designHeight = picture.Height();
  if (shown.IsEmpty() || designWidth <= 0 || designHeight <= 0) {
    return {};
  }
  tRect real{shown.left + ToReal(rect.left, designWidth, shown.Width()),
             shown.top + ToReal(rect.top, designHeight, shown.Height()),
             shown.left + ToReal(rect.right, designWidth, shown.Width()),
             shown.top + ToReal(rect.bottom, designHeight, shown.Height())};
  real = Intersect(Intersect(real, shown), {0, 0, screen.w, screen.h});
  if (real.IsEmpty()) {
    return {};
  }
  const SDL_PixelFormat& format = *screen.format;
  // The usual window format takes the client's pixels as they are; any other goes through
  // SDL's conversion a row at a time.
  const bool direct = format.BytesPerPixel == kBytesPerPixel && format.Rmask == kRed &&
                      format.Gmask == kGreen && format.Bmask == kBlue;
  const bool sameSize = shown.Width() == designWidth && shown.Height() == designHeight;
  const size_t width = static_cast<size_t>(real.Width());
  std::vector<int32_t> columns;
  if (!sameSize) {
    columns.resize(width);
    for (size_t i = 0; i < width; ++i) {
      columns[i] = static_cast<int32_t>(
          (static_cast<int64_t>(real.left + static_cast<int32_t>(i) - shown.left) * designWidth) /
          shown.Width());
    }
  }
  if (!direct) {
    m_Row.resize(width);
  }
  for (int32_t y = real.top; y < real.bottom; ++y) {
    int32_t designY =
        static_cast<int32_t>((static_cast<int64_t>(y - shown.top) * designHeight) / shown.Height());
    const uint32_t* from = picture.Pixels() + static_cast<size_t>(designY) * designWidth;
    uint8_t* line = static_cast<uint8_t*>(screen.pixels) + static_cast<size_t>(y) * screen.pitch;
    uint32_t* to = direct ? reinterpret_cast<uint32_t*>(line) + real.left : m_Row.data();
    if (sameSize) {
      std::memcpy(to, from + (real.left - shown.left), width * sizeof(uint32_t));
    } else {
      for (size_t i = 0; i < width; ++i) {
        to[i] = from[columns[i]];
      }
    }
    if (!direct) {
      SDL_ConvertPixels(static_cast<int>(width), 1, SDL_PIXELFORMAT_RGB888, m_Row.data(),
                        static_cast<int>(width * sizeof(uint32_t)), format.format,
                        line + static_cast<size_t>(real.left) * format.BytesPerPixel, screen.pitch);
    }
  }
  return real;
}

const tSurface& tSdlWindow::Composed() {
  if (m_pVideo == nullptr || !m_pVideo->m_Visible || m_pVideo->m_pFrame == nullptr) {
    return m_Client;
  }
  m_Composed = m_Client;
  DrawVideoWindow(*m_pVideo, m_Composed, VideoOrigin());
  return m_Composed;
}

tPoint tSdlWindow::VideoOrigin() const {
  if (!m_pVideo->m_OnScreen) {
    return {};
  }
  // A video placed on the screen is shown where it falls on the client area.
  tRect rect = WindowRect();
  return {rect.left, rect.top};
}
