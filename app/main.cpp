#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tAnyError.h"
#include "app/tDisplaySetting.h"
#include "app/tMenuApp.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/sdl/tSdlPlatform.h"
#include "platform/tDiscFiles.h"
#include "platform/tEvent.h"
#include "platform/tImageStarter.h"

namespace {

constexpr char kVersion[] = "kaderon 12.00.000";
constexpr int kUsageError = 2;

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: kaderon [options] [page-id [ignored ...]]\n"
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
      "  --help, --version\n"
      "  --                    ends the options\n",
      out);
}

struct tOptions {
  std::string m_Disc;
  std::string m_Settings;
  bool m_Headless = false;
  std::string m_Script;
  std::string m_Journal;
  tPoint m_Screen{1024, 768};
  std::vector<std::string> m_Windows;
  bool m_NoAudio = false;
  std::string m_StartPage;
  tDisplaySetting::tAsked m_Display;
  // Options given that only a headless run takes.
  std::string m_HeadlessOnly;
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "kaderon: %s\n", message.c_str());
  std::fprintf(stderr, "Try 'kaderon --help'.\n");
  return false;
}

bool ParseScreen(const std::string& text, tPoint& screen) {
  int width = 0;
  int height = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 ||
      height <= 0 || width > 65535 || height > 65535) {
    return false;
  }
  screen = {width, height};
  return true;
}

bool ParseScale(const std::string& text, int32_t& scale) {
  if (text == "auto") {
    scale = tDisplayMode::kAutoScale;
    return true;
  }
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + tDisplayMode::kLargestScale) {
    return false;
  }
  scale = text[0] - '0';
  return true;
}

// Reads the options; false (with the message printed) on a bad one.
bool ParseOptions(int argc, char** argv, tOptions& options, bool& done) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        return Fail("option " + arg + " needs a value");
      }
      out = argv[++i];
      return true;
    };
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      // The first argument names the start page; the rest are ignored.
      if (options.m_StartPage.empty()) {
        options.m_StartPage = arg;
      }
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
      PrintUsage(stdout);
      done = true;
      return true;
    } else if (arg == "--version") {
      std::printf("%s\n", kVersion);
      done = true;
      return true;
    } else if (arg == "-C" || arg == "--disc") {
      if (!value(options.m_Disc))
        return false;
    } else if (arg == "--settings") {
      if (!value(options.m_Settings))
        return false;
    } else if (arg == "--scale") {
      std::string text;
      int32_t scale = 1;
      if (!value(text))
        return false;
      if (!ParseScale(text, scale)) {
        return Fail("--scale wants 1, 2, 3, 4 or auto, not '" + text + "'");
      }
      options.m_Display.m_Scale = scale;
    } else if (arg == "--fullscreen") {
      options.m_Display.m_FullScreen = true;
    } else if (arg == "--headless") {
      options.m_Headless = true;
    } else if (arg == "--script" || arg == "--journal" || arg == "--screen" || arg == "--window") {
      std::string text;
      if (!value(text))
        return false;
      options.m_HeadlessOnly = arg;
      if (arg == "--script") {
        options.m_Script = text;
      } else if (arg == "--journal") {
        options.m_Journal = text;
      } else if (arg == "--window") {
        options.m_Windows.push_back(text);
      } else if (!ParseScreen(text, options.m_Screen)) {
        return Fail("--screen wants WIDTHxHEIGHT, such as 1024x768, not '" + text + "'");
      }
    } else if (arg == "--no-audio") {
      options.m_NoAudio = true;
      options.m_HeadlessOnly = arg;
    } else {
      return Fail("unknown option " + arg);
    }
  }
  if (!options.m_HeadlessOnly.empty() && !options.m_Headless) {
    return Fail(options.m_HeadlessOnly + " is for headless runs: add --headless");
  }
  return true;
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

// The headless machine of the options; null (with the message printed) when the script is bad.
std::unique_ptr<tHeadlessPlatform> MakeHeadless(const tOptions& options,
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

int RunMenu(tPlatform& platform, const tOptions& options) {
  // The mode asked for now, or the one kept from the last time one was asked for.
  platform.SetDisplayMode(tDisplaySetting::Choose(platform.Settings(), options.m_Display));
  const std::string& startPage = options.m_StartPage;
  int code = 0;
  {
    tMenuApp app(platform);
    if (app.InitInstance(startPage)) {
      code = app.Run();
    }
  }
  platform.Report(tEvent("exit", {{"code", int64_t{code}}}));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  tOptions options;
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
  try {
    if (options.m_Headless) {
      std::unique_ptr<tHeadlessPlatform> platform =
          MakeHeadless(options, startFolder, discRoot, journal);
      return platform ? RunMenu(*platform, options) : kUsageError;
    }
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
    return RunMenu(platform, options);
  } catch (const tAnyError& error) {
    // The text is in the error log already.
    std::fprintf(stderr, "kaderon: %s", error.message);
    return 1;
  }
}
