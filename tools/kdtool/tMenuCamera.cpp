#include "tools/kdtool/tMenuCamera.h"

#include <variant>

#include "app/tAnyError.h"
#include "app/tMainFrame.h"
#include "catalogue/Catalogue.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/tButtonState.h"

namespace {

// A day of the virtual clock in one step: every video of a sane length has ended by then, and
// the missed timer ticks are merged into one.
constexpr char kScriptHead[] =
    "tick\n"
    "wait 86400000\n"
    "press -1 -1\n"
    "release -1 -1\n"
    "tick 2\n"
    "screenshot ";

// A button's area while it answers a click.
tRect LiveArea(const tButton& button) {
  return button.GetState() == Disabled ? tRect{} : button.Area();
}

}  // namespace

tMenuCamera::tMenuCamera(std::string discRoot) : m_DiscRoot(std::move(discRoot)) {}

tMenuShot tMenuCamera::Shoot(const std::string& startPage, const std::string& png) const {
  tMenuShot shot;
  tScript::tParsed parsed = tScript::Parse(kScriptHead + png + "\n");
  if (!std::holds_alternative<tScript>(parsed)) {
    return shot;
  }
  tHeadlessPlatform::tOptions machine;
  machine.m_DiscRoot = m_DiscRoot;
  machine.m_NoSoundDevice = true;
  machine.m_Script = std::get<tScript>(std::move(parsed));
  tHeadlessPlatform platform(std::move(machine));
  tMainFrame frame(platform, startPage);
  try {
    if (frame.Create()) {
      platform.RunMessageLoop(*frame.Window());
    }
  } catch (const tAnyError& error) {
    shot.m_Messages.push_back(error.message);
  }
  for (const tHeadlessPlatform::tMessageBoxRecord& box : platform.MessageBoxes()) {
    shot.m_Messages.push_back(box.m_Text);
  }
  shot.m_Written = platform.ScriptFailures().empty() && frame.Window() != nullptr;
  shot.m_Navigate = LiveArea(frame.m_PageButtons[0]);
  shot.m_Install = LiveArea(frame.m_PageButtons[1]);
  shot.m_Run = LiveArea(frame.m_PageButtons[2]);
  shot.m_MagazineLogo = frame.MagazineLogoRect();
  shot.m_PublisherLogo = LiveArea(frame.m_LogoButton);
  // A creation cut short by an error leaves the catalogue it read behind.
  FreePages();
  return shot;
}
