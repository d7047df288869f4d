#include "fuzz/FuzzTargets.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "app/tMainFrame.h"
#include "app/tMenuOptions.h"
#include "app/tRegistry.h"
#include "catalogue/Catalogue.h"
#include "media/SoundDevice.h"
#include "media/tAviFile.h"
#include "media/tSound.h"
#include "media/tVideoOwner.h"
#include "media/tVideoPlayer.h"
#include "media/tVideoWindow.h"
#include "media/tWaveFile.h"
#include "navigation/tItemActions.h"
#include "navigation/tLauncherCommand.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/headless/tScript.h"
#include "platform/posix/tProgramStarter.h"
#include "platform/tCodePage.h"
#include "platform/tCommandLine.h"
#include "platform/tDiscExtractor.h"
#include "platform/tDiscFiles.h"
#include "platform/tFile.h"
#include "platform/tRegStore.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tDibStrip.h"
#include "tools/launch/tLauncher.h"

namespace {

// Pictures are drawn into a smaller surface: clipping and stretching meet the same edges, and a
// fuzzer gets through many more inputs.
constexpr int32_t kPictureSurfaceWidth = 160;
constexpr int32_t kPictureSurfaceHeight = 120;
// Videos play into a small owner window, in an area that reaches past its right edge: the
// stretching and clipping of the menu's own area, at a cost a fuzzer can pay for every input.
constexpr int32_t kOwnerWidth = 240;
constexpr int32_t kOwnerHeight = 180;
constexpr tRect kVideoArea{40, 30, 280, 150};
// Frames decoded straight from the file, and steps of the player's clock; a video of any length
// is fuzzed in bounded time.
constexpr uint32_t kMostFrames = 24;
constexpr uint32_t kMostPlayerSteps = 24;
constexpr uint64_t kMsPerSecond = 1000;
// The button strips of the menu have four frames.
constexpr int32_t kButtonFrames = 4;

constexpr char kDataFolder[] = "_kd_data";
constexpr char kBitmapPath[] = "_kd_data\\fuzz.bmp";
constexpr char kWavePath[] = "_kd_data\\fuzz.wav";
constexpr char kAviPath[] = "_kd_data\\fuzz.avi";
constexpr char kStoredCataloguePath[] = "_kd_data\\pages.dat";
constexpr char kStoredCatalogueName[] = "pages.dat";
constexpr char kPlainCatalogueName[] = "pages.txt";
constexpr char kSettingsName[] = "settings.reg";
constexpr char kNoWaitWindowOption[] = "--no-wait-window";
constexpr char kMemoryFolder[] = "/dev/shm";
// Options a hostile page id would smuggle in; none may ever be read after the page.
const std::vector<std::string> kLateOptions = {"--headless", "--journal", "/tmp/x", "--settings",
                                               "/tmp/y",     "-C",        "/",      "--help"};
// Pages and items of a catalogue that go round the restart; a fuzzer gets through more inputs.
constexpr size_t kMostRestartPages = 8;
constexpr size_t kMostRestartItems = 4;
// The disc a lookup input lays out: its entries, the lookups, and how long a name gets.
constexpr size_t kMostDiscEntries = 24;
constexpr size_t kMostLookups = 24;
constexpr size_t kMostNameRepeat = 300;

// Stops the process the way a sanitizer would: the fuzzer keeps the input, the test fails.
void Broken(const char* promise) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

// Memory rather than a disk where the machine has it: the settings store syncs every file it
// writes, which on a disk would cost more than the rest of the reading.
std::filesystem::path FolderForInputs() {
  std::error_code error;
  if (std::filesystem::is_directory(kMemoryFolder, error) && ::access(kMemoryFolder, W_OK) == 0) {
    return kMemoryFolder;
  }
  return std::filesystem::temp_directory_path();
}

// A disc folder of the process's own, made on first use and removed at exit; every input is
// written into it afresh under the name the reader is asked for.
class tFuzzDisc {
 public:
  tFuzzDisc() {
    std::string pattern = (FolderForInputs() / "kdfuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      Broken("a private temporary folder can be made");
    }
    m_Root = pattern;
    std::filesystem::create_directories(std::filesystem::path(m_Root) / kDataFolder);
  }
  ~tFuzzDisc() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
  }
  tFuzzDisc(const tFuzzDisc&) = delete;
  tFuzzDisc& operator=(const tFuzzDisc&) = delete;

  const std::string& Root() const { return m_Root; }
  std::string HostPath(const std::string& relative) const { return m_Root + "/" + relative; }
  std::string DataPath(const std::string& name) const {
    return HostPath(std::string(kDataFolder) + "/" + name);
  }

  // Writes the bytes to the file, replacing it; the disc's other files go first.
  std::string Put(const std::string& hostPath, const uint8_t* data, size_t size) const {
    Clear();
    std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
      Broken("an input can be written to the private folder");
    }
    return hostPath;
  }

  // Empties the data folder and the root's files, so one input never sees another's.
  void Clear() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root, ignored)) {
      if (entry.path().filename() != kDataFolder) {
        std::filesystem::remove_all(entry.path(), ignored);
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(m_Root) / kDataFolder, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

 private:
  std::string m_Root;
};

tFuzzDisc& Disc() {
  static tFuzzDisc s_Disc;
  return s_Disc;
}

// The error log goes into the private folder while one input runs, and back after it.
class tLogInDisc {
 public:
  tLogInDisc() {
    std::memcpy(m_Old, g_LogPath, sizeof m_Old);
    std::snprintf(g_LogPath, sizeof g_LogPath, "%s/Errors.log", Disc().Root().c_str());
  }
  ~tLogInDisc() { std::memcpy(g_LogPath, m_Old, sizeof m_Old); }
  tLogInDisc(const tLogInDisc&) = delete;
  tLogInDisc& operator=(const tLogInDisc&) = delete;

 private:
  char m_Old[kLogPathSize];
};

// PATH names the private folder only while one input runs: looking a program up never lists the
// machine's own folders.
class tPathInDisc {
 public:
  tPathInDisc() {
    if (const char* old = std::getenv("PATH")) {
      m_Old = old;
    }
    ::setenv("PATH", Disc().Root().c_str(), 1);
  }
  ~tPathInDisc() {
    if (m_Old) {
      ::setenv("PATH", m_Old->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  tPathInDisc(const tPathInDisc&) = delete;
  tPathInDisc& operator=(const tPathInDisc&) = delete;

 private:
  std::optional<std::string> m_Old;
};

// A headless machine on the private disc, without a journal file; made anew for every input so
// that nothing it records grows from one input to the next.
std::unique_ptr<tHeadlessPlatform> NewMachine() {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = Disc().Root();
  options.m_ScreenSize = {1024, 768};
  return std::make_unique<tHeadlessPlatform>(std::move(options));
}

// The program's sound device on the machine for one scope, as the main window holds it.
class tSoundDeviceScope {
 public:
  explicit tSoundDeviceScope(tPlatform& platform) { InitSoundDevice(platform); }
  ~tSoundDeviceScope() { ReleaseSoundDevice(); }
  tSoundDeviceScope(const tSoundDeviceScope&) = delete;
  tSoundDeviceScope& operator=(const tSoundDeviceScope&) = delete;
};

std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Draws the picture the ways the menu draws pictures: whole at a point, stretched over a
// rectangle, in parts reaching past its edges, and clipped by the surface's edges.
void DrawEveryWay(tDib& dib, tSurface& surface) {
  int32_t width = dib.GetWidth();
  int32_t height = dib.GetHeight();
  int32_t right = surface.Width();
  int32_t bottom = surface.Height();
  dib.Draw(surface, 0, 0);
  dib.Draw(surface, tPoint{right - 3, bottom - 3});
  dib.Draw(surface, tPoint{-width + 2, -height + 2});
  dib.Draw(surface, tRect{10, 10, 10 + right / 3, 10 + bottom / 5});
  dib.Draw(surface, tRect{0, 0, right * 2, 2});
  dib.DrawPart(surface, tRect{-5, -5, width + 5, height + 5}, tRect{0, 0, 64, 48});
  dib.DrawPart(surface, tRect{width / 2, height / 2, width, height}, surface.Bounds());
  dib.DrawPart(surface, tRect{width, height, 0, 0}, tRect{20, 20, 40, 40});
  dib.SetSourceRect(1, 1, width - 1, height - 1);
  dib.SetDestRect(right - 50, bottom - 50, right + 50, bottom + 50);
  dib.DrawStored(surface);
  for (tPoint corner : {tPoint{0, 0}, tPoint{width - 1, height - 1}, tPoint{width, height},
                        tPoint{-1, 0}, tPoint{width / 2, height / 2}}) {
    (void)dib.GetPixelColor(corner.x, corner.y);
    (void)dib.PixelIndex(corner.x, corner.y);
  }
}

void DrawStripFrames(tDibStrip& strip, tSurface& surface) {
  for (int32_t frames : {kButtonFrames, 1, 0, strip.GetHeight(), strip.GetHeight() + 1}) {
    strip.m_FrameCount = frames;
    for (int32_t frame : {0, 1, frames - 1, frames, -1}) {
      strip.m_X = frame * 7;
      strip.m_Y = surface.Height() - 20;
      strip.DrawFrame(surface, frame);
    }
    strip.m_CurrentFrame = frames / 2;
    strip.DrawCurrentFrame(surface);
  }
}

// The owner window of a video: the virtual clock and a list of its end notifications.
class tFuzzVideoOwner : public tVideoOwner {
 public:
  explicit tFuzzVideoOwner(tClock& clock) : m_Clock(clock) {}
  void PostVideoNotify(uint32_t deviceId) override { m_Posted.push_back(deviceId); }
  tClock& Clock() override { return m_Clock; }
  tPoint ScreenSize() const override { return {1024, 768}; }

  std::vector<uint32_t> m_Posted;

 private:
  tClock& m_Clock;
};

// The time one frame is shown, at least a millisecond and at most a second.
uint64_t FrameMs(const tAviFile& avi) {
  uint64_t numerator = std::max<uint32_t>(avi.RateNumerator(), 1);
  uint64_t ms = static_cast<uint64_t>(avi.RateDenominator()) * kMsPerSecond / numerator;
  return std::clamp<uint64_t>(ms, 1, kMsPerSecond);
}

void PlayInPlayer(tHeadlessPlatform& machine, tVideoMode mode, uint64_t stepMs) {
  tFuzzVideoOwner owner(machine.Clock());
  tVideoPlayer player(machine);
  player.OpenVideo(owner, kAviPath, "");
  player.Move(kVideoArea.left, kVideoArea.top);
  player.Resize(kVideoArea.Width(), kVideoArea.Height());
  player.SetMode(mode);
  player.Play();
  tSurface client(kOwnerWidth, kOwnerHeight);
  for (uint32_t step = 0; step < kMostPlayerSteps && player.IsPlaying(); ++step) {
    machine.Clock().Advance(stepMs);
    player.Update();
    const tVideoWindow& window = player.VideoWindow();
    DrawVideoWindow(window, client, window.m_OnScreen ? tPoint{112, 84} : tPoint{});
  }
  if (!owner.m_Posted.empty() && !player.IsCurrentDevice(owner.m_Posted.front())) {
    Broken("the end of a video names the video open now");
  }
  player.CloseVideo();
}

void ReadCatalogue(const uint8_t* data, size_t size, const char* fileName) {
  tLogInDisc log;
  Disc().Put(Disc().DataPath(fileName), data, size);
  std::unique_ptr<tHeadlessPlatform> machine = NewMachine();
  FreePages();
  if (LoadPages(*machine, kStoredCataloguePath)) {
    // Every page is found by its own id; the first of equal ids wins.
    for (const std::unique_ptr<tPage>& page : g_Pages) {
      if (FindPage(page->m_Id) == nullptr) {
        Broken("every page is found by its id");
      }
    }
  }
  FreePages();
}

}  // namespace

void FuzzBitmap(const uint8_t* data, size_t size) {
  tLogInDisc log;
  std::unique_ptr<tHeadlessPlatform> machine = NewMachine();
  tSurface surface(kPictureSurfaceWidth, kPictureSurfaceHeight);

  std::unique_ptr<tFile> file = tFile::FromBytes(Bytes(data, size));
  tDib dib;
  if (file && dib.Read(*machine, *file)) {
    DrawEveryWay(dib, surface);
    tDibPalette own;
    if (own.CreateFromDib(dib)) {
      dib.MapToPalette(&own);
    }
    tPalette few;
    few.Create({{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 30, 30, 0}});
    dib.MapToPalette(&few);
    dib.Draw(surface, surface.Bounds());
    tDib copy;
    dib.CopyTo(copy, 3, 3, dib.GetWidth(), dib.GetHeight(), 1, 1, 0);
    dib.CopyTo(copy, -4, -4, 8, 8, dib.GetWidth() - 4, dib.GetHeight() - 4, -1);
    copy.Draw(surface, 0, 0);
  }

  // The strips and pictures of the menu are loaded by their disc paths.
  Disc().Put(Disc().DataPath("fuzz.bmp"), data, size);
  tDibStrip strip;
  if (strip.LoadStrip(*machine, kBitmapPath, kButtonFrames)) {
    DrawStripFrames(strip, surface);
  }
}

void FuzzWave(const uint8_t* data, size_t size) {
  std::unique_ptr<tFile> file = tFile::FromBytes(Bytes(data, size));
  tWaveFile wave;
  if (file && wave.Read(*file) == tWaveFile::tResult::kOk) {
    if (wave.Format().m_BlockAlign == 0 || wave.Samples().empty()) {
      Broken("a wave read whole has whole sample frames");
    }
  }

  tLogInDisc log;
  Disc().Put(Disc().DataPath("fuzz.wav"), data, size);
  std::unique_ptr<tHeadlessPlatform> machine = NewMachine();
  tSoundDeviceScope device(*machine);
  tSound sound;
  try {
    sound.Load(*machine, kWavePath);
  } catch (const tSound::tDSoundError&) {
    return;
  }
  sound.PlayFrom(0);
  machine->Clock().Advance(10);
  sound.PlayFrom(sound.Length() / 2);
  sound.PlayFrom(sound.Length());
  sound.PlayLooping();
  machine->Clock().Advance(kMsPerSecond * 3);
  (void)sound.IsPlaying();
  sound.Stop();
}

void FuzzAvi(const uint8_t* data, size_t size) {
  tLogInDisc log;
  std::string hostPath = Disc().Put(Disc().DataPath("fuzz.avi"), data, size);
  uint64_t stepMs = kMsPerSecond / 10;
  {
    tAviFile avi;
    if (!avi.Open(hostPath)) {
      if (avi.ErrorText().empty()) {
        Broken("a video that fails to open says why");
      }
    } else {
      stepMs = FrameMs(avi);
      tSurface frame;
      uint32_t frames = std::min(avi.FrameCount(), kMostFrames);
      for (uint32_t index = 0; index < frames; ++index) {
        if (!avi.ReadFrame(index, frame)) {
          break;
        }
      }
      // An earlier frame starts the decoding again.
      avi.ReadFrame(0, frame);
      (void)avi.SoundSamples().size();
    }
  }

  std::unique_ptr<tHeadlessPlatform> machine = NewMachine();
  tSoundDeviceScope device(*machine);
  PlayInPlayer(*machine, tVideoMode::InWindow, stepMs);
  PlayInPlayer(*machine, tVideoMode::DoubleSize, stepMs * 3);
}

void FuzzCatalogueScrambled(const uint8_t* data, size_t size) {
  ReadCatalogue(data, size, kStoredCatalogueName);
}

void FuzzCataloguePlain(const uint8_t* data, size_t size) {
  ReadCatalogue(data, size, kPlainCatalogueName);
}

void FuzzSettings(const uint8_t* data, size_t size) {
  tLogInDisc log;
  std::string path = Disc().Put(Disc().HostPath(kSettingsName), data, size);
  tRegStore store(path);
  tRegistry registry(store);
  registry.SetMainKey(kSoundKeyPath);
  uint32_t sound = 1;
  registry.ReadValue(kSoundValueName, sound);

  // The menu's sound button writes the other setting; what is written reads back.
  uint32_t flipped = sound == 0 ? 1 : 0;
  if (!registry.WriteValue(kSoundValueName, flipped)) {
    return;
  }
  uint32_t again = 2;
  if (!registry.ReadValue(kSoundValueName, again) || again != flipped) {
    Broken("a setting written reads back");
  }
  // A file that had to be replaced is kept whole beside it.
  std::ifstream bad(path + ".bad", std::ios::binary);
  if (bad) {
    std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    if (kept != Bytes(data, size)) {
      Broken("a settings file that could not be read is kept as it was");
    }
  }
}

void FuzzScript(const uint8_t* data, size_t size) {
  tScript::tParsed parsed =
      tScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (tScript* script = std::get_if<tScript>(&parsed)) {
    script->RebaseFiles("/tmp/kdfuzz-screens");
    uint32_t last = 0;
    for (const tScriptCommand& command : script->Commands()) {
      if (command.m_Line <= last) {
        Broken("script commands keep their lines in order");
      }
      last = command.m_Line;
    }
  } else if (std::get<std::string>(parsed).empty()) {
    Broken("a script that fails to parse says why");
  }
}

void FuzzLaunch(const uint8_t* data, size_t size) {
  // The launcher's words as argv holds them: NUL-terminated strings one after another.
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    size_t end = rest.find('\0');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (!words.empty() && words.front() == kNoWaitWindowOption) {
    words.erase(words.begin());
  }
  std::string error;
  std::optional<tLauncher::tRequest> request = tLauncher::Parse(words, error);
  if (!request) {
    if (error.empty()) {
      Broken("a command line the launcher refuses says why");
    }
    return;
  }
  // What the launcher would start for the item and for the menu, planned on the private disc
  // (and its PATH) but never started.
  tPathInDisc path;
  tProgramStarter starter(Disc().Root(), tDiscFiles(Disc().Root()));
  (void)starter.Plan(tCommandLine(std::vector<std::string>{request->m_Name}));
  (void)starter.ResolvePath(request->m_Name);
  (void)starter.Plan(tCommandLine(request->m_MenuCommand));
}

void FuzzCommandLine(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tCommandLine line(text);
  std::vector<std::string> words = tCommandLine::Split(text);
  if (words != line.Words()) {
    Broken("a command line holds the words its text splits into");
  }
  for (const std::string& word : words) {
    if (word.find('\0') != std::string::npos) {
      Broken("a command line ends at a NUL byte");
    }
  }
  (void)line.Program();
  std::vector<std::string> arguments = line.Arguments();
  if (!words.empty() && arguments.size() + 1 != words.size()) {
    Broken("the arguments are the words after the program's name");
  }
}

namespace {

// The words of an input as argv holds them: NUL-terminated strings one after another.
std::vector<std::string> WordsOf(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    size_t end = rest.find('\0');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return words;
}

// Whether the options ask for anything at all beyond a page.
bool AsksForAnything(const tMenuOptions& options) {
  return !options.m_Disc.empty() || !options.m_Settings.empty() || options.m_Headless ||
         !options.m_Script.empty() || !options.m_Journal.empty() || !options.m_Windows.empty() ||
         options.m_NoAudio || options.m_Display.m_Scale || options.m_Display.m_FullScreen;
}

}  // namespace

void FuzzMenuOptions(const uint8_t* data, size_t size) {
  std::vector<std::string> words = WordsOf(data, size);
  tMenuOptions options;
  std::string error;
  tMenuOptions::tOutcome outcome = tMenuOptions::Parse(words, options, error);
  if (outcome == tMenuOptions::tOutcome::Bad && error.empty()) {
    Broken("a command line kaderon refuses says why");
  }
  // A first word that is no option is the page, and all there is.
  if (!words.empty() && (words[0].size() < 2 || words[0][0] != '-') &&
      (outcome != tMenuOptions::tOutcome::Run || options.m_StartPage != words[0] ||
       AsksForAnything(options))) {
    Broken("a first word that is no option is the page and nothing else");
  }
  if (outcome != tMenuOptions::tOutcome::Run || !options.m_StartPage) {
    return;
  }
  if (std::find(words.begin(), words.end(), *options.m_StartPage) == words.end()) {
    Broken("the page is one of the words");
  }
  // Whatever follows the page is never read.
  std::vector<std::string> longer = words;
  longer.insert(longer.end(), kLateOptions.begin(), kLateOptions.end());
  tMenuOptions again;
  if (tMenuOptions::Parse(longer, again, error) != tMenuOptions::tOutcome::Run ||
      again.m_StartPage != options.m_StartPage || again.m_Headless != options.m_Headless ||
      again.m_Journal != options.m_Journal || again.m_Settings != options.m_Settings ||
      again.m_Disc != options.m_Disc) {
    Broken("nothing after the page is read");
  }
}

namespace {

// One page id and item on the way back: the menu's launcher command, split as the machine
// splits it, read by the launcher, split again for the menu and read by the menu's options.
void GoRound(const std::optional<std::string>& pageId, const std::string& run,
             const std::optional<std::string>& extra,
             const std::vector<std::unique_ptr<tPage>>& pages) {
  std::string directory = tItemActions::DirectoryOf(run);
  std::string name = tItemActions::FileNameOf(run);
  std::string command = tLauncherCommand::Build(directory, name, pageId, extra);
  std::vector<std::string> words = tCommandLine::Split(command);
  if (words.empty() || words[0] != tLauncherCommand::kLauncher) {
    Broken("the launcher's command line starts the launcher");
  }
  std::string error;
  std::optional<tLauncher::tRequest> request =
      tLauncher::Parse(std::vector<std::string>(words.begin() + 1, words.end()), error);
  if (!request || request->m_Directory != directory || request->m_Name != name ||
      request->m_WindowTitle.has_value() != extra.has_value()) {
    Broken("the launcher reads every value of its command line as one word");
  }
  std::vector<std::string> menu = tLauncher::MenuWords(request->m_MenuCommand);
  if (menu.empty() || menu[0] != tLauncherCommand::kMenuProgram) {
    Broken("the launcher starts the menu again");
  }
  tMenuOptions options;
  if (tMenuOptions::Parse(std::vector<std::string>(menu.begin() + 1, menu.end()), options, error) !=
          tMenuOptions::tOutcome::Run ||
      AsksForAnything(options) || options.m_StartPage.has_value() != pageId.has_value()) {
    Broken("no page id becomes an option of the menu");
  }
  if (!pageId) {
    return;
  }
  if (tLauncherCommand::CarriesWhole(*pageId)) {
    if (options.m_StartPage != pageId) {
      Broken("the menu comes back on the page it left");
    }
    return;
  }
  for (const std::unique_ptr<tPage>& page : pages) {
    if (tCodePage::EqualNoCase(page->m_Id, *options.m_StartPage)) {
      Broken("a page id the restart can't carry lands on no page of the catalogue");
    }
  }
  if (options.m_StartPage->find('\n') == std::string::npos) {
    Broken("a page id the restart can't carry is one no catalogue can hold");
  }
}

}  // namespace

void FuzzRestart(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<tPage>> pages;
  ReadPages(text, false, pages);
  for (size_t p = 0; p < pages.size() && p < kMostRestartPages; ++p) {
    const tPage& page = *pages[p];
    GoRound(page.m_Id, "apps\\setup.exe", std::nullopt, pages);
    for (size_t i = 0; i < page.m_Items.size() && i < kMostRestartItems; ++i) {
      const tPageItem& item = *page.m_Items[i];
      GoRound(page.m_Id, item.m_Run, item.m_Name, pages);
      GoRound(page.m_Id, item.m_Install, std::nullopt, pages);
    }
  }
  // The input itself as a page id: every byte, a NUL and a leading "-" included.
  GoRound(std::string(text), "setup.exe", std::nullopt, pages);
  // No page current: the menu comes back without one. Values never hold a NUL, which ends a
  // command line.
  std::string value(text);
  std::erase(value, '\0');
  GoRound(std::nullopt, value, value, pages);
}

namespace {

// One entry of a disc that a lookup input lays out.
enum class tEntryKind { kFile, kFolder, kFifo, kSocket, kLinkToEntry, kLinkToDevice, kLinkOut };

// A component of a host path the input names: no slash, no NUL, never "." or ".."; a "*" and a
// count after it repeat the byte before, so that long names are cheap to write.
std::string HostComponent(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '*' && !out.empty() && i + 1 < text.size()) {
      size_t repeat = static_cast<unsigned char>(text[++i]) % kMostNameRepeat;
      out.append(repeat, out.back());
    } else if (c != '/' && c != '\0') {
      out += c;
    }
  }
  if (out.empty() || out == "." || out == "..") {
    out = "_" + out;
  }
  return out.substr(0, NAME_MAX);
}

// The folder for an entry at the components below root: each made where it is missing, and
// none when one of them is anything but a real folder (a symlink above an entry could lead the
// layout out of the disc). The entry's own path, or none when it can't be made or is there.
std::optional<std::filesystem::path> EntryPath(const std::string& root,
                                               const std::vector<std::string>& components) {
  std::filesystem::path path = root;
  std::error_code error;
  for (size_t i = 0; i < components.size(); ++i) {
    path /= components[i];
    std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    bool last = i + 1 == components.size();
    if (last) {
      return std::filesystem::exists(status) ? std::nullopt : std::optional(path);
    }
    if (!std::filesystem::exists(status)) {
      std::filesystem::create_directory(path, error);
    } else if (!std::filesystem::is_directory(status)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Lays out one entry: a line of a kind letter and a path of components split at "/"; a link's
// target and a file's bytes follow a "|". Nothing is made where something already is.
void LayOut(const std::string& root, std::string_view line) {
  static const std::string_view kKinds = "fdpsleo";
  size_t kind = kKinds.find(line.empty() ? 'f' : line[0]);
  tEntryKind entry = static_cast<tEntryKind>(kind == std::string_view::npos ? 0 : kind);
  line.remove_prefix(line.empty() ? 0 : 1);
  std::string_view target;
  if (size_t bar = line.find('|'); bar != std::string_view::npos) {
    target = line.substr(bar + 1);
    line = line.substr(0, bar);
  }
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = std::min(line.find('/', start), line.size());
    components.push_back(HostComponent(line.substr(start, end - start)));
    start = end + 1;
  }
  std::optional<std::filesystem::path> made = EntryPath(root, components);
  if (!made) {
    return;
  }
  const std::filesystem::path& path = *made;
  std::error_code ignored;
  switch (entry) {
    case tEntryKind::kFile: {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        (void)!::write(fd, target.data(), target.size());
        ::close(fd);
      }
      break;
    }
    case tEntryKind::kFolder:
      std::filesystem::create_directory(path, ignored);
      break;
    case tEntryKind::kFifo:
      ::mkfifo(path.c_str(), 0600);
      break;
    case tEntryKind::kSocket: {
      // A bound socket leaves its entry in the folder; a path too long for one leaves none.
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::string host = path.string();
      if (fd >= 0 && host.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, host.c_str(), host.size() + 1);
        (void)::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      }
      if (fd >= 0) {
        ::close(fd);
      }
      break;
    }
    case tEntryKind::kLinkToEntry:
      std::filesystem::create_symlink(std::string(target), path, ignored);
      break;
    case tEntryKind::kLinkToDevice:
      std::filesystem::create_symlink(target.empty() ? "/dev/zero" : "/dev/null", path, ignored);
      break;
    case tEntryKind::kLinkOut:
      std::filesystem::create_symlink("/", path, ignored);
      break;
  }
}

// Whether a host path the lookup gives lies in the disc: below its root, by name.
bool InDisc(const std::string& root, const std::string& host) {
  return host == root || host.starts_with(root + "/");
}

}  // namespace

void FuzzDiscFiles(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The entries, a line "=", then the Windows paths to look up.
  size_t split = text.find("\n=\n");
  std::string_view layout = text.substr(0, split);
  std::string_view lookups = split == std::string_view::npos ? text : text.substr(split + 3);
  Disc().Clear();
  std::string root = Disc().Root();
  size_t entries = 0;
  for (size_t start = 0; start < layout.size() && entries < kMostDiscEntries; ++entries) {
    size_t end = std::min(layout.find('\n', start), layout.size());
    LayOut(root, layout.substr(start, end - start));
    start = end + 1;
  }
  tDiscFiles files(root);
  size_t looked = 0;
  for (size_t start = 0; start <= lookups.size() && looked < kMostLookups; ++looked) {
    size_t end = std::min(lookups.find('\n', start), lookups.size());
    std::string_view path = lookups.substr(start, end - start);
    start = end + 1;
    std::optional<std::string> host = files.Resolve(path);
    if (host && !InDisc(root, *host)) {
      Broken("a lookup never climbs above the disc's root");
    }
    std::unique_ptr<tFile> file = files.Open(path);
    struct stat info;
    if (file && (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
      Broken("only regular files open");
    }
    if (files.CanOpen(path) != (file != nullptr)) {
      Broken("a file can be opened exactly when it opens");
    }
    std::string bytes;
    if (files.ReadAll(path, bytes, kLongestCatalogue) && !file) {
      Broken("only a file that opens is read");
    }
  }
  Disc().Clear();
}

namespace {

// Most entries an input's folders are walked over, and most bytes read from its files.
constexpr int kMostImageEntries = 4096;
constexpr uint64_t kMostImageBytes = 4 * 1024 * 1024;

void WalkImage(const tDiscImage& image, const tDiscImage::tEntry& folder, int depth, int& entries,
               uint64_t& bytes) {
  const std::vector<tDiscImage::tEntry>* listing = image.List(folder);
  if (listing == nullptr || depth > 8) {
    return;
  }
  for (const tDiscImage::tEntry& entry : *listing) {
    if (++entries > kMostImageEntries) {
      return;
    }
    // A name the reader hands out is one component, never a way out of a folder.
    if (entry.m_Name.empty() || entry.m_Name == "." || entry.m_Name == ".." ||
        entry.m_Name.find('/') != std::string::npos) {
      Broken("an image's names are single components");
    }
    if (entry.m_IsFolder) {
      WalkImage(image, entry, depth + 1, entries, bytes);
    } else if (std::unique_ptr<tFile> file = image.OpenFile(entry)) {
      char buffer[4096];
      size_t read = 0;
      while (bytes < kMostImageBytes && (read = file->Read(buffer, sizeof buffer)) > 0) {
        bytes += read;
      }
    }
  }
}

// Every file the extraction left lies below the folder it was given, and is no link.
void CheckExtracted(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    if (entry.is_symlink(ignored)) {
      Broken("an extraction writes no links");
    }
  }
}

}  // namespace

void FuzzDiscImage(const uint8_t* data, size_t size) {
  std::string path = Disc().Put(Disc().HostPath("disc.iso"), data, size);
  tDiscFiles disc(path);
  if (!disc.Image()) {
    return;
  }
  const tDiscImage& image = *disc.Image();
  int entries = 0;
  uint64_t bytes = 0;
  WalkImage(image, image.Root(), 0, entries, bytes);
  std::string text;
  disc.ReadAll("_kd_data\\pages.dat", text);
  disc.IsFolder("_kd_data");
  // The whole disc copied out, as starting a program at its root does.
  std::string out = Disc().HostPath("cache");
  std::string error;
  tDiscExtractor(image).Extract(image.Root(), out, error);
  CheckExtracted(out);
}

std::span<const tFuzzTarget> FuzzTargets() {
  static constexpr std::array<tFuzzTarget, 13> kTargets = {{
      {"bitmap", FuzzBitmap},
      {"wave", FuzzWave},
      {"avi", FuzzAvi},
      {"catalogue-scrambled", FuzzCatalogueScrambled},
      {"catalogue-plain", FuzzCataloguePlain},
      {"settings", FuzzSettings},
      {"script", FuzzScript},
      {"launch", FuzzLaunch},
      {"cmdline", FuzzCommandLine},
      {"options", FuzzMenuOptions},
      {"restart", FuzzRestart},
      {"discfiles", FuzzDiscFiles},
      {"image", FuzzDiscImage},
  }};
  return kTargets;
}
