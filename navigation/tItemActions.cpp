#include "navigation/tItemActions.h"

#include <string_view>

#include "catalogue/tPage.h"
#include "dialogs/tPasswordDialog.h"
#include "media/tVideoArea.h"
#include "navigation/tItemKind.h"
#include "navigation/tLauncherCommand.h"
#include "navigation/tPageNavigation.h"
#include "platform/tCodePage.h"
#include "platform/tPlatform.h"
#include "render/tButtonState.h"
#include "render/tDibPalette.h"
#include "render/tItemList.h"
#include "resources/PasswordPrompt.h"
#include "resources/Resources.h"

namespace {

constexpr char kScreenCamSuffix[] = " - lotus screencam 97";

constexpr char kNoBrowserText[] = "Geen WebBrowser gevonden op deze computer";
constexpr char kNoSpreadsheetText[] = "Geen applicatie gevonden om *.XLS te openen";
constexpr char kNoPdfText[] =
    "Geen applicatie gevonden om *.PDF te openen.\n"
    "U moet hiervoor Adobe Acrobat reader installeren.\n"
    "U kan deze applicatie vinden op 1 van de vorige Kaderon CDs,\n"
    "of op de website van Adobe.";
constexpr char kNoInstallerText[] =
    "Geen applicatie gevonden om *.MSI te openen.\n"
    "U moet hiervoor 'Windows Installer' installeren.\n"
    "U kan deze applicatie vinden bij de Tools op Kaderon CD 11,\n"
    "of op de website van Microsoft.";

// Why a program can't start, after its name.
constexpr char kCantStartBefore[] = "Het programma \"";
constexpr char kCantStartAfter[] = "\" kan niet gestart worden.\n";
constexpr char kFailedText[] = "Wine kon het niet starten.";
constexpr char kMissingText[] = "Het staat niet op deze CD en niet op deze computer.";
constexpr char kNotProgramText[] = "Het is geen programma dat deze computer kan uitvoeren.";
constexpr char kNeedsWineText[] =
    "Het is een Windows-programma.\n"
    "U moet hiervoor 'wine' installeren.";
constexpr char kNeedsDosboxText[] =
    "Het is een DOS-programma, dat wine met DOSBox start.\n"
    "U moet hiervoor 'wine' en 'dosbox' installeren.";

// Video items play where page videos do.

// The shell's results up to this one are failures.
constexpr int32_t kLastShellFailure = 32;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Where the folder part of a path starts: after a drive letter and its colon.
size_t FolderStart(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Where the file name of a path starts: after the last separator, or after the drive.
size_t NameStart(std::string_view path) {
  size_t start = FolderStart(path);
  for (size_t i = start; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      start = i + 1;
    }
  }
  return start;
}

// Directory and name as one path: a backslash between them unless the directory is empty or
// already ends with one.
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) {
    return name;
  }
  return directory.back() == '\\' ? directory + name : directory + "\\" + name;
}

const char* ReasonText(tStartCheck check) {
  switch (check) {
    case tStartCheck::Ready:
    case tStartCheck::Missing:
      break;
    case tStartCheck::NotProgram:
      return kNotProgramText;
    case tStartCheck::NeedsWine:
      return kNeedsWineText;
    case tStartCheck::NeedsDosbox:
      return kNeedsDosboxText;
  }
  return kMissingText;
}

}  // namespace

tItemActions::tItemActions(tPlatform& platform, const std::unique_ptr<tWindow>& window,
                           const tDibPalette& palette, tItemList& itemList,
                           std::array<tBitmapClickButton, 3>& pageButtons,
                           tPageNavigation& navigation, tVideoArea& videoArea,
                           const std::unique_ptr<tSound>& badPassSound, bool& unlocked,
                           std::string& exitDirectory, std::string& exitCommand)
    : m_Platform(platform),
      m_pWindow(window),
      m_Palette(palette),
      m_ItemList(itemList),
      m_PageButtons(pageButtons),
      m_Navigation(navigation),
      m_VideoArea(videoArea),
      m_pSoundBadPass(badPassSound),
      m_Unlocked(unlocked),
      m_ExitDirectory(exitDirectory),
      m_ExitCommand(exitCommand) {}

tSurface& tItemActions::ClientSurface() {
  tSurface& surface = m_pWindow->ClientSurface();
  surface.SelectPalette(&m_Palette);
  surface.RealizePalette();
  return surface;
}

std::string tItemActions::DirectoryOf(const std::string& path) {
  size_t start = FolderStart(path);
  size_t end = NameStart(path);
  std::string directory = path.substr(start, end - start);
  if (!directory.empty() && IsSeparator(directory.back())) {
    directory.pop_back();
  }
  return directory;
}

std::string tItemActions::FileNameOf(const std::string& path) {
  return path.substr(NameStart(path));
}

void tItemActions::StartItem(const std::string& directory, const std::string& name,
                             tMenuMode mode) {
  tItemKind kind = KindOfItem(name);
  // A program that can't start leaves the menu as it was, once the user has been told why.
  if (kind == tItemKind::Program && !CanRun(directory, name, mode, false)) {
    return;
  }
  if (kind == tItemKind::ScreenCam && !CanRun(directory, name, Launcher, true)) {
    return;
  }
  // A program that failed at once, when started, leaves the menu as it was too.
  if (kind == tItemKind::Program && !RunProgram(directory, name, mode, std::nullopt)) {
    return;
  }
  // On a one-item page the item stays selected; its picture comes back with the next repaint.
  bool single = m_ItemList.GetCount() == 1;
  if (!single) {
    m_ItemList.m_Selected = -1;
  }
  tSurface& surface = ClientSurface();
  m_Navigation.WipeItemPicture(surface);
  if (!single) {
    for (size_t i : {tPageNavigation::kInstall, tPageNavigation::kRun}) {
      m_PageButtons[i].SetState(Disabled, surface);
    }
  }
  switch (kind) {
    case tItemKind::WebPage:
      OpenWithShell(directory, name, mode);
      break;
    case tItemKind::ScreenCam:
      // The movie player is started by the launcher, with the movie's name and its own title.
      RunProgram(directory, name, Launcher, name + kScreenCamSuffix);
      break;
    case tItemKind::Spreadsheet:
      OpenDocument(JoinPath(directory, name), true, kNoSpreadsheetText);
      break;
    case tItemKind::Pdf:
      OpenDocument(JoinPath(directory, name), false, kNoPdfText);
      break;
    case tItemKind::Installer:
      OpenDocument(JoinPath(directory, name), true, kNoInstallerText);
      break;
    case tItemKind::Video:
      m_VideoArea.PlayVideoWithTune(JoinPath(directory, name));
      break;
    case tItemKind::Program:
      // Started above, before the page let go of the item.
      break;
  }
}

bool tItemActions::RunProgram(const std::string& directory, const std::string& name, tMenuMode mode,
                              const std::optional<std::string>& extra) {
  switch (mode) {
    case Launcher: {
      // The launcher starts the item once the menu is gone, then brings the menu back on this
      // page.
      std::optional<std::string> page;
      if (m_ItemList.m_pPage != nullptr) {
        page = m_ItemList.m_pPage->m_Id;
      }
      m_ExitDirectory = ".";
      m_ExitCommand = tLauncherCommand::Build(directory, name, page, extra);
      m_pWindow->PostClose();
      return true;
    }
    case Close:
      // The program is found in the current directory, so the item's folder becomes it; the
      // disc's root is it again when the program failed at once and the menu stays.
      if (!directory.empty()) {
        m_Platform.SetCurrentDirectory(directory);
      }
      if (!m_Platform.WinExec(name)) {
        if (!directory.empty()) {
          m_Platform.SetCurrentDirectory("\\");
        }
        ShowStartFailed(name);
        return false;
      }
      m_pWindow->PostClose();
      return true;
    case Open:
      // No test for an empty directory: a bare name is then looked for in the disc's root.
      if (!m_Platform.WinExec(directory.ends_with('\\') ? directory + name
                                                        : directory + "\\" + name)) {
        ShowStartFailed(name);
        return false;
      }
      return true;
  }
  return true;
}

void tItemActions::ShowStartFailed(const std::string& program) {
  m_Platform.MessageBox(g_AppTitle, kCantStartBefore + program + kCantStartAfter + kFailedText);
}

bool tItemActions::CanRun(const std::string& directory, const std::string& name, tMenuMode mode,
                          bool document) {
  switch (mode) {
    case Launcher:
      // The launcher is found from here and starts the item in its folder, as one word.
      if (!document && !CanStart(tLauncherCommand::Quoted(name), directory, name)) {
        return false;
      }
      return CanStart(tLauncherCommand::kLauncher, "", tLauncherCommand::kLauncher);
    case Close:
      return CanStart(name, directory, name);
    case Open:
      break;
  }
  std::string path = directory.ends_with('\\') ? directory + name : directory + "\\" + name;
  return CanStart(path, "", name);
}

bool tItemActions::CanStart(const std::string& commandLine, const std::string& folder,
                            const std::string& program) {
  tStartCheck check = m_Platform.CheckStart(commandLine, folder);
  if (check == tStartCheck::Ready) {
    return true;
  }
  m_Platform.MessageBox(g_AppTitle,
                        kCantStartBefore + program + kCantStartAfter + ReasonText(check));
  return false;
}

void tItemActions::OpenWithShell(const std::string& directory, const std::string& name,
                                 tMenuMode mode) {
  if (m_Platform.ShellOpen(JoinPath(directory, name)) <= kLastShellFailure) {
    m_Platform.MessageBox(g_AppTitle, kNoBrowserText);
    return;
  }
  if (mode == Close) {
    m_pWindow->PostClose();
  }
}

void tItemActions::OpenDocument(const std::string& path, bool closeAfter, const char* failureText) {
  if (m_Platform.ShellOpen(path) <= kLastShellFailure) {
    m_Platform.MessageBox(g_AppTitle, failureText);
    return;
  }
  if (closeAfter) {
    m_pWindow->PostClose();
  }
}

void tItemActions::AskItemPassword() {
  const tPageItem& item = *m_ItemList.m_pPage->m_Items[m_ItemList.m_Selected];
  std::string answer = item.PasswordAnswer();

  tPasswordDialog dialog;
  dialog.m_Answer.clear();
  dialog.m_Question = g_PasswordPrompt + item.PasswordQuestion();
  // Only the answer the dialog leaves counts: a dialog given up leaves it empty.
  dialog.DoModal(m_Platform, m_pWindow->WindowRect());
  // What was typed counts as it stands, blanks and all; only letter case doesn't matter.
  if (tCodePage::EqualNoCase(dialog.m_Answer, answer)) {
    m_Unlocked = true;
  }
  if (!m_Unlocked) {
    m_pSoundBadPass->PlayFrom(0);
  }
}

void tItemActions::StartSelectedItem(bool install) {
  if (m_ItemList.m_pPage == nullptr || m_ItemList.m_Selected == -1) {
    return;
  }
  const tPageItem& item = *m_ItemList.m_pPage->m_Items[m_ItemList.m_Selected];
  // Copies: starting the item may drop the selection they come from.
  std::string path = install ? item.m_Install : item.m_Run;
  tMenuMode mode = install ? item.m_MenuInstall : item.m_MenuRun;
  if (!path.empty()) {
    StartItem(DirectoryOf(path), FileNameOf(path), mode);
  }
}
