/*
 * Tests tSound loading and playing wave files on the headless platform, with its virtual sound
 * device and clock. The fixture writes files into a disc folder and sends the error log to a
 * private TMP folder. It creates the platform and installs its device in g_pDirectSound, and tears
 * that down again in the reverse order. Load failures are checked for the thrown message and the
 * log text. Playback is driven by advancing the virtual clock and is checked through IsPlaying,
 * buffer positions and the event strings the platform records. Separate tests probe the device's
 * format and size limits and its byte positions directly.
 */
#include "media/tSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/SoundDevice.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/headless/tVirtualSoundDevice.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

// Windows-style path on the disc; Put maps its backslashes to the host's separators.
constexpr char kClick[] = "_kd_data\\click.wav";
// 800 frames of 8-bit mono at 8000 Hz: a tenth of a second.
constexpr uint32_t kClickRate = 8000;
// With one byte per frame at 8000 Hz, 800 frames play for 100 ms.
constexpr uint32_t kClickFrames = 800;
constexpr uint64_t kClickMs = 100;

// Fills the path into a message's %s, the way the expected log line is formed.
std::string Printf(const char* format, const std::string& path) {
  char text[512];
  std::snprintf(text, sizeof(text), format, path.c_str());
  return text;
}

// A disc folder, the error log in a folder of its own, and the headless machine's sound device
// in g_pDirectSound.
class SoundTest : public testing::Test {
 protected:
  // Runs with default options. A test can call Start again with others.
  void SetUp() override { Start({}); }

  // The device is released before TMP is restored, and the log path is then worked out anew from
  // the restored TMP.
  void TearDown() override {
    ReleaseSoundDevice();
    m_Tmp.reset();
    InitLogPath();
  }

  void Start(tHeadlessPlatform::tOptions options) {
    // Any device from an earlier Start goes first, so a restart doesn't leave the old one
    // installed.
    ReleaseSoundDevice();
    options.m_DiscRoot = m_Dir / "disc";
    std::filesystem::create_directories(options.m_DiscRoot);
    // TMP must point at the test's own folder before InitLogPath, so that Errors.log lands where
    // Log() reads it.
    m_Tmp.emplace("TMP", (m_Dir / "tmp").c_str());
    std::filesystem::create_directories(m_Dir / "tmp");
    InitLogPath();
    m_pPlatform = std::make_unique<tHeadlessPlatform>(options);
    // Installs the platform's device in g_pDirectSound, unless the options ask for none.
    InitSoundDevice(*m_pPlatform);
  }

  // Puts a file on the disc under its Windows path.
  void Put(const std::string& windowsPath, const std::string& bytes) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    WriteFile(m_Dir / ("disc/" + path), bytes);
  }

  // One byte per frame: 800 frames of a constant sample.
  void PutClick() { Put(kClick, PcmWave(1, kClickRate, 8, std::string(kClickFrames, '\x80'))); }

  // Empty when no error was logged since the log path was set.
  std::optional<std::string> Log() { return ReadFile(m_Dir / "tmp/Errors.log"); }
  const std::vector<std::string>& Events() { return m_pPlatform->SoundEvents(); }
  void Advance(uint64_t ms) { m_pPlatform->Clock().Advance(ms); }

  tTempDir m_Dir;
  std::optional<tScopedEnv> m_Tmp;
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
  tSound m_Sound;
};

struct tLoadFailureCase {
  const char* m_Name;
  // When empty, no file is written, so the load meets a missing file.
  std::optional<std::string> m_Bytes;  // none: no such file
  const char* m_Message;
};

TEST_F(SoundTest, EachFailedLoadIsLoggedAndThrownWithItsMessage) {
  const std::string kFmt = PcmFmt(1, 8000, 8);
  const std::string kData = Chunk("data", "abcd");
  // Each case breaks one step of reading the wave. The outer header, the fmt chunk's presence,
  // size and bytes, its PCM tag and its channel and alignment fields, and the data chunk are all
  // covered. The 14-byte body is too short. The one padded with 65520 zeros is too long. "fmt read
  // short" declares 16 bytes but holds only 4. The last three get through parsing but are refused
  // by the device.
  const tLoadFailureCase kCases[] = {
      {"missing file", std::nullopt, "Failed to open %s\n"},
      {"no WAVE", Riff(kFmt + kData, "AVI "), "No WAVE chunck in %s\n"},
      {"no fmt", Riff(kData), "No fmt chunck in %s\n"},
      {"fmt too short", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 1, 8).substr(0, 14)) + kData),
       "Bad format chunck size (%s)\n"},
      {"fmt too long",
       Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 1, 8) + std::string(65520, 0)) + kData),
       "Bad format chunck size (%s)\n"},
      {"fmt read short", "RIFF" + Le32(40) + "WAVE" + "fmt " + Le32(16) + "0123",
       "Failed to read memory for format chunck (%s)\n"},
      {"not PCM", Riff(Chunk("fmt ", FmtBody(0x55, 1, 8000, 1, 8)) + kData),
       "Not a pcm file (%s)\n"},
      {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 1, 8)) + kData),
       "Bad format chunck in %s\n"},
      {"no block alignment", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 0, 16)) + kData),
       "Bad format chunck in %s\n"},
      {"no data", Riff(kFmt), "No data chunck in %s\n"},
      {"empty data", Riff(kFmt + Chunk("data", "")), "Failed to get data chunck size (%s)\n"},
      {"24 bits", PcmWave(1, 8000, 24, "abcdef"), "Can not create secundary soundbuffer (%s)"},
      {"three channels", PcmWave(3, 8000, 8, "abcdef"),
       "Can not create secundary soundbuffer (%s)"},
      {"rate too low", PcmWave(1, 50, 8, "abcdef"), "Can not create secundary soundbuffer (%s)"},
  };
  int index = 0;
  for (const tLoadFailureCase& row : kCases) {
    // Every case gets its own file name so earlier cases' files can't interfere.
    std::string path = "_kd_data\\case" + std::to_string(index++) + ".wav";
    if (row.m_Bytes) {
      Put(path, *row.m_Bytes);
    }
    // The thrown message is the formatted text plus a newline. The log line below has one newline
    // more.
    std::string expected = Printf(row.m_Message, path) + "\n";
    try {
      m_Sound.Load(*m_pPlatform, path);
      ADD_FAILURE() << row.m_Name << ": loaded";
    } catch (const tSound::tDSoundError& error) {
      EXPECT_EQ(std::string(error.message), expected) << row.m_Name;
    }
    // The log holds only this case's message, not those of earlier cases.
    EXPECT_EQ(Log(), expected + "\n") << row.m_Name;
    // A failed load leaves no buffer and a length of 0.
    EXPECT_EQ(m_Sound.Buffer(), nullptr) << row.m_Name;
    EXPECT_EQ(m_Sound.Length(), 0u) << row.m_Name;
  }
  // A failed load never starts a sound.
  EXPECT_TRUE(Events().empty());
}

TEST_F(SoundTest, ErrorCarriesTheMessageCutTo99CharactersWhileTheLogHoldsAll) {
  // A 120-character file name makes the message longer than 99 characters.
  std::string path = "_kd_data\\" + std::string(120, 'n') + ".wav";
  try {
    m_Sound.Load(*m_pPlatform, path);
    FAIL() << "loaded";
  } catch (const tAnyError& error) {
    std::string full = Printf("Failed to open %s\n", path) + "\n";
    // The thrown error keeps only the first 99 characters, and the log keeps the whole text.
    EXPECT_EQ(std::string(error.message), full.substr(0, 99));
    EXPECT_EQ(Log(), full + "\n");
  }
}

TEST_F(SoundTest, LoadedSoundKnowsItsLengthInFrames) {
  // Block alignment 4 with 2 channels while stating 8 bits. The data is 4 × 4410 bytes.
  Put("_kd_data\\stereo.wav",
      Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 4, 8)) + Chunk("data", std::string(4 * 4410, 0))));
  // Stated as 8 bits, played as 16: a tenth of a second, and the device takes it.
  m_Sound.Load(*m_pPlatform, "_kd_data\\stereo.wav");
  EXPECT_EQ(m_Sound.BlockAlign(), 4u);
  // Length is data bytes over block alignment: 17640 / 4 = 4410 frames, which is 100 ms at 44100
  // Hz.
  EXPECT_EQ(m_Sound.Length(), 4410u);
  m_Sound.PlayFrom(0);
  // Still playing at 99 ms, stopped at 100 ms.
  Advance(99);
  EXPECT_TRUE(m_Sound.IsPlaying());
  Advance(1);
  EXPECT_FALSE(m_Sound.IsPlaying());
}

TEST_F(SoundTest, ShortDataChunkPlaysForItsClaimedLength) {
  // 40 frames missing at the end of the file: 840 frames at 8000 Hz play 105 ms.
  constexpr uint32_t kMissing = 40;
  // The data chunk claims 840 bytes, but TruncatedRiff leaves the file 40 bytes short of that.
  Put(kClick, TruncatedRiff(PcmFmt(1, kClickRate, 8) + "data" + Le32(kClickFrames + kMissing) +
                                std::string(kClickFrames, '\x80'),
                            kMissing));
  m_Sound.Load(*m_pPlatform, kClick);
  // Length follows the claimed size, 840 frames, which at 8000 Hz take 105 ms.
  EXPECT_EQ(m_Sound.Length(), kClickFrames + kMissing);
  m_Sound.PlayFrom(0);
  Advance(104);
  EXPECT_TRUE(m_Sound.IsPlaying());
  Advance(1);
  EXPECT_FALSE(m_Sound.IsPlaying());
}

// Loading alone doesn't play; one PlayFrom gives one "play" event and ends after 100 ms.
TEST_F(SoundTest, PlayedOnceEndsAfterItsLength) {
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  EXPECT_FALSE(m_Sound.IsPlaying());
  m_Sound.PlayFrom(0);
  EXPECT_TRUE(m_Sound.IsPlaying());
  Advance(kClickMs - 1);
  EXPECT_TRUE(m_Sound.IsPlaying());
  Advance(1);
  EXPECT_FALSE(m_Sound.IsPlaying());
  EXPECT_EQ(Events(), std::vector<std::string>{"sound play _kd_data\\click.wav from 0"});
}

TEST_F(SoundTest, PlayFromWhilePlayingStartsAgain) {
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  m_Sound.PlayFrom(0);
  Advance(60);
  m_Sound.PlayFrom(0);
  Advance(60);
  EXPECT_TRUE(m_Sound.IsPlaying());
  // Restarted at 60 ms and advanced 60 more: 60 ms at 8 bytes per ms is byte 480.
  EXPECT_EQ(m_Sound.Buffer()->GetCurrentPosition(), 480u);
  Advance(40);
  // Ends 100 ms after the restart, not after the first start.
  EXPECT_FALSE(m_Sound.IsPlaying());
  EXPECT_EQ(Events(), (std::vector<std::string>{"sound play _kd_data\\click.wav from 0",
                                                "sound play _kd_data\\click.wav from 0"}));
}

// Four bytes per frame (two 16-bit channels), 100 frames.
TEST_F(SoundTest, PlayFromTakesFramesAndPlaysNothingAtOrPastTheEnd) {
  Put("_kd_data\\s.wav", PcmWave(2, 8000, 16, std::string(4 * 100, 0)));
  m_Sound.Load(*m_pPlatform, "_kd_data\\s.wav");
  // Frame 100 and beyond is at or past the end. Such a start plays nothing and records no event.
  for (uint32_t position : {100u, 101u, 0xFFFFFFFFu}) {
    m_Sound.PlayFrom(position);
    EXPECT_FALSE(m_Sound.IsPlaying()) << position;
  }
  EXPECT_TRUE(Events().empty());
  m_Sound.PlayFrom(99);
  EXPECT_TRUE(m_Sound.IsPlaying());
  // Frame 99 becomes byte 99 × 4 = 396 on the buffer.
  EXPECT_EQ(Events(), std::vector<std::string>{"sound play _kd_data\\s.wav from 396"});
}

TEST_F(SoundTest, PlayLoopingAfterStopGoesOnFromWhereItStopped) {
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  m_Sound.PlayLooping();
  // 130 ms is 1040 bytes, which wraps the 800-byte click once and stands at byte 240.
  Advance(130);  // once round and 30 ms into the next
  EXPECT_TRUE(m_Sound.IsPlaying());
  m_Sound.Stop();
  EXPECT_FALSE(m_Sound.IsPlaying());
  Advance(500);
  // A stopped sound keeps its position while the clock goes on.
  EXPECT_EQ(m_Sound.Buffer()->GetCurrentPosition(), 240u);
  m_Sound.PlayLooping();
  // Looping resumes at 240, and 1005 ms adds 8040 bytes. 8280 mod 800 = 280.
  Advance(10 * kClickMs + 5);
  EXPECT_TRUE(m_Sound.IsPlaying());
  EXPECT_EQ(m_Sound.Buffer()->GetCurrentPosition(), 280u);
  m_Sound.PlayFrom(0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"sound loop _kd_data\\click.wav from 0",
                                                "sound stop _kd_data\\click.wav at 240",
                                                "sound loop _kd_data\\click.wav from 240",
                                                "sound play _kd_data\\click.wav from 0"}));
}

// Starting at frame 400 ends after 50 ms. When a sound plays to its end, its position goes back to
// 0.
TEST_F(SoundTest, ASoundPlayedToItsEndStandsAtItsStart) {
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  m_Sound.PlayFrom(kClickFrames / 2);
  Advance(kClickMs);
  EXPECT_FALSE(m_Sound.IsPlaying());
  m_Sound.PlayLooping();
  // The loop therefore starts from 0, not from where PlayFrom began.
  EXPECT_EQ(Events().back(), "sound loop _kd_data\\click.wav from 0");
}

TEST_F(SoundTest, ReloadReleasesTheOldSoundFirst) {
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  m_Sound.PlayLooping();
  // The old sound is released before the failing load throws. It no longer plays and leaves no
  // buffer.
  EXPECT_THROW(m_Sound.Load(*m_pPlatform, "_kd_data\\missing.wav"), tSound::tDSoundError);
  EXPECT_FALSE(m_Sound.IsPlaying());
  EXPECT_EQ(m_Sound.Buffer(), nullptr);
  EXPECT_EQ(m_Sound.Length(), 0u);
  m_Sound.PlayFrom(0);
  m_Sound.PlayLooping();
  // Only the first loop event; plays without a buffer do nothing.
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(SoundTest, WithoutADeviceEverythingIsSilentAndNothingLogged) {
  tHeadlessPlatform::tOptions options;
  options.m_NoSoundDevice = true;
  // Restarts with no device, so g_pDirectSound stays null.
  Start(options);
  EXPECT_EQ(g_pDirectSound, nullptr);
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  // Without a device even a missing file is neither thrown nor logged.
  m_Sound.Load(*m_pPlatform, "_kd_data\\missing.wav");
  EXPECT_EQ(m_Sound.Buffer(), nullptr);
  m_Sound.PlayFrom(0);
  m_Sound.PlayLooping();
  EXPECT_FALSE(m_Sound.IsPlaying());
  m_Sound.Stop();
  m_pPlatform->PlaySoundFile(kClick);
  // No log file exists at all, and no event was recorded.
  EXPECT_EQ(Log(), std::nullopt);
  EXPECT_TRUE(Events().empty());
}

TEST_F(SoundTest, DeviceComesAndGoes) {
  EXPECT_NE(g_pDirectSound, nullptr);
  // Initialising while a device exists still succeeds.
  EXPECT_TRUE(InitSoundDevice(*m_pPlatform));
  ReleaseSoundDevice();
  EXPECT_EQ(g_pDirectSound, nullptr);
  // A second release with no device does nothing harmful.
  ReleaseSoundDevice();
  PutClick();
  m_Sound.Load(*m_pPlatform, kClick);
  // After the release, loads make no buffer.
  EXPECT_EQ(m_Sound.Buffer(), nullptr);
}

// PlaySoundFile records an event only for a file that loads and that the device accepts. A file
// with no data, a 24-bit file and a missing file are skipped without any log.
TEST_F(SoundTest, FarewellFileIsPlayedOnlyWhenItCanBe) {
  Put("_KD_Data\\extro.wav", PcmWave(1, 22050, 16, std::string(64, 0)));
  Put("_KD_Data\\broken.wav", Riff(PcmFmt(1, 22050, 16)));
  Put("_KD_Data\\wide.wav", PcmWave(1, 22050, 24, std::string(64, 0)));
  m_pPlatform->PlaySoundFile("_KD_Data\\broken.wav");
  m_pPlatform->PlaySoundFile("_KD_Data\\wide.wav");
  m_pPlatform->PlaySoundFile("_KD_Data\\missing.wav");
  // The file was written as "_KD_Data\\extro.wav", yet this other casing finds it. The event shows
  // the name as it was asked for.
  m_pPlatform->PlaySoundFile("_kd_data\\EXTRO.WAV");
  EXPECT_EQ(Events(), std::vector<std::string>{"sound file _kd_data\\EXTRO.WAV"});
  EXPECT_EQ(Log(), std::nullopt);
}

TEST(SoundDeviceFormatTest, VirtualDeviceTakesWhatEveryDeviceTakes) {
  tVirtualClock clock;
  std::vector<std::string> events;
  tVirtualSoundDevice device(clock, events);
  for (const tDeviceFormatCase& row : kDeviceFormatCases) {
    // One byte more than the case needs, so a buffer that read past the stated size would still
    // stay inside the vector.
    std::vector<uint8_t> samples(row.m_Bytes + 1, 0x80);
    EXPECT_EQ(device.CreateBuffer(row.m_Format, samples.data(), row.m_Bytes, "x") != nullptr,
              row.m_Accepted)
        << row.m_Name;
  }
  // Data given as null is refused even for a valid format.
  EXPECT_EQ(device.CreateBuffer(Pcm(1, 8000, 1, 8), nullptr, 8), nullptr);
}

TEST(SoundDeviceFormatTest, LimitsOfLengthAndSize) {
  tPcmFormat slow = Pcm(1, 100, 1, 8);
  // Exactly kThirtyMinutesAt100Hz bytes fit this format; one byte more doesn't.
  EXPECT_TRUE(tSoundDevice::CanHold(slow, kThirtyMinutesAt100Hz));
  EXPECT_FALSE(tSoundDevice::CanHold(slow, kThirtyMinutesAt100Hz + 1));
  tPcmFormat fast = Pcm(2, 200000, 4, 16);
  // Near the largest buffer size: three below fits, one above doesn't.
  EXPECT_TRUE(tSoundDevice::CanHold(fast, tSoundDevice::kMaxBufferBytes - 3));
  EXPECT_FALSE(tSoundDevice::CanHold(fast, tSoundDevice::kMaxBufferBytes + 1));
}

// 1000 frames of 4 bytes at 1000 Hz: one frame per millisecond, 1000 ms in all.
TEST(VirtualSoundDeviceTest, PositionsAreBytesOfTheBuffer) {
  tVirtualClock clock;
  std::vector<std::string> events;
  tVirtualSoundDevice device(clock, events);
  std::vector<uint8_t> samples(4 * 1000);
  auto buffer = device.CreateBuffer(Pcm(2, 1000, 4, 16), samples.data(), samples.size(), "b");
  ASSERT_NE(buffer, nullptr);
  // A position inside a frame moves to the start of that frame: 3999 becomes 3996.
  EXPECT_TRUE(buffer->SetCurrentPosition(4 * 999 + 3));
  EXPECT_EQ(buffer->GetCurrentPosition(), 4u * 999);
  // The end itself is refused, and the position stays where it was.
  EXPECT_FALSE(buffer->SetCurrentPosition(4 * 1000));
  EXPECT_EQ(buffer->GetCurrentPosition(), 4u * 999);
  EXPECT_TRUE(buffer->SetCurrentPosition(400));
  buffer->Play(false);
  clock.Advance(250);
  // Byte 400 is frame 100. After 250 ms the buffer is at frame 350, byte 1400.
  EXPECT_EQ(buffer->GetCurrentPosition(), 4u * 350);
  // Moved while it plays: it goes on from there.
  EXPECT_TRUE(buffer->SetCurrentPosition(0));
  // From 0 the whole 1000 ms remain: still playing at 999 ms.
  clock.Advance(999);
  EXPECT_TRUE(buffer->IsPlaying());
  clock.Advance(1);
  EXPECT_FALSE(buffer->IsPlaying());
  // A buffer that played to its end stands at 0.
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
}

}  // namespace
