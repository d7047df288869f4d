#include "app/tMenuApp.h"

#include "app/tMainFrame.h"
#include "platform/tPlatform.h"
#include "resources/Resources.h"

namespace {

constexpr char kScreenTooSmall[] =
    "Deze applicatie heeft minstens een schermresolutie van 800x600 pixels nodig";
constexpr tColorRef kDialogBackground = MakeColorRef(0, 0, 0);
constexpr tColorRef kDialogText = MakeColorRef(255, 255, 255);

}  // namespace

tMenuApp::tMenuApp(tPlatform& platform) : m_Platform(platform) {}

tMenuApp::~tMenuApp() = default;

bool tMenuApp::InitInstance(const std::optional<std::string>& startPage) {
  // Neither beside the game nor beside another copy of itself, which ends without a word.
  if (m_Platform.FindWindow(kGameTitle) || m_Platform.FindWindow(g_AppTitle)) {
    return false;
  }
  // Only the width counts: a wide enough screen passes whatever its height.
  if (m_Platform.ScreenSize().x < kMinScreenWidth) {
    m_Platform.MessageBox(g_AppTitle, kScreenTooSmall);
    return false;
  }
  m_pMainFrame = std::make_unique<tMainFrame>(m_Platform, startPage);
  if (!m_pMainFrame->Create()) {
    m_pMainFrame.reset();
    return false;
  }
  m_pMainFrame->Window()->Show();
  m_pMainFrame->Window()->UpdateWindow();
  m_Platform.SetDialogColors(kDialogBackground, kDialogText);
  return true;
}

int tMenuApp::Run() {
  if (m_pMainFrame && !m_pMainFrame->IsDestroyed()) {
    m_Platform.RunMessageLoop(*m_pMainFrame->Window());
  }
  return 0;
}
