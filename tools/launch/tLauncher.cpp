/*
 * Carries out one menu item between two runs of the menu. Parse turns the five or six command-line
 * words into a tRequest, clamping the delay. Run then keeps a fixed order: it remembers the
 * current folder, sleeps for the delay, and waits for the menu's window to go. After that it
 * starts the item, copying its folder out of a disc image first when there is one, and waits for
 * the item and its optional titled window. Last, it returns to the remembered folder and starts
 * the menu again. The item and the menu restart are each attempted whatever the other's outcome,
 * and the exit code tells whether both succeeded.
 */
#include "tools/launch/tLauncher.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/Debug.h"
#include "platform/posix/tShellOpen.h"
#include "platform/tCodePage.h"
#include "platform/tCommandLine.h"
#include "resources/Resources.h"

namespace {

// Positions of the words after the launcher's name; only the title word is optional.
constexpr size_t kLeastWords = 5;
constexpr size_t kMostWords = 6;
constexpr size_t kDelayWord = 0;
constexpr size_t kDirectoryWord = 1;
constexpr size_t kNameWord = 2;
constexpr size_t kBackWord = 3;
constexpr size_t kMenuWord = 4;
constexpr size_t kTitleWord = 5;
constexpr char kEndOfOptions[] = "--";

// Names of Windows programs, never handed to the desktop as documents.
constexpr std::string_view kProgramSuffixes[] = {".exe", ".com", ".bat"};

using tSteady = std::chrono::steady_clock;

void Debug(const std::string& text) {
  OutputDebugText(text.c_str());
}

void Sleep(uint64_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::optional<uint32_t> ParseDelay(const std::string& text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // Digits only: no sign, no blanks, nothing after them.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The explicit first-character test also rejects an empty word. A value too large for 32 bits
  // fails with an error rather than being clamped, while anything that does fit is clamped later
  // to kLongestDelayMs.
  if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

bool IsProgramName(std::string_view name) {
  for (std::string_view suffix : kProgramSuffixes) {
    if (name.size() >= suffix.size() &&
        tCodePage::EqualNoCaseAscii(name.substr(name.size() - suffix.size()), suffix)) {
      return true;
    }
  }
  return false;
}

// Says on standard error why the menu did not come back; false.
bool NotBack(const std::string& why) {
  std::fprintf(stderr, "launch: the menu did not come back: %s\n", why.c_str());
  return false;
}

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  // An empty result tells RestartMenu that it cannot go back.
  return error ? std::string() : folder.string();
}

}  // namespace

std::optional<tLauncher::tRequest> tLauncher::Parse(const std::vector<std::string>& words,
                                                    std::string& error) {
  if (words.size() < kLeastWords || words.size() > kMostWords) {
    error = "expected 5 or 6 arguments, got " + std::to_string(words.size());
    return std::nullopt;
  }
  std::optional<uint32_t> delay = ParseDelay(words[kDelayWord]);
  if (!delay) {
    error = "DELAY \"" + words[kDelayWord] + "\" is no whole number of milliseconds";
    return std::nullopt;
  }
  tRequest request;
  // A DELAY of 90000 waits 60000.
  request.m_DelayMs = std::min(*delay, kLongestDelayMs);
  request.m_Directory = words[kDirectoryWord];
  request.m_Name = words[kNameWord];
  request.m_Back = words[kBackWord];
  request.m_MenuCommand = words[kMenuWord];
  if (words.size() > kTitleWord) {
    request.m_WindowTitle = words[kTitleWord];
  }
  return request;
}

tLauncher::tLauncher(const tProgramStarter& starter, tWindowFinder* pWindows, tImageStarter* pImage,
                     const tWaits& waits)
    : m_Starter(starter), m_pWindows(pWindows), m_pImage(pImage), m_Waits(waits) {}

int tLauncher::Run(const tRequest& request) {
  std::string startFolder = CurrentFolder();
  Sleep(request.m_DelayMs);
  bool menuGone = WaitForMenuToClose();
  // The item is started even when the menu's window never closed, and the menu restart is still
  // tried after a failed item.
  bool itemStarted = StartItem(request);
  bool menuStarted = RestartMenu(request, startFolder, menuGone);
  return itemStarted && menuStarted ? kDone : kNotAllStarted;
}

std::vector<std::string> tLauncher::MenuWords(const std::string& menuCommand) {
  std::vector<std::string> words = tCommandLine::Split(menuCommand);
  if (words.empty() || words.front().empty()) {
    return {};
  }
  std::vector<std::string> menu = {words.front()};
  // A "--" counts as an option end only when a page follows it. "KDMENU -- -p x" gives KDMENU, --,
  // -p, and "KDMENU p2 extra" gives KDMENU, p2.
  size_t page = words.size() > 2 && words[1] == kEndOfOptions ? 2 : 1;
  if (page < words.size()) {
    if (words[page].starts_with('-')) {
      menu.push_back(kEndOfOptions);
    }
    menu.push_back(words[page]);
  }
  return menu;
}

bool tLauncher::WaitForMenuToClose() {
  if (m_pWindows == nullptr) {
    return true;
  }
  auto deadline = tSteady::now() + std::chrono::milliseconds(m_Waits.m_MenuWindowMs);
  // The menu is recognised by its application title and polled every kWindowPollMs. Without a
  // window finder, the menu counts as gone at once.
  while (m_pWindows->Exists(g_AppTitle)) {
    if (tSteady::now() >= deadline) {
      return false;
    }
    Sleep(kWindowPollMs);
  }
  return true;
}

bool tLauncher::StartItem(const tRequest& request) {
  if (m_pImage != nullptr) {
    // The item's folder of the image is copied out first; then it starts as from a folder.
    std::string error;
    m_pImage->FollowCurrentDirectory();
    // DIR and NAME are joined into one Windows-style path to the item within the image, with a
    // backslash added only if DIR lacks one.
    std::string path = request.m_Directory.empty() ? request.m_Name
                       : request.m_Directory.ends_with('\\')
                           ? request.m_Directory + request.m_Name
                           : request.m_Directory + "\\" + request.m_Name;
    if (!m_pImage->PrepareProgram(path, nullptr, error)) {
      Debug(error + "\n");
      return false;
    }
  }
  // A folder that can't be entered leaves the item to be looked for from here, as the menu
  // does with its own folder changes.
  if (!request.m_Directory.empty()) {
    m_Starter.ChangeDirectory(request.m_Directory);
  }
  if (request.m_Name.empty()) {
    Debug("No program named to start\n");
    return false;
  }
  tCommandLine item(std::vector<std::string>{request.m_Name});
  bool waited = true;
  bool started = false;
  // Plan decides whether the item can run as a program. Only a program is waited for until it
  // ends.
  if (m_Starter.Plan(item)) {
    started = m_Starter.StartAndWait(item).has_value();
  } else if (!IsProgramName(request.m_Name) && m_Starter.ResolvePath(request.m_Name)) {
    // Not a program but a document there: what the desktop opens it with shows it. A Windows
    // program that can't run here is no document.
    waited = false;
    // Results above kLastFailure count as started.
    started = tShellOpen(m_Starter).Open(request.m_Name) > tShellOpen::kLastFailure;
  } else {
    Debug("Nothing to start for \"" + request.m_Name + "\"\n");
  }
  // A started program has already ended here, so its window only needs to go. A document's window
  // may not exist yet, so for a document the wait first lets it appear.
  if (started && request.m_WindowTitle) {
    WaitForWindow(*request.m_WindowTitle, !waited);
  }
  return started;
}

void tLauncher::WaitForWindow(const std::string& title, bool appearWait) {
  if (m_pWindows == nullptr) {
    return;
  }
  if (appearWait) {
    auto deadline = tSteady::now() + std::chrono::milliseconds(m_Waits.m_TitleAppearMs);
    // If the window never appears within the wait, the loop below finds it missing and ends at
    // once.
    while (!m_pWindows->Exists(title) && tSteady::now() < deadline) {
      Sleep(kWindowPollMs);
    }
  }
  auto deadline = tSteady::now() + std::chrono::milliseconds(m_Waits.m_TitleWindowMs);
  while (m_pWindows->Exists(title) && tSteady::now() < deadline) {
    Sleep(kWindowPollMs);
  }
}

bool tLauncher::RestartMenu(const tRequest& request, const std::string& startFolder,
                            bool menuGone) {
  // A failure here is only logged, and the menu is still started from wherever the launcher now
  // is.
  if (startFolder.empty() || ::chdir(startFolder.c_str()) != 0) {
    Debug("Could not go back to the folder the launcher started in\n");
  }
  std::vector<std::string> words = MenuWords(request.m_MenuCommand);
  if (words.empty()) {
    return NotBack("there is no menu command to start");
  }
  // A menu started beside its old window would refuse to run.
  if (!menuGone) {
    return NotBack("the menu's window was still open after " +
                   std::to_string(m_Waits.m_MenuWindowMs) + " ms");
  }
  // The option pair goes right after the program name, ahead of any "--" and the page: KDMENU, -C,
  // IMAGE, PAGE.
  if (m_pImage != nullptr) {
    // The menu comes back on the image it ran on.
    words.insert(words.begin() + 1, {"-C", m_pImage->ImagePath()});
  }
  if (!m_Starter.Start(tCommandLine(words))) {
    return NotBack("\"" + words.front() + "\" could not be started");
  }
  return true;
}
