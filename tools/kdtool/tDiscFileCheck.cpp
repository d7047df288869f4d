/*
 * Checks the files a disc names by loading each through a headless platform the way the menu loads
 * it, and turns every problem into a line of the report. All public checks but Program start with
 * Missing, which reports an absent file and stops the check. Picture and Sound then turn what the
 * menu would show or log into findings: new message boxes for pictures, and the thrown error or
 * the private log's text for sounds. Video also checks a ".wav" of the same name through Sound.
 * The tPrivateLog member keeps the error log pointed at this run's own file for the checker's
 * whole life.
 */
#include "tools/kdtool/tDiscFileCheck.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "media/SoundDevice.h"
#include "media/tAviFile.h"
#include "media/tSound.h"
#include "platform/ErrorLog.h"
#include "platform/tCodePage.h"
#include "platform/tFile.h"
#include "render/tDib.h"
#include "tools/kdtool/tLintReport.h"

namespace {

// A Windows bitmap starts with these two bytes; CheckInfoHeader quietly skips any file without
// them.
constexpr char kBitmapId[] = "BM";
constexpr size_t kBitmapIdSize = 2;
constexpr char kExeEnding[] = ".exe";
// This is the length of both ".exe" and ".wav". Video cuts it off a path and appends the track
// ending, so "intro.avi" becomes "intro.wav".
constexpr size_t kEndingSize = 4;
constexpr char kSoundTrackEnding[] = ".wav";

constexpr char kHowToSave[] =
    "; save it as a Windows bitmap of 256 colours with the 40-byte header (GIMP: Export, "
    "Compatibility Options, \"Do not write color space information\"; ImageMagick: "
    "BMP3:NAME.bmp)";

tHeadlessPlatform::tOptions OptionsFor(const std::string& discRoot) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = discRoot;
  return options;
}

// What names the file, with the file unless the finding is told at the file itself.
std::string Named(const std::string& where, const std::string& what, const std::string& path) {
  // With where "page main", what "background" and path "back.bmp", the result is background
  // "back.bmp". When where is the path itself, only what is given. The path is turned from the
  // code page into UTF-8 for the report.
  return where == path ? what : what + " \"" + tCodePage::ToUtf8(path) + "\"";
}

uint32_t LittleEndian32(const unsigned char* bytes) {
  // The least significant byte comes first, so the bytes 28 00 00 00 give 40.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The menu's message as a finding quotes it: without the line end its boxes and log add.
std::string MenuSays(std::string text) {
  // "Cannot load.\r\n" becomes "Cannot load.", so the quote closes right after the text.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return ": the menu says \"" + text + "\"";
}

}  // namespace

tDiscFileCheck::tDiscFileCheck(tLintReport& report, const std::string& discRoot)
    : m_Report(report), m_Platform(OptionsFor(discRoot)) {
  // The device is set up only after the platform exists, because the call takes it. When it fails,
  // Sound checks only that the file is there.
  m_SoundDevice = InitSoundDevice(m_Platform);
}

tDiscFileCheck::~tDiscFileCheck() {
  // Nothing here touches the log; the tPrivateLog member's own destructor puts the user's log path
  // back afterwards.
  ReleaseSoundDevice();
}

bool tDiscFileCheck::Exists(const std::string& path) const {
  return m_Platform.Files().CanOpen(path);
}

bool tDiscFileCheck::Missing(const std::string& where, const std::string& what,
                             const std::string& path) {
  if (Exists(path)) {
    return false;
  }
  // Callers return as soon as this gives true, so a missing file gets this one finding and nothing
  // more.
  m_Report.Error(where, Named(where, what, path) + " is missing from the disc");
  return true;
}

void tDiscFileCheck::Picture(const std::string& where, const std::string& what,
                             const std::string& path) {
  if (Missing(where, what, path)) {
    return;
  }
  // The platform keeps every box shown since it was made, so only boxes past this count come from
  // this load.
  size_t before = m_Platform.MessageBoxes().size();
  tDib picture;
  picture.Load(m_Platform, path);
  const auto& boxes = m_Platform.MessageBoxes();
  for (size_t i = before; i < boxes.size(); ++i) {
    m_Report.Error(where, Named(where, what, path) + MenuSays(boxes[i].m_Text));
  }
  // The header check runs even when the load raised boxes, so a picture can get both an error and
  // a warning.
  CheckInfoHeader(where, what, path);
}

// The menu reads only a 40-byte information header; a longer one moves the colour table, so
// the picture comes up in wrong colours.
void tDiscFileCheck::CheckInfoHeader(const std::string& where, const std::string& what,
                                     const std::string& path) {
  std::unique_ptr<tFile> file = m_Platform.Files().Open(path);
  // The buffer holds the file header plus the first field of the information header, which is its
  // size. A file that is too short or lacks "BM" is left to the load above.
  unsigned char head[tDib::kFileHeaderSize + sizeof(uint32_t)] = {};
  if (!file || file->Read(head, sizeof head) != sizeof head ||
      std::memcmp(head, kBitmapId, kBitmapIdSize) != 0) {
    return;
  }
  uint32_t size = LittleEndian32(head + tDib::kFileHeaderSize);
  // For example, a file saved with a 108-byte header gets a warning that quotes 108.
  if (size != tDib::kHeaderSize) {
    m_Report.Warning(where, Named(where, what, path) + ": its information header is " +
                                std::to_string(size) +
                                " bytes, not the 40-byte one the menu reads, so it shows in "
                                "wrong colours" +
                                kHowToSave);
  }
}

std::string tDiscFileCheck::LastLoggedMessage() const {
  std::string text = m_Log.LastMessage().value_or("");
  // Only line ends are dropped here; MenuSays later drops trailing blanks as well.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

void tDiscFileCheck::Sound(const std::string& where, const std::string& what,
                           const std::string& path) {
  // Without a sound device no load is tried, so the check covers presence only.
  if (Missing(where, what, path) || !m_SoundDevice) {
    return;
  }
  tSound sound;
  try {
    sound.Load(m_Platform, path);
  } catch (const tSound::tDSoundError& error) {
    // The log holds the whole text; the error only what fits of it.
    std::string message = LastLoggedMessage();
    // The error's own text is used only when nothing could be read back from the log.
    m_Report.Error(where, Named(where, what, path) +
                              MenuSays(message.empty() ? std::string(error.message) : message));
  }
}

void tDiscFileCheck::Video(const std::string& where, const std::string& what,
                           const std::string& path) {
  if (Missing(where, what, path)) {
    return;
  }
  tAviFile avi;
  if (m_Platform.Files().CanOpen(path) && !avi.Open(m_Platform.Files(), path)) {
    m_Report.Error(where, Named(where, what, path) + MenuSays(avi.ErrorText()));
  }
  // A path shorter than the ending has no track worked out for it.
  if (path.size() >= kEndingSize) {
    std::string track = path.substr(0, path.size() - kEndingSize) + kSoundTrackEnding;
    // A video without a sound track beside it plays silently; one that is there must load.
    if (Exists(track)) {
      // The track is looked for first, so a missing one is no finding. One that is there is
      // reported under the same where, e.g. "intro" becomes "intro sound track".
      Sound(where, what + " sound track", track);
    }
  }
}

void tDiscFileCheck::Document(const std::string& where, const std::string& what,
                              const std::string& path) {
  // The result is not needed: presence is the whole check.
  Missing(where, what, path);
}

void tDiscFileCheck::Program(const std::string& where, const std::string& what,
                             const std::string& path) {
  if (Exists(path)) {
    return;
  }
  // The check is case-insensitive ASCII, so "SETUP.EXE" is also looked for as "SETUP". The name
  // must be longer than ".exe" itself.
  bool exeName = path.size() > kEndingSize &&
                 tCodePage::EqualNoCaseAscii(path.substr(path.size() - kEndingSize), kExeEnding);
  if (exeName && Exists(path.substr(0, path.size() - kEndingSize))) {
    return;
  }
  m_Report.Error(where,
                 Named(where, what, path) + " is missing from the disc" +
                     (exeName ? ", and so is a native program of that name without \".exe\"" : ""));
}
