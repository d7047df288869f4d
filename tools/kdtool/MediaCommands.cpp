#include "tools/kdtool/MediaCommands.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "media/SoundDevice.h"
#include "media/tAviFile.h"
#include "media/tSound.h"
#include "media/tWaveFile.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tFile.h"
#include "tools/kdtool/DiscPath.h"
#include "tools/kdtool/OutputFile.h"
#include "tools/kdtool/PictureCommands.h"
#include "tools/kdtool/tJsonWriter.h"
#include "tools/kdtool/tPrivateLog.h"

namespace {

constexpr int kDone = EXIT_SUCCESS;
constexpr int kFailed = EXIT_FAILURE;

// A file's first bytes: a RIFF chunk's id, its size and its form.
constexpr size_t kHeadSize = 12;
constexpr size_t kFormOffset = 8;
constexpr std::string_view kRiffId = "RIFF";
constexpr std::string_view kWaveForm = "WAVE";
constexpr std::string_view kAviForm = "AVI ";
constexpr std::string_view kBitmapId = "BM";
constexpr std::string_view kWaveEnding = ".wav";
constexpr std::string_view kAviEnding = ".avi";

// Where the log goes when no file of the run's own can be made: the user's log is never it.
constexpr char kNoSoundDevice[] = "kdtool: no sound device to load the sound on\n";

enum class tKind { kPicture, kSound, kVideo };

tHeadlessPlatform::tOptions PlatformFor(const tDiscPath& source) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = source.m_DiscRoot;
  return options;
}

std::optional<tKind> KindByContent(const tPlatform& platform, const std::string& path) {
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  char head[kHeadSize] = {};
  size_t count = file ? file->Read(head, sizeof head) : 0;
  std::string_view bytes(head, count);
  if (bytes.starts_with(kBitmapId)) {
    return tKind::kPicture;
  }
  if (count == kHeadSize && bytes.starts_with(kRiffId)) {
    std::string_view form = bytes.substr(kFormOffset);
    if (form == kWaveForm) {
      return tKind::kSound;
    }
    if (form == kAviForm) {
      return tKind::kVideo;
    }
  }
  return std::nullopt;
}

bool EndsWithAnyCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) {
    return false;
  }
  std::string_view tail = text.substr(text.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) {
      return false;
    }
  }
  return true;
}

tKind KindByName(std::string_view path) {
  if (EndsWithAnyCase(path, kWaveEnding)) {
    return tKind::kSound;
  }
  if (EndsWithAnyCase(path, kAviEnding)) {
    return tKind::kVideo;
  }
  return tKind::kPicture;
}

void PutMessages(tJsonWriter& json, const std::vector<std::string>& messages) {
  json.Key("messages");
  json.BeginArray();
  for (const std::string& message : messages) {
    json.String(message);
  }
  json.EndArray();
}

// The machine's sound device for as long as it lives: the menu loads no sound without one.
class tSoundDeviceScope {
 public:
  explicit tSoundDeviceScope(tPlatform& platform) : m_Open(InitSoundDevice(platform)) {}
  ~tSoundDeviceScope() { ReleaseSoundDevice(); }
  tSoundDeviceScope(const tSoundDeviceScope&) = delete;
  tSoundDeviceScope& operator=(const tSoundDeviceScope&) = delete;

  bool IsOpen() const { return m_Open; }

 private:
  bool m_Open;
};

struct tSoundFacts {
  uint16_t m_Channels = 0;
  uint32_t m_Rate = 0;
  uint32_t m_BlockAlign = 0;
  uint16_t m_Bits = 0;
  uint64_t m_Frames = 0;
};

// The format and length as the reader the sound uses finds them; zeros when it refuses the file.
// A file it reads may still be refused by the sound device: then these are all there is to show.
tSoundFacts ReadSoundFacts(const tPlatform& platform, const std::string& path) {
  tSoundFacts facts;
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  tWaveFile wave;
  if (!file || wave.Read(*file) != tWaveFile::tResult::kOk) {
    return facts;
  }
  const tPcmFormat& format = wave.Format();
  facts.m_Channels = format.m_Channels;
  facts.m_Rate = format.m_SamplesPerSec;
  facts.m_BlockAlign = format.m_BlockAlign;
  facts.m_Bits = format.m_BitsPerSample;
  facts.m_Frames = wave.Samples().size() / format.m_BlockAlign;
  return facts;
}

// Loads the sound as the menu does, its block alignment and length into facts; the message the
// menu logs when it refuses the file.
std::optional<std::string> LoadSound(tPlatform& platform, const std::string& path,
                                     tSoundFacts& facts) {
  tPrivateLog log;
  tSoundDeviceScope device(platform);
  if (!device.IsOpen()) {
    return kNoSoundDevice;
  }
  tSound sound;
  try {
    sound.Load(platform, path);
  } catch (const tSound::tDSoundError& error) {
    // The log holds the whole text; the error only what fits of it.
    return log.LastMessage().value_or(error.message);
  }
  facts.m_BlockAlign = sound.BlockAlign();
  facts.m_Frames = sound.Length();
  return std::nullopt;
}

std::string SoundAsJson(const tSoundFacts& facts, const std::vector<std::string>& messages) {
  tJsonWriter json;
  json.BeginObject();
  json.Key("kind");
  json.String("sound");
  json.Key("ok");
  json.Bool(messages.empty());
  json.Key("channels");
  json.Number(facts.m_Channels);
  json.Key("rate");
  json.Number(facts.m_Rate);
  json.Key("block_align");
  json.Number(facts.m_BlockAlign);
  json.Key("bits");
  json.Number(facts.m_Bits);
  json.Key("frames");
  json.Number(static_cast<int64_t>(facts.m_Frames));
  PutMessages(json, messages);
  json.EndObject();
  return json.Text();
}

// Opens the video as the menu's player does; the text its "avi error" box shows when it can't.
std::optional<std::string> OpenVideo(const tPlatform& platform, const std::string& path,
                                     tAviFile& avi) {
  if (!avi.Open(platform.Files(), path)) {
    return avi.ErrorText();
  }
  return std::nullopt;
}

std::string VideoAsJson(const tAviFile& avi, const std::vector<std::string>& messages) {
  bool ok = messages.empty();
  tJsonWriter json;
  json.BeginObject();
  json.Key("kind");
  json.String("video");
  json.Key("ok");
  json.Bool(ok);
  json.Key("width");
  json.Number(ok ? avi.Width() : 0);
  json.Key("height");
  json.Number(ok ? avi.Height() : 0);
  json.Key("frames");
  json.Number(ok ? avi.FrameCount() : 0);
  json.Key("fps");
  json.Real(ok ? avi.FrameRate() : 0);
  json.Key("audio");
  json.Bool(ok && avi.HasSound());
  // Also for a video that is refused for its compression.
  json.Key("codec");
  json.String(avi.CodecName());
  PutMessages(json, messages);
  json.EndObject();
  return json.Text();
}

int Finish(const std::string& json, bool ok) {
  return PrintOut(json) && ok ? kDone : kFailed;
}

}  // namespace

int ShowFileInfo(const std::string& file) {
  tDiscPath source = DiscPathOf(file);
  tHeadlessPlatform platform(PlatformFor(source));
  switch (KindByContent(platform, source.m_Path).value_or(KindByName(file))) {
    case tKind::kSound:
      return ShowSoundInfo(file);
    case tKind::kVideo:
      return ShowVideoInfo(file);
    case tKind::kPicture:
      break;
  }
  return ShowBitmapInfo(file);
}

int ShowSoundInfo(const std::string& file) {
  tDiscPath source = DiscPathOf(file);
  tHeadlessPlatform platform(PlatformFor(source));
  tSoundFacts facts = ReadSoundFacts(platform, source.m_Path);
  std::vector<std::string> messages;
  if (std::optional<std::string> refusal = LoadSound(platform, source.m_Path, facts)) {
    messages.push_back(*refusal);
  }
  return Finish(SoundAsJson(facts, messages), messages.empty());
}

int ShowVideoInfo(const std::string& file) {
  tDiscPath source = DiscPathOf(file);
  tHeadlessPlatform platform(PlatformFor(source));
  tAviFile avi;
  std::vector<std::string> messages;
  if (std::optional<std::string> refusal = OpenVideo(platform, source.m_Path, avi)) {
    messages.push_back(*refusal);
  }
  return Finish(VideoAsJson(avi, messages), messages.empty());
}
