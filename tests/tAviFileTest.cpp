#include "media/tAviFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/AviFixtures.h"
#include "tests/TestSupport.h"

namespace {

const std::vector<uint32_t> kColours = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020, 0x20E0E0};

// The colour in the middle of the upper half, where every frame shows its own colour.
uint32_t UpperColour(const tSurface& frame) {
  return frame
      .Pixels()[static_cast<size_t>(frame.Height() / 4) * frame.Width() + frame.Width() / 2];
}
uint32_t LowerColour(const tSurface& frame) {
  return frame
      .Pixels()[static_cast<size_t>(frame.Height() * 3 / 4) * frame.Width() + frame.Width() / 2];
}

class AviFileTest : public testing::Test {
 protected:
  std::string Write(const tAviFixture& fixture, const std::string& name = "video.avi") {
    std::string path = m_Dir / name;
    EXPECT_TRUE(WriteAvi(path, fixture));
    return path;
  }

  tTempDir m_Dir;
};

struct tCodecCase {
  const char* m_Codec;
  int32_t m_Width;
  int32_t m_Height;
};

TEST_F(AviFileTest, DecodesEveryFrameInOrderWithItsColours) {
  const tCodecCase kCases[] = {{"msvideo1", 32, 24}, {"cinepak", 64, 48}, {"msvideo1", 8, 4}};
  for (const tCodecCase& test : kCases) {
    SCOPED_TRACE(std::string(test.m_Codec) + " " + std::to_string(test.m_Width));
    tAviFixture fixture;
    fixture.m_Codec = test.m_Codec;
    fixture.m_Width = test.m_Width;
    fixture.m_Height = test.m_Height;
    fixture.m_Colours = kColours;
    fixture.m_LowerHalf = 0x808080;
    tAviFile avi;
    ASSERT_TRUE(avi.Open(Write(fixture))) << avi.ErrorText();
    EXPECT_TRUE(avi.IsOpen());
    EXPECT_EQ(avi.ErrorText(), "");
    EXPECT_EQ(avi.Width(), test.m_Width);
    EXPECT_EQ(avi.Height(), test.m_Height);
    EXPECT_EQ(avi.FrameCount(), kColours.size());
    EXPECT_FALSE(avi.HasSound());

    tSurface frame;
    for (uint32_t i = 0; i < kColours.size(); ++i) {
      ASSERT_TRUE(avi.ReadFrame(i, frame)) << "frame " << i;
      ASSERT_EQ(frame.Width(), test.m_Width);
      ASSERT_EQ(frame.Height(), test.m_Height);
      // The top of the picture is the top of the surface, and no alpha byte is left behind.
      EXPECT_PRED2(IsNearColour, UpperColour(frame), kColours[i]) << "frame " << i;
      EXPECT_PRED2(IsNearColour, LowerColour(frame), 0x808080u) << "frame " << i;
    }
    EXPECT_FALSE(avi.ReadFrame(static_cast<uint32_t>(kColours.size()), frame));
  }
}

TEST_F(AviFileTest, SkipsAheadAndStartsAgainForAnEarlierFrame) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  tAviFile avi;
  ASSERT_TRUE(avi.Open(Write(fixture))) << avi.ErrorText();
  tSurface frame;
  // Asked in this order: skipping, staying, going back, replaying from the start, the end.
  for (uint32_t index : {3u, 3u, 1u, 2u, 0u, 4u, 0u}) {
    ASSERT_TRUE(avi.ReadFrame(index, frame)) << "frame " << index;
    EXPECT_PRED2(IsNearColour, UpperColour(frame), kColours[index]) << "frame " << index;
  }
  // Past the end, then back at the start again.
  EXPECT_FALSE(avi.ReadFrame(7, frame));
  ASSERT_TRUE(avi.ReadFrame(0, frame));
  EXPECT_PRED2(IsNearColour, UpperColour(frame), kColours[0]);
}

TEST_F(AviFileTest, AFrameLeftOutShowsTheOneBeforeIt) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  fixture.m_LeftOut = {1, 2};
  tAviFile avi;
  ASSERT_TRUE(avi.Open(Write(fixture))) << avi.ErrorText();
  EXPECT_EQ(avi.FrameCount(), kColours.size());
  const uint32_t kShown[] = {kColours[0], kColours[0], kColours[0], kColours[3], kColours[4]};
  tSurface frame;
  for (uint32_t i = 0; i < kColours.size(); ++i) {
    ASSERT_TRUE(avi.ReadFrame(i, frame)) << "frame " << i;
    EXPECT_PRED2(IsNearColour, UpperColour(frame), kShown[i]) << "frame " << i;
  }
  EXPECT_FALSE(avi.ReadFrame(static_cast<uint32_t>(kColours.size()), frame));
}

struct tRateCase {
  int m_Numerator;
  int m_Denominator;
  double m_FramesPerSecond;
};

TEST_F(AviFileTest, ReportsTheFrameRateAsTheFileStatesIt) {
  const tRateCase kCases[] = {
      {10, 1, 10.0}, {15, 1, 15.0}, {25, 1, 25.0}, {30000, 1001, 29.97002997}, {1, 2, 0.5}};
  for (const tRateCase& test : kCases) {
    SCOPED_TRACE(std::to_string(test.m_Numerator) + "/" + std::to_string(test.m_Denominator));
    tAviFixture fixture;
    fixture.m_RateNumerator = test.m_Numerator;
    fixture.m_RateDenominator = test.m_Denominator;
    fixture.m_Colours = {0x102030, 0x405060, 0x708090};
    tAviFile avi;
    ASSERT_TRUE(avi.Open(Write(fixture))) << avi.ErrorText();
    EXPECT_EQ(avi.RateNumerator(), static_cast<uint32_t>(test.m_Numerator));
    EXPECT_EQ(avi.RateDenominator(), static_cast<uint32_t>(test.m_Denominator));
    EXPECT_NEAR(avi.FrameRate(), test.m_FramesPerSecond, 1e-6);
    EXPECT_EQ(avi.FrameCount(), 3u);
  }
}

struct tSoundCase {
  int m_Channels;
  int m_Rate;
};

TEST_F(AviFileTest, DecodesTheEmbeddedSoundTrackWhole) {
  const tSoundCase kCases[] = {{1, 11025}, {2, 22050}};
  for (const tSoundCase& test : kCases) {
    SCOPED_TRACE(std::to_string(test.m_Channels) + " channels");
    tAviFixture fixture;
    fixture.m_Colours = kColours;
    fixture.m_Channels = test.m_Channels;
    fixture.m_SampleRate = test.m_Rate;
    // Half a second of a ramp that differs on every sample and in every channel.
    for (int i = 0; i < test.m_Rate / 2 * test.m_Channels; ++i) {
      fixture.m_Samples.push_back(static_cast<int16_t>(i * 37 - 20000));
    }
    tAviFile avi;
    ASSERT_TRUE(avi.Open(Write(fixture))) << avi.ErrorText();
    ASSERT_TRUE(avi.HasSound());
    const tPcmFormat& format = avi.SoundFormat();
    EXPECT_EQ(format.m_Channels, test.m_Channels);
    EXPECT_EQ(format.m_SamplesPerSec, static_cast<uint32_t>(test.m_Rate));
    EXPECT_EQ(format.m_BitsPerSample, 16);
    EXPECT_EQ(format.m_BlockAlign, 2 * test.m_Channels);
    EXPECT_EQ(format.m_AvgBytesPerSec, static_cast<uint32_t>(test.m_Rate * 2 * test.m_Channels));
    const std::vector<uint8_t>& bytes = avi.SoundSamples();
    ASSERT_EQ(bytes.size(), fixture.m_Samples.size() * 2);
    std::vector<int16_t> decoded(fixture.m_Samples.size());
    std::memcpy(decoded.data(), bytes.data(), bytes.size());
    EXPECT_EQ(decoded, fixture.m_Samples);
    // The sound's own pass leaves the picture where it was: at the first frame.
    tSurface frame;
    ASSERT_TRUE(avi.ReadFrame(0, frame));
    EXPECT_PRED2(IsNearColour, UpperColour(frame), kColours[0]);
  }
}

struct tBrokenCase {
  const char* m_Name;
  std::string m_Bytes;
};

TEST_F(AviFileTest, BrokenFilesFailToOpenWithAText) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  std::string good = *ReadFile(Write(fixture, "good.avi"));
  const tBrokenCase kCases[] = {
      {"empty", ""},
      {"garbage", std::string(5000, '\xA5')},
      {"a wave file", WaveFileBytes(std::vector<int16_t>(400, 99), 1, 11025)},
      {"the first header bytes only", good.substr(0, 64)},
      {"an AVI without its list of streams", good.substr(0, 12) + std::string(200, '\0')},
      {"a text file", "This is not a video.\r\n"},
  };
  for (const tBrokenCase& test : kCases) {
    SCOPED_TRACE(test.m_Name);
    std::string path = m_Dir / "broken.avi";
    WriteFile(path, test.m_Bytes);
    tAviFile avi;
    EXPECT_FALSE(avi.Open(path));
    EXPECT_NE(avi.ErrorText(), "");
    EXPECT_FALSE(avi.IsOpen());
    tSurface frame;
    EXPECT_FALSE(avi.ReadFrame(0, frame));
  }
  tAviFile avi;
  EXPECT_FALSE(avi.Open(m_Dir / "missing.avi"));
  EXPECT_EQ(avi.ErrorText(), "No such file or directory");
}

struct tTagCase {
  const char* m_Tag;
  // The codec's name in the refusal; empty: the video is played.
  const char* m_Name;
};

// Only the compressions of the disc's machines reach a decoder; any other is refused by name,
// before a decoder sees a byte of it.
TEST_F(AviFileTest, OnlyTheCodecsOfTheDiscsMachinesArePlayed) {
  tAviFixture fixture;
  fixture.m_Codec = "cinepak";
  fixture.m_Colours = kColours;
  std::string cinepak = *ReadFile(Write(fixture, "cinepak.avi"));
  const tTagCase kCases[] = {
      {"cvid", ""},    {"H264", "h264"}, {"HEVC", "hevc"},    {"VP90", "vp9"},
      {"AV01", "av1"}, {"FFV1", "ffv1"}, {"HFYU", "huffyuv"}, {"ZZZZ", "ZZZZ"},
  };
  for (const tTagCase& test : kCases) {
    SCOPED_TRACE(test.m_Tag);
    std::string path = m_Dir / "tagged.avi";
    char tag[5] = {};
    std::memcpy(tag, test.m_Tag, 4);
    WriteFile(path, WithVideoTag(cinepak, tag));
    tAviFile avi;
    bool opened = avi.Open(path);
    if (test.m_Name[0] == '\0') {
      EXPECT_TRUE(opened) << avi.ErrorText();
      EXPECT_EQ(avi.CodecName(), "cinepak");
      continue;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(avi.CodecName(), test.m_Name);
    EXPECT_EQ(avi.ErrorText(),
              "The video's compression " + std::string(test.m_Name) + " is not played here");
  }
}

// A sound track in a codec not played here leaves the video playing without it.
TEST_F(AviFileTest, ASoundTrackInAnotherCodecIsLeftOut) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  fixture.m_Samples.assign(2000, 1234);
  std::string withSound = *ReadFile(Write(fixture, "sound.avi"));
  const std::pair<uint16_t, bool> kCases[] = {{0x0001, true}, {0x00FF, false}, {0x2000, false}};
  for (const auto& [tag, heard] : kCases) {
    SCOPED_TRACE(tag);
    std::string path = m_Dir / "tagged.avi";
    WriteFile(path, WithSoundTag(withSound, tag));
    tAviFile avi;
    ASSERT_TRUE(avi.Open(path)) << avi.ErrorText();
    EXPECT_EQ(avi.HasSound(), heard);
  }
}

// A picture larger than the most pixels a disc's video has is refused; its sides may be long.
TEST_F(AviFileTest, APictureOfTooManyPixelsIsRefused) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  std::string good = *ReadFile(Write(fixture, "good.avi"));
  std::string path = m_Dir / "large.avi";
  WriteFile(path, WithPictureSize(good, 1200, 1000));
  tAviFile avi;
  EXPECT_FALSE(avi.Open(path));
  EXPECT_EQ(avi.ErrorText(), "bad picture size");
}

// A FIFO or a device in a video's place is no video: it is refused at once, never waited on.
TEST_F(AviFileTest, WhatIsNoRegularFileIsRefused) {
  std::string fifo = m_Dir / "fifo.avi";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), m_Dir.Path()}) {
    tAviFile avi;
    EXPECT_FALSE(avi.Open(path)) << path;
    EXPECT_EQ(avi.ErrorText(), "Not a regular file") << path;
  }
}

TEST_F(AviFileTest, AFailedOpenLeavesNothingOfTheVideoBefore) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  tAviFile avi;
  ASSERT_TRUE(avi.Open(Write(fixture)));
  EXPECT_FALSE(avi.Open(m_Dir / "missing.avi"));
  EXPECT_EQ(avi.FrameCount(), 0u);
  tSurface frame;
  EXPECT_FALSE(avi.ReadFrame(0, frame));
  // And a good open after a failed one clears the text.
  ASSERT_TRUE(avi.Open(m_Dir / "video.avi"));
  EXPECT_EQ(avi.ErrorText(), "");
}

// Whether the colour is that of frame index or of one before it: a frame whose data is cut
// short keeps the picture before it (black before the first) where its data is missing.
bool IsColourUpTo(uint32_t colour, uint32_t index) {
  if (colour == 0) {
    return true;
  }
  for (uint32_t i = 0; i <= index && i < kColours.size(); ++i) {
    if (IsNearColour(colour, kColours[i])) {
      return true;
    }
  }
  return false;
}

// Every cut of a file, and damage anywhere in it, fails the open or gives a shorter video;
// nothing brings the program down.
TEST_F(AviFileTest, CutOrDamagedFilesEndEarlyWithoutHarm) {
  tAviFixture fixture;
  fixture.m_Colours = kColours;
  fixture.m_Samples.assign(3000, 1234);
  std::string good = *ReadFile(Write(fixture, "good.avi"));
  std::string path = m_Dir / "cut.avi";
  uint32_t mostShown = 0;
  for (size_t cut = 0; cut < good.size(); cut += 89) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFile(path, good.substr(0, cut));
    tAviFile avi;
    if (!avi.Open(path)) {
      EXPECT_NE(avi.ErrorText(), "");
      continue;
    }
    tSurface frame;
    uint32_t shown = 0;
    while (shown < kColours.size() + 1 && avi.ReadFrame(shown, frame)) {
      EXPECT_PRED2(IsColourUpTo, UpperColour(frame), shown);
      ++shown;
    }
    // Half the file can't hold all the frames.
    EXPECT_LE(shown, cut < good.size() / 2 ? kColours.size() - 1 : kColours.size());
    mostShown = std::max(mostShown, shown);
  }
  // Cuts that lose only the end still show the frames before it.
  EXPECT_GT(mostShown, 1u);

  for (size_t at = 0; at < good.size(); at += 83) {
    SCOPED_TRACE("damage at " + std::to_string(at));
    std::string damaged = good;
    for (size_t i = at; i < std::min(at + 8, damaged.size()); ++i) {
      damaged[i] = static_cast<char>(damaged[i] ^ 0xFF);
    }
    WriteFile(path, damaged);
    tAviFile avi;
    if (avi.Open(path)) {
      tSurface frame;
      for (uint32_t i = 0; i < kColours.size() + 2; ++i) {
        avi.ReadFrame(i, frame);
      }
      avi.ReadFrame(0, frame);
    } else {
      EXPECT_NE(avi.ErrorText(), "");
    }
  }
}

}  // namespace
