#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/tPageItem.h"
#include "media/tSound.h"
#include "platform/tWindow.h"
#include "render/tBitmapClickButton.h"
#include "render/tSurface.h"

class tDibPalette;
class tItemList;
class tPageNavigation;
class tPlatform;
class tVideoArea;

// Item actions of the main window: starting what an item's run or install path names, by the
// end of its name, and the password question of a protected item.
class tItemActions {
 public:
  // Everything handed in is the main window's; the window and the sound are made when the
  // window is created.
  tItemActions(tPlatform& platform, const std::unique_ptr<tWindow>& window,
               const tDibPalette& palette, tItemList& itemList,
               std::array<tBitmapClickButton, 3>& pageButtons, tPageNavigation& navigation,
               tVideoArea& videoArea, const std::unique_ptr<tSound>& badPassSound, bool& unlocked,
               std::string& exitDirectory, std::string& exitCommand);
  tItemActions(const tItemActions&) = delete;
  tItemActions& operator=(const tItemActions&) = delete;

  // Starts the selected item's run or install path.
  void StartSelectedItem(bool install);
  void StartItem(const std::string& directory, const std::string& name, tMenuMode mode);
  // extra is handed to the launcher as the last argument, in the mode Launcher only. False when
  // the program failed at once: the user has been told, and the menu stays as it was.
  bool RunProgram(const std::string& directory, const std::string& name, tMenuMode mode,
                  const std::optional<std::string>& extra);
  void ShowStartFailed(const std::string& program);
  void OpenWithShell(const std::string& directory, const std::string& name, tMenuMode mode);
  // A document the shell opens; the menu closes after a successful open when closeAfter is set.
  void OpenDocument(const std::string& path, bool closeAfter, const char* failureText);
  // Whether the program of the command line starts, looked for as if the folder were the
  // current directory; when not, the user is told which program and what it needs.
  bool CanStart(const std::string& commandLine, const std::string& folder,
                const std::string& program);
  // Whether what RunProgram would start for the item starts: the item, and in the mode
  // Launcher the launcher too (a movie handed to the launcher is opened by the desktop).
  bool CanRun(const std::string& directory, const std::string& name, tMenuMode mode, bool document);
  // The selected item's password question; a right answer unlocks every protected item.
  void AskItemPassword();
  // The folder of a Windows path without its drive and without a trailing backslash.
  static std::string DirectoryOf(const std::string& path);
  // The file name and extension of a Windows path, without its folder.
  static std::string FileNameOf(const std::string& path);

 private:
  // The window's client surface with the window's palette, ready for drawing.
  tSurface& ClientSurface();

  tPlatform& m_Platform;
  const std::unique_ptr<tWindow>& m_pWindow;
  const tDibPalette& m_Palette;
  tItemList& m_ItemList;
  std::array<tBitmapClickButton, 3>& m_PageButtons;
  tPageNavigation& m_Navigation;
  tVideoArea& m_VideoArea;
  const std::unique_ptr<tSound>& m_pSoundBadPass;
  bool& m_Unlocked;
  std::string& m_ExitDirectory;
  std::string& m_ExitCommand;
};
