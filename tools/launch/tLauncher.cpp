#include "tools/launch/tLauncher.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/Debug.h"
#include "platform/tCodePage.h"
#include "platform/tCommandLine.h"
#include "platform/tShellOpen.h"
#include "resources/Resources.h"

namespace {

constexpr size_t kLeastWords = 5;
constexpr size_t kMostWords = 6;
constexpr size_t kDelayWord = 0;
constexpr size_t kDirectoryWord = 1;
constexpr size_t kNameWord = 2;
constexpr size_t kBackWord = 3;
constexpr size_t kMenuWord = 4;
constexpr size_t kTitleWord = 5;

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

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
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
  request.m_DelayMs = *delay;
  request.m_Directory = words[kDirectoryWord];
  request.m_Name = words[kNameWord];
  request.m_Back = words[kBackWord];
  request.m_MenuCommand = words[kMenuWord];
  if (words.size() > kTitleWord) {
    request.m_WindowTitle = words[kTitleWord];
  }
  return request;
}

tLauncher::tLauncher(const tProgramStarter& starter, tWindowFinder* pWindows, tImageStarter* pImage)
    : m_Starter(starter), m_pWindows(pWindows), m_pImage(pImage) {}

int tLauncher::Run(const tRequest& request) {
  std::string startFolder = CurrentFolder();
  Sleep(request.m_DelayMs);
  WaitForMenuToClose();
  bool itemStarted = StartItem(request);
  bool menuStarted = RestartMenu(request, startFolder);
  return itemStarted && menuStarted ? kDone : kNotAllStarted;
}

void tLauncher::WaitForMenuToClose() {
  if (m_pWindows == nullptr) {
    return;
  }
  auto deadline = tSteady::now() + std::chrono::milliseconds(kMenuWindowWaitMs);
  while (m_pWindows->Exists(g_AppTitle) && tSteady::now() < deadline) {
    Sleep(kWindowPollMs);
  }
}

bool tLauncher::StartItem(const tRequest& request) {
  if (m_pImage != nullptr) {
    // The item's folder of the image is copied out first; then it starts as from a folder.
    std::string error;
    m_pImage->FollowCurrentDirectory();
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
  if (m_Starter.Plan(item)) {
    started = m_Starter.StartAndWait(item).has_value();
  } else if (!IsProgramName(request.m_Name) && m_Starter.ResolvePath(request.m_Name)) {
    // Not a program but a document there: what the desktop opens it with shows it. A Windows
    // program that can't run here is no document.
    waited = false;
    started = tShellOpen(m_Starter).Open(request.m_Name) > tShellOpen::kLastFailure;
  } else {
    Debug("Nothing to start for \"" + request.m_Name + "\"\n");
  }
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
    auto deadline = tSteady::now() + std::chrono::milliseconds(kTitleWindowAppearMs);
    while (!m_pWindows->Exists(title) && tSteady::now() < deadline) {
      Sleep(kWindowPollMs);
    }
  }
  while (m_pWindows->Exists(title)) {
    Sleep(kWindowPollMs);
  }
}

bool tLauncher::RestartMenu(const tRequest& request, const std::string& startFolder) {
  if (startFolder.empty() || ::chdir(startFolder.c_str()) != 0) {
    Debug("Could not go back to the folder the launcher started in\n");
  }
  if (tCommandLine(request.m_MenuCommand).Program().empty()) {
    Debug("No menu command to start\n");
    return false;
  }
  tCommandLine menu(request.m_MenuCommand);
  if (m_pImage != nullptr) {
    // The menu comes back on the image it ran on.
    std::vector<std::string> words = menu.Words();
    words.insert(words.begin() + 1, {"-C", m_pImage->ImagePath()});
    menu = tCommandLine(std::move(words));
  }
  return m_Starter.Start(menu);
}
