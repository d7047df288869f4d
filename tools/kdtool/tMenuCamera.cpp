#include "tools/kdtool/tMenuCamera.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <variant>

#include "app/tMainFrame.h"
#include "catalogue/Catalogue.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tAnyError.h"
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

void PutNumber(std::string& bytes, int64_t number) {
  bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
}

bool TakeNumber(std::string_view& bytes, int64_t& number) {
  if (bytes.size() < sizeof number) {
    return false;
  }
  std::memcpy(&number, bytes.data(), sizeof number);
  bytes.remove_prefix(sizeof number);
  return true;
}

// The shot as the child process hands it to the parent.
std::string Pack(const tMenuShot& shot) {
  std::string bytes;
  PutNumber(bytes, shot.m_Written ? 1 : 0);
  for (const tRect* rect : {&shot.m_Navigate, &shot.m_Install, &shot.m_Run, &shot.m_MagazineLogo,
                            &shot.m_PublisherLogo}) {
    for (int32_t side : {rect->left, rect->top, rect->right, rect->bottom}) {
      PutNumber(bytes, side);
    }
  }
  for (const std::string& message : shot.m_Messages) {
    PutNumber(bytes, static_cast<int64_t>(message.size()));
    bytes += message;
  }
  return bytes;
}

tMenuShot Unpack(std::string_view bytes) {
  tMenuShot shot;
  int64_t written = 0;
  if (!TakeNumber(bytes, written)) {
    return shot;
  }
  for (tRect* rect : {&shot.m_Navigate, &shot.m_Install, &shot.m_Run, &shot.m_MagazineLogo,
                      &shot.m_PublisherLogo}) {
    for (int32_t* side : {&rect->left, &rect->top, &rect->right, &rect->bottom}) {
      int64_t value = 0;
      if (!TakeNumber(bytes, value)) {
        return tMenuShot();
      }
      *side = static_cast<int32_t>(value);
    }
  }
  int64_t length = 0;
  while (TakeNumber(bytes, length) && length >= 0 &&
         static_cast<uint64_t>(length) <= bytes.size()) {
    shot.m_Messages.emplace_back(bytes.substr(0, static_cast<size_t>(length)));
    bytes.remove_prefix(static_cast<size_t>(length));
  }
  shot.m_Written = written == 1;
  return shot;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

}  // namespace

tMenuCamera::tMenuCamera(std::string discRoot) : m_DiscRoot(std::move(discRoot)) {}

tMenuShot tMenuCamera::Shoot(const std::string& startPage, const std::string& png) const {
  // Each run has a process of its own: the menu keeps its animations' course for the whole
  // run, and a fresh one starts them where kaderon starts them.
  int channel[2];
  if (::pipe(channel) != 0) {
    return tMenuShot();
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    bool told = WriteAll(channel[1], Pack(ShootHere(startPage, png)));
    ::_exit(told ? 0 : 1);
  }
  ::close(channel[1]);
  std::string bytes;
  char buffer[4096];
  ssize_t count = 0;
  while (child > 0 && (count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<size_t>(count));
  }
  ::close(channel[0]);
  int status = 0;
  bool ended = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
  return ended ? Unpack(bytes) : tMenuShot();
}

tMenuShot tMenuCamera::ShootHere(const std::string& startPage, const std::string& png) const {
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
  // An empty id is no page at all: the intro plays, as when kaderon is given none.
  tMainFrame frame(platform,
                   startPage.empty() ? std::nullopt : std::optional<std::string>(startPage));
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
  shot.m_MagazineLogo = frame.m_Animations.MagazineLogoRect();
  shot.m_PublisherLogo = LiveArea(frame.m_LogoButton);
  // A creation cut short by an error leaves the catalogue it read behind.
  FreePages();
  return shot;
}
