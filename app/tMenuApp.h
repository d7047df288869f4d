#pragma once

#include <memory>
#include <optional>
#include <string>

class tMainFrame;
class tPlatform;

// The application: decides whether the menu may run at all, creates the one main window and
// hands over to the message loop.
class tMenuApp {
 public:
  // The game the menu must not disturb, and the menu's own title.
  static constexpr char kGameTitle[] = "Actua Soccer 2";
  static constexpr int32_t kMinScreenWidth = 800;

  explicit tMenuApp(tPlatform& platform);
  ~tMenuApp();

  // Start-up: false when the menu must not run (then nothing was created). startPage: the
  // command line's page id, none when it names none.
  bool InitInstance(const std::optional<std::string>& startPage);
  // Runs the message loop until the main window is gone; the program's exit code.
  int Run();

 private:
  tPlatform& m_Platform;
  std::unique_ptr<tMainFrame> m_pMainFrame;
};
