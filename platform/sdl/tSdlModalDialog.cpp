#include "platform/sdl/tSdlModalDialog.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Debug.h"
#include "platform/sdl/tSdlKeyMap.h"
#include "platform/sdl/tSdlSignals.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tCodePage.h"
#include "platform/tModalDialog.h"
#include "render/tSurface.h"

namespace {

// How long the loop waits for input at most, so the owner's timers keep their pace.
constexpr uint64_t kMaxWaitMs = 100;
constexpr int kBytesPerPixel = 4;
constexpr int kFirstRenderer = -1;

void TellSdlError(const char* what) {
  std::string text = std::string("dialog: ") + what + ": " + SDL_GetError() + "\n";
  OutputDebugText(text.c_str());
}

bool IsKeyboardEvent(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

}  // namespace

namespace {

// The dialog's window on the screen and what draws into it, all gone when it goes.
class tDialogWindow {
 public:
  tDialogWindow() : m_VideoReady(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (!m_VideoReady) {
      TellSdlError("no video");
    }
  }
  ~tDialogWindow() {
    if (m_pTexture != nullptr) {
      SDL_DestroyTexture(m_pTexture);
    }
    if (m_pRenderer != nullptr) {
      SDL_DestroyRenderer(m_pRenderer);
    }
    if (m_pWindow != nullptr) {
      SDL_DestroyWindow(m_pWindow);
    }
    if (m_VideoReady) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  tDialogWindow(const tDialogWindow&) = delete;
  tDialogWindow& operator=(const tDialogWindow&) = delete;

  // Shown at rect (desktop coordinates), on top, over the owner's window (may be null), with
  // a picture of the given size stretched over it.
  bool Open(const tRect& rect, tPoint size, SDL_Window* owner) {
    if (!m_VideoReady) {
      return false;
    }
    m_pWindow = SDL_CreateWindow("", rect.left, rect.top, std::max(rect.Width(), 1),
                                 std::max(rect.Height(), 1),
                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                     SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (m_pWindow == nullptr) {
      TellSdlError("can't create the window");
      return false;
    }
    // SDL's own software drawing is plenty for a small dialog, and loads no OpenGL rasteriser
    // where there is no graphics card; the environment may still ask for another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    m_pRenderer = SDL_CreateRenderer(m_pWindow, kFirstRenderer, 0);
    m_pTexture =
        m_pRenderer == nullptr
            ? nullptr
            : SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                std::max(size.x, 1), std::max(size.y, 1));
    if (m_pTexture == nullptr) {
      TellSdlError("can't draw into the window");
      return false;
    }
    SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_pTexture, SDL_ScaleModeNearest);
    if (owner != nullptr) {
      SDL_SetWindowModalFor(m_pWindow, owner);
    }
    SDL_ShowWindow(m_pWindow);
    SDL_RaiseWindow(m_pWindow);
    return true;
  }

  uint32_t Id() const { return SDL_GetWindowID(m_pWindow); }

  void Present(const tSurface& surface) {
    if (surface.Width() <= 0 || surface.Height() <= 0) {
      return;
    }
    SDL_UpdateTexture(m_pTexture, nullptr, surface.Pixels(), surface.Width() * kBytesPerPixel);
    SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr);
    SDL_RenderPresent(m_pRenderer);
  }

 private:
  bool m_VideoReady = false;
  SDL_Window* m_pWindow = nullptr;
  SDL_Renderer* m_pRenderer = nullptr;
  SDL_Texture* m_pTexture = nullptr;
};

// The window an event belongs to; 0 for an event of no window.
uint32_t WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      return 0;
  }
}

}  // namespace

tPoint tSdlModalDialog::tStretch::ToDialog(int32_t x, int32_t y) const {
  auto along = [](int32_t value, int32_t drawn, int32_t shown) {
    if (drawn <= 0 || shown <= 0 || drawn == shown) {
      return value;
    }
    int64_t product = static_cast<int64_t>(value) * drawn;
    int64_t quotient = product / shown;
    return static_cast<int32_t>(product % shown != 0 && product < 0 ? quotient - 1 : quotient);
  };
  return {along(x, m_Drawn.x, m_Shown.x), along(y, m_Drawn.y, m_Shown.y)};
}

bool tSdlModalDialog::Deliver(tModalDialog& dialog, const tStretch& stretch,
                              const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // The dialog has no menu for Alt to open: a key with Alt held is the key itself.
      const SDL_Keysym& key = event.key.keysym;
      uint32_t virtualKey =
          tSdlKeyMap::VirtualKeyOf(key.sym, static_cast<uint16_t>(key.mod & ~KMOD_ALT));
      if (virtualKey != tSdlKeyMap::kNoKey) {
        dialog.KeyDown(virtualKey, (key.mod & KMOD_SHIFT) != 0);
      }
      return true;
    }
    case SDL_TEXTINPUT:
      for (char character : tCodePage::FromUtf8(event.text.text)) {
        dialog.Char(character);
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        dialog.ButtonDown(stretch.ToDialog(event.button.x, event.button.y));
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        dialog.ButtonUp(stretch.ToDialog(event.button.x, event.button.y));
      }
      return true;
    case SDL_WINDOWEVENT:
      // Closing the dialog gives up; anything else may have lost its picture.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        dialog.Close();
      }
      return true;
    default:
      return false;
  }
}

void tSdlModalDialog::Run(const tRect& rect, tModalDialog& dialog,
                          const std::optional<tDialogColors>& colors, tSdlWindow* owner) {
  std::weak_ptr<void> ownerLife = owner != nullptr ? owner->Life() : std::weak_ptr<void>();
  auto ownerGone = [&] { return ownerLife.expired() || owner->IsDestroyed(); };
  {
    tDialogWindow window;
    tPoint size = dialog.Size();
    if (!window.Open(rect, size, owner != nullptr && !ownerGone() ? owner->SdlWindow() : nullptr)) {
      dialog.Close();
      return;
    }
    tSurface surface(size.x, size.y);
    const tStretch stretch{size, {rect.Width(), rect.Height()}};
    const bool textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();
    bool quit = false;
    bool repaint = true;
    while (!dialog.IsDone()) {
      SDL_Event event;
      while (!dialog.IsDone() && SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
          quit = true;
          dialog.Close();
        } else if (IsKeyboardEvent(event) || WindowOf(event) == window.Id()) {
          // The owner takes no input while the dialog is open: every key is the dialog's.
          repaint |= Deliver(dialog, stretch, event);
        } else if (!ownerGone()) {
          owner->HandleEventUnderModal(event);
        }
      }
      if (owner != nullptr && !ownerGone()) {
        owner->DeliverUnderModal();
      }
      if ((owner != nullptr && ownerGone()) || tSdlSignals::Received() != 0) {
        // A dialog doesn't outlive the window it stands over, nor the program.
        dialog.Close();
      }
      if (dialog.IsDone()) {
        break;
      }
      if (repaint) {
        dialog.Paint(surface, colors);
        window.Present(surface);
        repaint = false;
      }
      uint64_t wait = owner != nullptr ? std::min(owner->MsToNextTimer(), kMaxWaitMs) : kMaxWaitMs;
      if (wait > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
      }
    }
    if (!textInputWasOn) {
      SDL_StopTextInput();
    }
    if (quit) {
      // The desktop's request to end the program is the menu's to answer.
      SDL_Event request{};
      request.type = SDL_QUIT;
      SDL_PushEvent(&request);
    }
  }
  if (owner != nullptr && !ownerGone()) {
    // The window the dialog stood over has the focus again, as it had before.
    SDL_RaiseWindow(owner->SdlWindow());
  }
}
