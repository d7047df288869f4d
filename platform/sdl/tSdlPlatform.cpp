/*
 * Carries out the platform's services on SDL: video and display geometry, message boxes, sound,
 * the main window, the password dialog, program starting and tracing. Video is started lazily by
 * InitVideo, which every geometry call goes through, and is quit once in the destructor.
 * CreateMainWindow records the main window with a weak life token, and scaling, the pointer and
 * the password dialog follow the raw pointer only while that token lives. When the files come from
 * an image, m_ImageStarter copies programs and documents out before WinExec, CheckStart, ShellOpen
 * and Starter use them.
 */
#include "platform/sdl/tSdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "media/tWaveFile.h"
#include "platform/Debug.h"
#include "platform/Environment.h"
#include "platform/posix/tShellOpen.h"
#include "platform/sdl/tSdlFocusedSoundDevice.h"
#include "platform/sdl/tSdlMessageBox.h"
#include "platform/sdl/tSdlModalDialog.h"
#include "platform/sdl/tSdlSignals.h"
#include "platform/sdl/tSdlSoundDevice.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/sdl/tX11ErrorHandler.h"
#include "platform/sdl/tX11WindowFinder.h"
#include "platform/tCodePage.h"
#include "platform/tCommandLine.h"
#include "platform/tLogFile.h"
#include "platform/tPasswordQuestion.h"

namespace {

// Only whether this variable is set matters; its value is never read.
constexpr char kTraceVariable[] = "KADERON_TRACE";
constexpr int kPrimaryDisplay = 0;
// The caption of the menu's message boxes.
constexpr char kCaption[] = "KaderonCD";

// One effect as a line of text: its name, then name=value for each field.
std::string DescribeEvent(const tEvent& event) {
  // For example, an event Start with fields path "a" and ok true gives: event Start path="a"
  // ok=true, then a newline. Strings are turned into UTF-8 and quoted, and every other alternative
  // goes through std::to_string.
  std::string line = "event " + event.m_Name;
  for (const auto& [name, value] : event.m_Fields) {
    line += " " + name + "=";
    std::visit(
        [&line](const auto& item) {
          using tItem = std::decay_t<decltype(item)>;
          if constexpr (std::is_same_v<tItem, std::string>) {
            line += "\"" + tCodePage::ToUtf8(item) + "\"";
          } else if constexpr (std::is_same_v<tItem, bool>) {
            line += item ? "true" : "false";
          } else {
            line += std::to_string(item);
          }
        },
        value);
  }
  return line + "\n";
}

}  // namespace

// An empty settingsPath picks the store's default path. The image starter exists only for an
// image, and its presence switches the starting methods below to copying out first.
tSdlPlatform::tSdlPlatform(std::string discRoot, const std::string& settingsPath)
    : m_Files(std::move(discRoot)),
      m_Settings(settingsPath.empty() ? tRegStore::DefaultPath() : settingsPath) {
  if (m_Files.Image()) {
    m_ImageStarter.emplace(m_Files, tProgramStarter::RunningProgramFolder());
  }
}

// The video subsystem is quit only if InitVideo's init succeeded, so each successful
// SDL_InitSubSystem is paired with exactly one quit.
tSdlPlatform::~tSdlPlatform() {
  if (m_pWaitCursor != nullptr) {
    SDL_FreeCursor(m_pWaitCursor);
  }
  if (m_VideoReady) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// A success is kept, so later calls do nothing. After a failure m_VideoReady stays false and the
// next call tries again. The X11 handler is installed only after the first success.
bool tSdlPlatform::InitVideo() {
  if (!m_VideoReady) {
    m_VideoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (m_VideoReady) {
      // After SDL's own, which it chains to for every error it doesn't pass by.
      tX11ErrorHandler::Install();
    }
  }
  return m_VideoReady;
}

// A non-empty SDL_VIDEODRIVER counts as a display even when it names offscreen. Otherwise the
// offscreen and dummy drivers mean there is none.
bool tSdlPlatform::HasDisplay() {
  if (!InitVideo()) {
    return false;
  }
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && asked[0] != 0) {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

tPoint tSdlPlatform::ScreenOrigin() {
  SDL_Rect bounds{};
  if (!InitVideo() || SDL_GetDisplayBounds(kPrimaryDisplay, &bounds) != 0) {
    return {};
  }
  return {bounds.x, bounds.y};
}

// Relative to the primary display's origin. For example, with the display at (1920, 0) and usable
// bounds x 1920, y 28, w 1920, h 1052, the result is {0, 28, 1920, 1080}. On a failure or an empty
// area, the whole screen is returned.
tRect tSdlPlatform::UsableArea() {
  tPoint screen = ScreenSize();
  SDL_Rect usable{};
  if (!InitVideo() || SDL_GetDisplayUsableBounds(kPrimaryDisplay, &usable) != 0 || usable.w <= 0 ||
      usable.h <= 0) {
    return {0, 0, screen.x, screen.y};
  }
  tPoint origin = ScreenOrigin();
  int32_t left = usable.x - origin.x;
  int32_t top = usable.y - origin.y;
  return {left, top, left + usable.w, top + usable.h};
}

// Once the main window's life token has expired, the stale pointer is not followed and a default
// tScaling is used.
tScaling tSdlPlatform::MainScaling() const {
  return m_MainWindowLife.expired() ? tScaling() : m_pMainWindow->Scaling();
}

SDL_Window* tSdlPlatform::MainWindow() const {
  return m_MainWindowLife.expired() ? nullptr : m_pMainWindow->SdlWindow();
}

// The tBoxOpen guard marks the box as open while Show runs. The terminal fallback runs only if
// Show fails and no signal has arrived meanwhile.
void tSdlPlatform::MessageBox(const std::string& caption, const std::string& text) {
  if (tSdlSignals::Received() != 0) {
    // The program is ending: no box would stay open.
    return;
  }
  tSdlSignals::tBoxOpen open;
  if (!tSdlMessageBox::Show(MainWindow(), caption, text, m_DialogColors) &&
      tSdlSignals::Received() == 0) {
    // No display to show it on: the text still reaches the user's terminal.
    std::string utf8 = tCodePage::ToUtf8(caption) + ": " + tCodePage::ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
  }
}

// The wrapper shares m_pSoundFocus with every window CreateMainWindow makes, so it follows their
// focus.
std::unique_ptr<tSoundDevice> tSdlPlatform::OpenSoundDevice() {
  std::unique_ptr<tSoundDevice> device = tSdlSoundDevice::Open();
  if (!device) {
    return nullptr;
  }
  // The menu is heard only while its window has the focus.
  return std::make_unique<tSdlFocusedSoundDevice>(std::move(device), m_pSoundFocus);
}

// A missing file, or a wave that doesn't read as kOk, is skipped without any message.
void tSdlPlatform::PlaySoundFile(const std::string& windowsPath) {
  std::unique_ptr<tFile> file = m_Files.Open(windowsPath);
  tWaveFile wave;
  if (!file || wave.Read(*file) != tWaveFile::tResult::kOk) {
    return;
  }
  tSdlSoundDevice::PlayToEnd(wave.Format(), wave.Samples().data(), wave.Samples().size());
}

std::unique_ptr<tWindow> tSdlPlatform::CreateMainWindow(const std::string& title, const tRect& rect,
                                                        tWindowHandler& handler) {
  std::optional<tScaling> scaling;
  // A scaling is computed only when the display mode is not the designed one; otherwise none is
  // passed and the window keeps its design size.
  if (!m_DisplayMode.IsDesigned()) {
    scaling = tScaling::Of(m_DisplayMode, rect, ScreenSize(), UsableArea());
  }
  std::unique_ptr<tSdlWindow> window =
      tSdlWindow::Create(title, rect, handler, m_Clock, m_pSoundFocus, scaling);
  if (window) {
    // The returned unique_ptr owns the window; only a raw pointer and its life token are kept
    // here.
    m_pMainWindow = window.get();
    m_MainWindowLife = window->Life();
  }
  return window;
}

void tSdlPlatform::RunMessageLoop(tWindow& window) {
  // Only an SDL window has a loop to run; any other tWindow returns at once.
  if (auto* sdlWindow = dynamic_cast<tSdlWindow*>(&window)) {
    sdlWindow->RunMessageLoop();
  }
}

bool tSdlPlatform::FindWindow(const std::string& title) {
  return tX11WindowFinder::Exists(tCodePage::ToUtf8(title));
}

tPoint tSdlPlatform::ScreenSize() {
  SDL_Rect bounds{};
  if (!InitVideo() || SDL_GetDisplayBounds(kPrimaryDisplay, &bounds) != 0) {
    return {};
  }
  return {bounds.w, bounds.h};
}

tPoint tSdlPlatform::GetCursorPos() {
  tPoint origin = ScreenOrigin();
  // SDL keeps the desktop position it saw last, which misses a pointer moved by a warp: the X
  // server knows where the pointer is now.
  std::optional<tPoint> position = m_Pointer.Position();
  if (!position) {
    position.emplace();
    SDL_GetGlobalMouseState(&position->x, &position->y);
  }
  // From desktop to screen coordinates, then to design coordinates, so the result matches the main
  // window's design pixels.
  tPoint onScreen{position->x - origin.x, position->y - origin.y};
  return MainScaling().ScreenToDesign(onScreen);
}

void tSdlPlatform::SetDialogColors(tColorRef background, tColorRef text) {
  m_DialogColors = tDialogColors{background, text};
}

void tSdlPlatform::AskPassword(const tRect& screenRect, tPasswordQuestion& question) {
  tPoint origin = ScreenOrigin();
  // The reverse of GetCursorPos. For example, with the origin at (1920, 0), a real rect {10, 20,
  // 110, 70} becomes {1930, 20, 2030, 70}.
  tRect real = MainScaling().ScreenRectToReal(screenRect);
  tRect desktopRect{real.left + origin.x, real.top + origin.y, real.right + origin.x,
                    real.bottom + origin.y};
  // Without a live main window the dialog has no owner and is shown on its own.
  tSdlWindow* owner = m_MainWindowLife.expired() ? nullptr : m_pMainWindow;
  // The dialog draws the design's pixels, which its window shows as large as the main
  // window shows its own.
  tSdlModalDialog::Run(desktopRect, question, m_DialogColors, owner);
}

void tSdlPlatform::SetFontSmoothing(bool) {
  // The menu's text is always drawn smoothed; the desktop's setting is left alone.
}

void tSdlPlatform::Report(const tEvent& event) {
  if (GetEnvironmentValue(kTraceVariable) != nullptr) {
    OutputDebugText(DescribeEvent(event).c_str());
  }
}

// A new starter is built on each call. On an image it works on the files the image starter has
// copied out.
tProgramStarter tSdlPlatform::Starter() const {
  if (m_ImageStarter) {
    return tProgramStarter(tProgramStarter::RunningProgramFolder(), m_ImageStarter->CacheFiles());
  }
  return tProgramStarter(tProgramStarter::RunningProgramFolder(), m_Files);
}

void tSdlPlatform::ShowBusy(bool busy) {
  if (busy) {
    // The wait cursor is made once and freed in the destructor.
    if (m_pWaitCursor == nullptr) {
      m_pWaitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    }
    m_pCursorBefore = SDL_GetCursor();
    SDL_SetCursor(m_pWaitCursor);
  } else if (m_pCursorBefore != nullptr) {
    SDL_SetCursor(m_pCursorBefore);
  }
}

bool tSdlPlatform::WinExec(const std::string& commandLine) {
  std::string error;
  // A program that can't be copied out of the image is reported in a box and never started.
  if (m_ImageStarter &&
      !m_ImageStarter->PrepareProgram(
          tCommandLine(commandLine).Program(), [this](bool busy) { ShowBusy(busy); }, error)) {
    MessageBox(kCaption, error);
    return false;
  }
  // The starter has told the debug output why when nothing started.
  return Starter().Start(tCommandLine(commandLine));
}

tStartCheck tSdlPlatform::CheckStart(const std::string& commandLine, const std::string& folder) {
  if (m_ImageStarter) {
    // On an image the program's folder is copied out first: what is checked is what will start.
    std::string program = tCommandLine(commandLine).Program();
    // For example, folder C:\GAMES and program RUN.EXE give C:\GAMES\RUN.EXE. A folder ending in a
    // backslash gets no second one. If either part is empty, the program is used alone.
    std::string path = folder.empty() || program.empty() ? program
                       : folder.ends_with('\\')          ? folder + program
                                                         : folder + "\\" + program;
    std::string error;
    if (!m_ImageStarter->PrepareProgram(
            path, [this](bool busy) { ShowBusy(busy); }, error)) {
      MessageBox(kCaption, error);
      return tStartCheck::Missing;
    }
  }
  tProgramStarter starter = Starter();
  std::optional<std::string> hostFolder =
      folder.empty() ? std::nullopt : starter.ResolvePath(folder);
  // The check runs in the host folder when the Windows folder resolves to one; otherwise it runs
  // in the starter's own folder.
  if (hostFolder) {
    return starter.InFolder(*hostFolder).Check(tCommandLine(commandLine));
  }
  return starter.Check(tCommandLine(commandLine));
}

int32_t tSdlPlatform::ShellOpen(const std::string& path) {
  std::string error;
  // A failed copy-out is reported in a box and returned as file-not-found, the same code a missing
  // file gives.
  if (m_ImageStarter && !m_ImageStarter->PrepareDocument(
                            path, [this](bool busy) { ShowBusy(busy); }, error)) {
    MessageBox(kCaption, error);
    return tShellOpen::kFileNotFound;
  }
  tProgramStarter starter = Starter();
  return tShellOpen(starter).Open(path);
}

bool tSdlPlatform::SetCurrentDirectory(const std::string& windowsPath) {
  // On an image, the image starter follows the directory change, so later copies-out resolve
  // against it.
  if (m_ImageStarter) {
    return m_ImageStarter->ChangeDirectory(windowsPath);
  }
  return Starter().ChangeDirectory(windowsPath);
}

void tSdlPlatform::WriteErrorLog(const char* path, const char* text) {
  tLogFile::Write(path, text);
}
