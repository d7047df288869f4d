#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/tDisplaySetting.h"
#include "app/tMenuApp.h"
#include "app/tMenuOptions.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/posix/tImageStarter.h"
#include "platform/sdl/tSdlPlatform.h"
#include "platform/sdl/tSdlSignals.h"
#include "platform/tAnyError.h"
#include "platform/tDiscFiles.h"
#include "platform/tEvent.h"

namespace {

constexpr char kVersion[] = "kaderon 12.00.000";
constexpr int kUsageError = 2;

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: kaderon [options] [--] [page-id [ignored ...]]\n"
      "Runs the menu of the disc in the current folder (the one that holds _kd_data).\n"
      "  page-id               the page to start on, without the intro (default: the intro,\n"
      "                        then the page \"main\")\n"
      "  -C, --disc DIR        the disc to run: its folder, or an image of it (an ISO 9660\n"
      "                        image, a raw CD image or its .cue sheet)\n"
      "  --settings FILE       the settings store to use\n"
      "  --scale N             the window N times as large, each pixel a sharp N by N block\n"
      "                        (N: 1, 2, 3, 4, or auto for the largest that fits the screen)\n"
      "  --fullscreen          the whole screen, black around the largest sharp picture\n"
      "                        (the last --scale and --fullscreen given are remembered for\n"
      "                        the next start; --scale 1 alone is the window as designed)\n"
      "  --headless            a virtual screen, clock, sound and machine: nothing is shown,\n"
      "                        played or started; every effect goes to the journal\n"
      "  --script FILE         headless: the script of input to play (- for standard input)\n"
      "  --journal FILE        headless: where the journal goes (- for standard output)\n"
      "  --screen WxH          headless: the primary screen's size (default 1024x768)\n"
      "  --window TITLE        headless: a top-level window with that title exists\n"
      "  --no-audio            headless: the machine has no sound output\n"
      "  --log FILE            headless: the error log's file (default: none; each message\n"
      "                        goes to the journal)\n"
      "  --help, --version\n"
      "  --                    ends the options: the next word is the page, even one that\n"
      "                        begins with -; nothing after the page is read\n",
      out);
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "kaderon: %s\n", message.c_str());
  std::fprintf(stderr, "Try 'kaderon --help'.\n");
  return false;
}

// Reads the options; false (with the message printed) on a bad one.
bool ParseOptions(int argc, char** argv, tMenuOptions& options, bool& done) {
  std::string error;
  switch (tMenuOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case tMenuOptions::tOutcome::Run:
      return true;
    case tMenuOptions::tOutcome::Help:
      PrintUsage(stdout);
      done = true;
      return true;
    case tMenuOptions::tOutcome::Version:
      std::printf("%s\n", kVersion);
      done = true;
      return true;
    case tMenuOptions::tOutcome::Bad:
      break;
  }
  return Fail(error);
}

// Paths given on the command line count from where kaderon was started, not from the disc.
std::string FromStart(const std::string& path, const std::string& startFolder) {
  if (path.empty() || path == "-" || path[0] == '/') {
    return path;
  }
  return startFolder + "/" + path;
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? buffer.data() : ".";
}

bool ReadScript(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return Fail("can't read the script " + path + ": " + std::strerror(errno));
  }
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// Whether the disc (the current folder, or an image) holds the folder _kd_data, in any letter
// case.
bool IsDisc(const std::string& discRoot) {
  return tDiscFiles(discRoot).IsFolder("_kd_data");
}

// The headless machine of the options; null (with the message printed) when the script is bad.
std::unique_ptr<tHeadlessPlatform> MakeHeadless(const tMenuOptions& options,
                                                const std::string& startFolder,
                                                const std::string& discRoot,
                                                std::ostream* journal) {
  tHeadlessPlatform::tOptions machine;
  machine.m_DiscRoot = discRoot;
  machine.m_SettingsPath = options.m_Settings;
  machine.m_NoSoundDevice = options.m_NoAudio;
  machine.m_ScreenSize = options.m_Screen;
  machine.m_OtherWindows = options.m_Windows;
  machine.m_pJournal = journal;
  if (!options.m_Script.empty()) {
    std::string text;
    if (!ReadScript(options.m_Script, text)) {
      return nullptr;
    }
    tScript::tParsed parsed = tScript::Parse(text);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
      std::fprintf(stderr, "kaderon: %s: %s\n", options.m_Script.c_str(), error->c_str());
      return nullptr;
    }
    machine.m_Script = std::get<tScript>(std::move(parsed));
    machine.m_Script.RebaseFiles(startFolder);
  }
  return std::make_unique<tHeadlessPlatform>(std::move(machine));
}

// While it lives, the error log goes through the machine the menu runs on.
class tLogThrough {
 public:
  explicit tLogThrough(tPlatform& machine) { SetLogMachine(&machine); }
  ~tLogThrough() { SetLogMachine(nullptr); }
  tLogThrough(const tLogThrough&) = delete;
  tLogThrough& operator=(const tLogThrough&) = delete;
};

int RunMenu(tPlatform& platform, const tMenuOptions& options) {
  tLogThrough log(platform);
  // The mode asked for now, or the one kept from the last time one was asked for.
  platform.SetDisplayMode(tDisplaySetting::Choose(platform.Settings(), options.m_Display));
  int code = 0;
  {
    tMenuApp app(platform);
    if (app.InitInstance(options.m_StartPage)) {
      code = app.Run();
    }
  }
  platform.Report(tEvent("exit", {{"code", int64_t{code}}}));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  tMenuOptions options;
  bool done = false;
  if (!ParseOptions(argc, argv, options, done)) {
    return kUsageError;
  }
  if (done) {
    return 0;
  }
  std::string startFolder = CurrentFolder();
  options.m_Settings = FromStart(options.m_Settings, startFolder);
  options.m_Script = FromStart(options.m_Script, startFolder);
  options.m_Journal = FromStart(options.m_Journal, startFolder);
  options.m_Log = FromStart(options.m_Log, startFolder);
  std::ofstream journalFile;
  std::ostream* journal = nullptr;
  if (options.m_Journal == "-") {
    journal = &std::cout;
  } else if (!options.m_Journal.empty()) {
    journalFile.open(options.m_Journal, std::ios::binary | std::ios::trunc);
    if (!journalFile) {
      Fail("can't write the journal " + options.m_Journal + ": " + std::strerror(errno));
      return kUsageError;
    }
    journal = &journalFile;
  }
  // A disc image is read where it lies; the menu runs in the folder it was started in.
  std::string discRoot = ".";
  if (tDiscFiles::IsImageFile(options.m_Disc)) {
    discRoot = FromStart(options.m_Disc, startFolder);
    std::string error = tDiscFiles(discRoot).ImageError();
    if (!error.empty()) {
      std::fprintf(stderr, "kaderon: the disc image %s can't be read: %s\n", options.m_Disc.c_str(),
                   error.c_str());
      return 1;
    }
  } else if (!options.m_Disc.empty() && ::chdir(options.m_Disc.c_str()) != 0) {
    Fail("can't run in the disc folder " + options.m_Disc + ": " + std::strerror(errno));
    return kUsageError;
  }
  if (!IsDisc(discRoot)) {
    // The commonest slip: the menu started in a folder that is no disc. Said once, not as the
    // many messages of a disc whose every file is missing.
    std::fprintf(stderr,
                 "kaderon: %s is no disc: it holds no _kd_data folder (-C DIR names the disc's "
                 "folder)\n",
                 discRoot != "." ? discRoot.c_str() : CurrentFolder().c_str());
    return kUsageError;
  }
  try {
    if (options.m_Headless) {
      // A headless run writes no log file of the machine's: only the one it names, if any.
      SetLogPath(options.m_Log.c_str());
      std::unique_ptr<tHeadlessPlatform> platform =
          MakeHeadless(options, startFolder, discRoot, journal);
      return platform ? RunMenu(*platform, options) : kUsageError;
    }
    InitLogPath();
    tSdlSignals::Catch();
    // The launcher brings the menu back on the same image; a menu on a folder passes on none it
    // may have been handed itself.
    if (discRoot != ".") {
      ::setenv(tImageStarter::kImageVariable, discRoot.c_str(), 1);
    } else {
      ::unsetenv(tImageStarter::kImageVariable);
    }
    tSdlPlatform platform(discRoot, options.m_Settings);
    if (!platform.HasDisplay()) {
      std::fprintf(stderr,
                   "kaderon: no display to show the menu on (DISPLAY is not set, or no X server "
                   "answers there); --headless runs it without one\n");
      return 1;
    }
    int code = RunMenu(platform, options);
    int signal = tSdlSignals::Received();
    return signal != 0 ? tSdlSignals::ExitStatus(signal) : code;
  } catch (const tAnyError& error) {
    // The text is in the error log already.
    std::fprintf(stderr, "kaderon: %s", error.message);
    return 1;
  } catch (const std::bad_alloc&) {
    // A disc that asks for more memory than the machine has ends the menu with a word, not an
    // abort.
    std::fprintf(stderr, "kaderon: out of memory: the disc asks for more than this machine has\n");
    return 1;
  }
}
