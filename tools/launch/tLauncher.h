#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tImageStarter.h"
#include "platform/tProgramStarter.h"
#include "platform/tWindowFinder.h"

// The launcher that the menu hands an item to as it closes:
//   launch DELAY "DIR" "NAME" BACK "MENU PAGE" ["TITLE"]
// It waits DELAY milliseconds and until the menu's window is gone, starts NAME in the folder DIR
// and waits for it to end, then goes back to the folder it was started in and starts the menu
// command, so that the menu comes back on the page it left. BACK (the menu writes "..") is
// taken as it is: the way back is the folder the launcher started in, however deep DIR lies.
// TITLE, when given, is the title of the window that shows what NAME started (a movie player
// that a document was handed to, say): the launcher also waits until that window is gone.
class tLauncher {
 public:
  struct tRequest {
    uint32_t m_DelayMs = 0;
    std::string m_Directory;
    std::string m_Name;
    std::string m_Back;
    std::string m_MenuCommand;
    std::optional<std::string> m_WindowTitle;
  };

  // Exit codes: everything asked for was started; something could not be started (the rest
  // was still done); the command line has not the launcher's form.
  static constexpr int kDone = 0;
  static constexpr int kNotAllStarted = 1;
  static constexpr int kBadCommandLine = 2;

  // The longest wait for the menu's window to go.
  static constexpr uint64_t kMenuWindowWaitMs = 10000;
  // The longest wait for the window of a document handed to the desktop to appear.
  static constexpr uint64_t kTitleWindowAppearMs = 10000;
  static constexpr uint64_t kWindowPollMs = 100;

  // The request of the words after the launcher's name; none, with why in error, when they
  // don't have the launcher's form.
  static std::optional<tRequest> Parse(const std::vector<std::string>& words, std::string& error);

  // pWindows: the desktop's windows, not owned; null: no window is waited for. pImage: the disc
  // image the menu runs on, whose item is copied out before it starts, not owned; null for a
  // disc folder.
  tLauncher(const tProgramStarter& starter, tWindowFinder* pWindows,
            tImageStarter* pImage = nullptr);

  int Run(const tRequest& request);

 private:
  void WaitForMenuToClose();
  bool StartItem(const tRequest& request);
  // Waits for the window to appear (when appearWait is set) and then for as long as it exists.
  void WaitForWindow(const std::string& title, bool appearWait);
  bool RestartMenu(const tRequest& request, const std::string& startFolder);

  const tProgramStarter& m_Starter;
  tWindowFinder* m_pWindows;
  tImageStarter* m_pImage;
};
