#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/tImageStarter.h"
#include "platform/posix/tProgramStarter.h"
#include "platform/tWindowFinder.h"

// The launcher that the menu hands an item to as it closes:
//   launch DELAY "DIR" "NAME" BACK "MENU PAGE" ["TITLE"]
// It waits DELAY milliseconds (a minute at most) and until the menu's window is gone, starts NAME
// in the folder DIR and waits for it to end, then goes back to the folder it was started in and
// starts the menu command, so that the menu comes back on the page it left. BACK (the menu writes
// "..") is taken as it is: the way back is the folder the launcher started in, however deep DIR
// lies. TITLE, when given, is the title of the window that shows what NAME started (a movie player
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

  // The longest DELAY taken; a longer one waits this long.
  static constexpr uint32_t kLongestDelayMs = 60000;
  // The longest wait for the menu's window to go.
  static constexpr uint64_t kMenuWindowWaitMs = 10000;
  // The longest wait for the window of a document handed to the desktop to appear.
  static constexpr uint64_t kTitleWindowAppearMs = 10000;
  // The longest wait for that window to go again: the menu comes back after it all the same.
  static constexpr uint64_t kTitleWindowWaitMs = 4 * 60 * 60 * 1000;
  static constexpr uint64_t kWindowPollMs = 100;

  // The request of the words after the launcher's name; none, with why in error, when they
  // don't have the launcher's form.
  static std::optional<tRequest> Parse(const std::vector<std::string>& words, std::string& error);

  // The words that start the menu again for its command "MENU PAGE": the program, then the
  // page as one word (after a "--" when it begins with "-"), so that no page is ever taken for
  // an option; a "--" the command begins its page with is read as such, and words after the
  // page are left out. Empty when the command names no program.
  static std::vector<std::string> MenuWords(const std::string& menuCommand);

  // The longest waits, in milliseconds.
  struct tWaits {
    uint64_t m_MenuWindowMs;
    uint64_t m_TitleAppearMs;
    uint64_t m_TitleWindowMs;
  };
  static constexpr tWaits kWaits{kMenuWindowWaitMs, kTitleWindowAppearMs, kTitleWindowWaitMs};

  // pWindows: the desktop's windows, not owned; null: no window is waited for. pImage: the disc
  // image the menu runs on, whose item is copied out before it starts, not owned; null for a
  // disc folder.
  tLauncher(const tProgramStarter& starter, tWindowFinder* pWindows,
            tImageStarter* pImage = nullptr, const tWaits& waits = kWaits);

  int Run(const tRequest& request);

 private:
  // False when the menu's window is still there after the longest wait.
  bool WaitForMenuToClose();
  bool StartItem(const tRequest& request);
  // Waits for the window to appear (when appearWait is set) and then for as long as it exists.
  void WaitForWindow(const std::string& title, bool appearWait);
  // False, with why on standard error, when the menu can't come back.
  bool RestartMenu(const tRequest& request, const std::string& startFolder, bool menuGone);

  const tProgramStarter& m_Starter;
  tWindowFinder* m_pWindows;
  tImageStarter* m_pImage;
  tWaits m_Waits;
};
