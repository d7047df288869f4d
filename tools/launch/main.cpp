// launch: starts an item of the menu after the menu has closed, waits for it, and starts the
// menu again on the page it left.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/tImageStarter.h"
#include "platform/posix/tProgramStarter.h"
#include "tools/launch/tDisplayWindowFinder.h"
#include "tools/launch/tLauncher.h"

namespace {

// For runs without a desktop to ask (tests): no window is waited for.
constexpr char kNoWaitWindowOption[] = "--no-wait-window";

constexpr char kUsage[] =
    "usage: launch [--no-wait-window] DELAY \"DIR\" \"NAME\" BACK \"MENU PAGE\" [\"TITLE\"]\n"
    "  DELAY      milliseconds to wait before anything else (a longer one waits 60000)\n"
    "  DIR        the folder NAME is started in (a Windows path; may be empty)\n"
    "  NAME       the program (or document) to start and wait for\n"
    "  BACK       the way back (the menu writes ..); the launcher returns to where it started\n"
    "  MENU PAGE  the command that starts the menu again, on its page\n"
    "  TITLE      the title of a window to wait for as well\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  bool waitForWindows = true;
  if (!words.empty() && words.front() == kNoWaitWindowOption) {
    waitForWindows = false;
    words.erase(words.begin());
  }
  std::string error;
  std::optional<tLauncher::tRequest> request = tLauncher::Parse(words, error);
  if (!request) {
    std::fprintf(stderr, "launch: bad command line: %s\n%s", error.c_str(), kUsage);
    return tLauncher::kBadCommandLine;
  }
  // A menu on a disc image names the image; its items start from copies of their folders.
  std::optional<tImageStarter> image;
  const char* imagePath = std::getenv(tImageStarter::kImageVariable);
  if (imagePath != nullptr && imagePath[0] != 0) {
    tDiscFiles disc(imagePath);
    if (disc.Image()) {
      image.emplace(disc, tProgramStarter::RunningProgramFolder());
    }
  }
  tProgramStarter starter(tProgramStarter::RunningProgramFolder(),
                          image ? image->CacheFiles() : tDiscFiles("."));
  tDisplayWindowFinder desktop;
  tLauncher launcher(starter, waitForWindows ? &desktop : nullptr, image ? &*image : nullptr);
  return launcher.Run(*request);
}
