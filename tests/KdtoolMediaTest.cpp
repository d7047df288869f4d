// kdtool info on sounds and videos as a user runs it: the built program on WAVE and AVI files
// the test writes, its exit status and its JSON.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "media/tAviFile.h"
#include "tests/AviFixtures.h"
#include "tests/BitmapFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

// Runs the built kdtool's info command on WAVE and AVI files that each test writes into its own
// temporary directory, and checks the exit status, standard error and the JSON on standard output.
// SoundJson, VideoJson and FailedVideoJson build the exact compact JSON expected, field by field
// in the order the program must write them, and this is compared with the output after Compact.
// The KdtoolMedia fixture owns the directory, writes files into it with Put and runs kdtool there
// on a bare name with Info. Table-driven tests loop over cases and label each with SCOPED_TRACE.
// Most tables reuse one file name, so each case overwrites or removes the file of the case before.
struct tSoundInfo {
  int m_Channels = 0;
  int m_Rate = 0;
  // Bytes per frame over all channels; the expected frame count is the data size divided by it.
  int m_BlockAlign = 0;
  // Expected to follow from the block alignment per channel: 4 bytes over 2 channels give 16 bits.
  int m_Bits = 0;
  int m_Frames = 0;
};

// The compact JSON of a sound; ok when no message is given.
std::string SoundJson(const tSoundInfo& info, const std::string& message = "") {
  // A message makes ok false and becomes the one string in messages, pasted in unescaped, so
  // callers pass it already JSON-escaped. For example, {1, 11025, 1, 8, 100} with no message gives
  // {"kind":"sound","ok":true,"channels":1,"rate":11025,"block_align":1,"bits":8,"frames":100,"messages":[]}.
  return R"({"kind":"sound","ok":)" + std::string(message.empty() ? "true" : "false") +
         R"(,"channels":)" + std::to_string(info.m_Channels) + R"(,"rate":)" +
         std::to_string(info.m_Rate) + R"(,"block_align":)" + std::to_string(info.m_BlockAlign) +
         R"(,"bits":)" + std::to_string(info.m_Bits) + R"(,"frames":)" +
         std::to_string(info.m_Frames) + R"(,"messages":[)" +
         (message.empty() ? "" : '"' + message + '"') + "]}";
}

// The compact JSON of a video that opened; fps as it must be written.
std::string VideoJson(int width, int height, int frames, const std::string& fps, bool audio,
                      const std::string& codec = "msvideo1") {
  // fps is pasted in as raw JSON text, so "10" and "29.97002997002997" are checked digit for
  // digit; messages is always empty here.
  return R"({"kind":"video","ok":true,"width":)" + std::to_string(width) + R"(,"height":)" +
         std::to_string(height) + R"(,"frames":)" + std::to_string(frames) + R"(,"fps":)" + fps +
         R"(,"audio":)" + (audio ? "true" : "false") + R"(,"codec":")" + codec +
         R"(","messages":[]})";
}

// A refused video: every number zero, audio false and the one message given. codec is empty unless
// the file got far enough to name one, as the h264 case expects.
std::string FailedVideoJson(const std::string& message, const std::string& codec = "") {
  return R"({"kind":"video","ok":false,"width":0,"height":0,"frames":0,"fps":0,"audio":false,)"
         R"("codec":")" +
         codec + R"(","messages":[")" + message + R"("]})";
}

// Five colours, one frame each, so every video built from them is expected to have five frames.
const std::vector<uint32_t> kColours = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020, 0x20E0E0};

class KdtoolMedia : public ::testing::Test {
 protected:
  void Put(const std::string& name, const std::string& bytes) { WriteFile(m_Dir / name, bytes); }
  // The tests pass bare names, which kdtool is expected to find in m_Dir.
  tRun Info(const std::string& file) { return RunKdtool({"info", file}, {m_Dir.Path(), ""}); }

  // The bytes of a video of kColours, 32 by 24 at 10 frames a second.
  static std::string GoodVideo(const tTempDir& dir) {
    // Static, so it uses EXPECT rather than ASSERT; a failed write is reported, and the test goes
    // on with empty bytes from value_or.
    tAviFixture fixture;
    fixture.m_Colours = kColours;
    EXPECT_TRUE(WriteAvi(dir / "good.avi", fixture));
    return ReadFile(dir / "good.avi").value_or("");
  }

  // A fresh temporary directory for each test; every file a test writes or kdtool reads lives
  // here.
  tTempDir m_Dir;
};

TEST_F(KdtoolMedia, GoodSoundsShowTheirFormatAndLength) {
  struct tCase {
    const char* m_Name;
    std::string m_Bytes;
    tSoundInfo m_Info;
  } cases[] = {
      {"mono 8-bit", PcmWave(1, 11025, 8, std::string(100, '\x80')), {1, 11025, 1, 8, 100}},
      // The bits follow from the block alignment, whatever the file states.
      {"stereo 16-bit stating 8 bits",
       Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 4, 8)) + Chunk("data", std::string(400, '\0'))),
       {2, 22050, 4, 16, 100}},
      // A partial frame at the end is no frame.
      {"data before format, odd data",
       Riff(Chunk("data", std::string(9, '\0')) + Chunk("LIST", "abc") + PcmFmt(2, 8000, 16)),
       {2, 8000, 4, 16, 2}},
  };
  // Traced: 100 bytes at 1 byte a frame are 100 frames. 400 bytes at 4 bytes a frame are 100
  // frames, with 16 bits from 4 bytes over 2 channels. 9 bytes at 4 a frame are 2 frames, and the
  // last byte is dropped.
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    Put("sound.wav", c.m_Bytes);
    tRun run = Info("sound.wav");
    // A good sound exits 0 and leaves standard error empty.
    EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
    EXPECT_EQ(Compact(run.m_Out), SoundJson(c.m_Info));
    EXPECT_EQ(run.m_Err, "");
  }
}

TEST_F(KdtoolMedia, RefusedSoundsShowTheMessageTheMenuLogs) {
  const std::string kFmt = PcmFmt(1, 8000, 8);
  // A data chunk of 4 bytes, so a refusal can only come from the chunk under test.
  const std::string kData = Chunk("data", "abcd");
  const std::string kLongName = std::string(120, 'n') + ".wav";
  struct tCase {
    const char* m_Name;
    std::optional<std::string> m_Bytes;  // none: no such file
    std::string m_Message;               // as JSON escapes it, for the file case.wav
    tSoundInfo m_Info;
  } cases[] = {
      {"no WAVE", Riff(kFmt + kData, "RMID"), R"(No WAVE chunck in case.wav\n\n)", {}},
      {"not PCM",
       Riff(Chunk("fmt ", FmtBody(0x55, 1, 8000, 1, 8)) + kData),
       R"(Not a pcm file (case.wav)\n\n)",
       {}},
      {"no data", Riff(kFmt), R"(No data chunck in case.wav\n\n)", {}},
      {"empty data",
       Riff(kFmt + Chunk("data", "")),
       R"(Failed to get data chunck size (case.wav)\n\n)",
       {}},
      {"format without channels",
       Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 1, 8)) + kData),
       R"(Bad format chunck in case.wav\n\n)",
       {}},
      {"format too short",
       Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 1, 8).substr(0, 14)) + kData),
       R"(Bad format chunck size (case.wav)\n\n)",
       {}},
      // The reader takes it, the sound device does not: what was read is shown.
      {"24 bits",
       PcmWave(1, 8000, 24, "abcdef"),
       R"(Can not create secundary soundbuffer (case.wav)\n)",
       {1, 8000, 3, 24, 2}},
      {"missing file", std::nullopt, R"(Failed to open case.wav\n\n)", {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Removed first, so the missing-file case finds no file left by the case before it.
    std::filesystem::remove(m_Dir / "case.wav");
    if (c.m_Bytes) {
      Put("case.wav", *c.m_Bytes);
    }
    tRun run = Info("case.wav");
    // Every refused sound exits 1. Only the 24-bit case, refused after reading, still shows its
    // format: 6 bytes at 3 a frame give 2 frames.
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_EQ(Compact(run.m_Out), SoundJson(c.m_Info, c.m_Message));
  }
  // The whole message, not only the part of it that the menu's error carries.
  tRun run = Info(kLongName);
  EXPECT_EQ(run.m_Exit, 1);
  // A 124-character name, kept whole in the message.
  EXPECT_EQ(Compact(run.m_Out), SoundJson({}, "Failed to open " + kLongName + R"(\n\n)"));
}

TEST_F(KdtoolMedia, TheUsersErrorLogIsLeftAlone) {
  Put("user/Errors.log", "the menu's last message\n");
  std::filesystem::create_directories(m_Dir / "scratch");
  // TMP and TEMP point at the directory holding an earlier Errors.log, and TMPDIR at an empty
  // scratch directory, so the checks below catch a run that writes to either.
  tScopedEnv tmp("TMP", (m_Dir / "user").c_str());
  tScopedEnv temp("TEMP", (m_Dir / "user").c_str());
  tScopedEnv tmpDir("TMPDIR", (m_Dir / "scratch").c_str());
  Put("bad.wav", Riff(PcmFmt(1, 8000, 8)));
  Put("good.wav", PcmWave(1, 8000, 8, "abcd"));
  tRun bad = Info("bad.wav");
  EXPECT_EQ(bad.m_Exit, 1);
  // Parsed with exceptions off, so bad output becomes a discarded value and fails is_object
  // instead of throwing.
  nlohmann::json badInfo = nlohmann::json::parse(bad.m_Out, nullptr, false);
  ASSERT_TRUE(badInfo.is_object()) << bad.m_Out;
  ASSERT_EQ(badInfo["messages"].size(), 1u) << bad.m_Out;
  // Only containment is checked, since the message can carry more text after it, such as the
  // trailing newlines the refused table shows.
  EXPECT_NE(badInfo["messages"][0].get<std::string>().find("No data chunck in bad.wav"),
            std::string::npos)
      << bad.m_Out;
  // A good, a refused and a missing file have all run before the log is checked, so none of the
  // three paths may change it.
  EXPECT_EQ(Info("good.wav").m_Exit, 0);
  EXPECT_EQ(Info("missing.wav").m_Exit, 1);
  EXPECT_EQ(ReadFile(m_Dir / "user/Errors.log"), "the menu's last message\n");
  // Nothing of the run is left behind.
  EXPECT_TRUE(std::filesystem::is_empty(m_Dir / "scratch"));
}

TEST_F(KdtoolMedia, KindFollowsTheContentThenTheName) {
  std::string wave = PcmWave(1, 8000, 8, "abcd");
  std::string video = GoodVideo(m_Dir);
  std::string garbage(300, '\xA5');
  struct tCase {
    const char* m_File;
    std::optional<std::string> m_Bytes;  // none: no such file
    const char* m_Kind;
    int m_Exit;
  } cases[] = {
      {"tune.bmp", wave, "sound", 0},
      {"clip.dat", video, "video", 0},
      {"picture.wav", tBitmapFile{}.Bytes(), "bitmap", 0},
      {"picture.avi", tBitmapFile{}.Bytes(), "bitmap", 0},
      {"noise.wav", garbage, "sound", 1},
      {"NOISE.AVI", garbage, "video", 1},
      {"empty.Wav", "", "sound", 1},
      {"other-riff.avi", Riff(PcmFmt(1, 8000, 8), "RMID"), "video", 1},
      {"missing.WAV", std::nullopt, "sound", 1},
      {"missing.avi", std::nullopt, "video", 1},
      {"noise.txt", garbage, "bitmap", 1},
      {"missing.bmp", std::nullopt, "bitmap", 1},
  };
  // The content decides when it is recognised: wave bytes in tune.bmp are a sound. Otherwise the
  // extension, in any letter case, picks sound or video, and any other name falls back to bitmap,
  // as noise.txt and missing.bmp show.
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_File);
    // No removal is needed, since every case has its own file name.
    if (c.m_Bytes) {
      Put(c.m_File, *c.m_Bytes);
    }
    tRun run = Info(c.m_File);
    EXPECT_EQ(run.m_Exit, c.m_Exit) << run.m_Err;
    // Only the kind at the head of the JSON is checked, not the rest.
    EXPECT_TRUE(Compact(run.m_Out).starts_with(std::string(R"({"kind":")") + c.m_Kind + "\""))
        << run.m_Out;
  }
}

TEST_F(KdtoolMedia, GoodVideosShowSizeLengthRateAndSoundTrack) {
  struct tCase {
    const char* m_Name;
    int m_RateNumerator;
    int m_RateDenominator;
    bool m_Sound;
    const char* m_Fps;
  } cases[] = {
      {"silent", 10, 1, false, "10"},
      {"with sound", 10, 1, true, "10"},
      {"NTSC rate", 30000, 1001, false, "29.97002997002997"},
      {"slow", 1, 2, true, "0.5"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tAviFixture fixture;
    fixture.m_Colours = kColours;
    fixture.m_RateNumerator = c.m_RateNumerator;
    fixture.m_RateDenominator = c.m_RateDenominator;
    if (c.m_Sound) {
      // 2000 samples give the video a sound track, which is expected to show as audio true.
      fixture.m_Samples.assign(2000, 1234);
    }
    ASSERT_TRUE(WriteAvi(m_Dir / "video.avi", fixture));
    tRun run = Info("video.avi");
    EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
    // Five frames come from the five colours, and fps is the rate numerator over the denominator:
    // 30000 / 1001 = 29.97002997002997 and 1 / 2 = 0.5.
    EXPECT_EQ(Compact(run.m_Out), VideoJson(32, 24, 5, c.m_Fps, c.m_Sound));
    EXPECT_EQ(run.m_Err, "");
  }
  // The disc's files are found in any letter case, as the menu finds them.
  tRun run = Info("VIDEO.AVI");
  // VIDEO.AVI finds the video.avi that the last case wrote, the slow one with sound, hence 0.5 and
  // true.
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(Compact(run.m_Out), VideoJson(32, 24, 5, "0.5", true));
}

TEST_F(KdtoolMedia, BrokenVideosSayWhyAndNeverCrash) {
  // The cases below are cut from these bytes.
  std::string good = GoodVideo(m_Dir);
  struct tCase {
    const char* m_Name;
    std::optional<std::string> m_Bytes;  // none: no such file
  } cases[] = {
      {"garbage", std::string(5000, '\xA5')},
      {"the first header bytes only", good.substr(0, 64)},
      {"the RIFF header and zeros", good.substr(0, 12) + std::string(200, '\0')},
      {"empty", ""},
      {"missing", std::nullopt},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Removed first, so the missing case finds nothing left by the case before it.
    std::filesystem::remove(m_Dir / "broken.avi");
    if (c.m_Bytes) {
      Put("broken.avi", *c.m_Bytes);
    }
    // The text of the menu's box is the decoder's own.
    tAviFile decoder;
    // The decoder must refuse each file and give a text, which kdtool must then print as its one
    // message, with an empty codec.
    ASSERT_FALSE(decoder.Open(m_Dir / "broken.avi"));
    ASSERT_NE(decoder.ErrorText(), "");
    tRun run = Info("broken.avi");
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_EQ(Compact(run.m_Out), FailedVideoJson(decoder.ErrorText()));
  }
}

// The codec is told, also of a video refused for it, whose message names it.
TEST_F(KdtoolMedia, VideosNameTheirCodec) {
  tAviFixture fixture;
  fixture.m_Codec = "cinepak";
  fixture.m_Colours = kColours;
  ASSERT_TRUE(WriteAvi(m_Dir / "cinepak.avi", fixture));
  tRun run = Info("cinepak.avi");
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(Compact(run.m_Out), VideoJson(32, 24, 5, "10", false, "cinepak"));
  // WithVideoTag returns the cinepak bytes with the video tag set to H264. Both the codec and the
  // message are expected to name it in lower case.
  Put("h264.avi", WithVideoTag(ReadFile(m_Dir / "cinepak.avi").value_or(""), "H264"));
  run = Info("h264.avi");
  EXPECT_EQ(run.m_Exit, 1);
  EXPECT_EQ(Compact(run.m_Out),
            FailedVideoJson("The video's compression h264 is not played here", "h264"));
}

}  // namespace
