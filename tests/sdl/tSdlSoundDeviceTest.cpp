/*
 * Tests the SDL sound device's software mixer and its format conversion. SdlSoundMixTest makes
 * buffers already in the output format, 16-bit stereo at kOutputRate in 4-byte frames, and calls
 * Mix by hand, so each test controls exactly how many frames pass. Buffer positions are byte
 * offsets in the buffer's own format. Convert is checked across channel counts, sample sizes and
 * rates, and SdlDummyOutputTest opens the device on SDL's dummy driver to create, play and stop
 * buffers as with a real output.
 */
#include "platform/sdl/tSdlSoundDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

// The two channels have different, opposite-signed levels, so a swapped or lost channel shows.
constexpr int16_t kLeft = 1000;
constexpr int16_t kRight = -2000;

// Frames of 16-bit stereo at the output's rate, every one the same.
std::vector<uint8_t> Stereo16(size_t frames, int16_t left, int16_t right) {
  std::string bytes;
  for (size_t i = 0; i < frames; ++i) {
    bytes += Le16(static_cast<uint16_t>(left)) + Le16(static_cast<uint16_t>(right));
  }
  return {bytes.begin(), bytes.end()};
}

// Four bytes a frame, so 60 frames is a position of 240.
const tPcmFormat kOutputFormat = Pcm(2, tSdlSoundDevice::kOutputRate, 4, 16);

// A device tied to no output, mixed by hand a few frames at a time.
class SdlSoundMixTest : public testing::Test {
 protected:
  // The samples are handed over here; the returned buffer is the test's only handle on the sound.
  std::unique_ptr<tSoundBuffer> Make(size_t frames, int16_t left = kLeft, int16_t right = kRight) {
    std::vector<uint8_t> samples = Stereo16(frames, left, right);
    return m_Device.CreateBuffer(kOutputFormat, samples.data(), samples.size());
  }

  // Mixes frames and gives back the left and right samples of each.
  std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames * 2, 12345);
    m_Device.Mix(out.data(), frames);
    return out;
  }

  static std::vector<int16_t> Frames(size_t count, int16_t left, int16_t right) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; ++i) {
      samples.push_back(left);
      samples.push_back(right);
    }
    return samples;
  }

  static std::vector<int16_t> Join(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  tSdlSoundDevice m_Device;
};

// 100 frames: 10 silent frames before Play, then 60 played (position 240). The next 60 give the
// last 40 and then 20 of silence, after which the buffer stops and rewinds to 0.
TEST_F(SdlSoundMixTest, PlayedOnceSoundsToItsEndThenStandsAtItsStart) {
  auto buffer = Make(100);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(Mix(10), Frames(10, 0, 0));
  buffer->Play(false);
  EXPECT_EQ(Mix(60), Frames(60, kLeft, kRight));
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 60u * 4);
  EXPECT_EQ(Mix(60), Join(Frames(40, kLeft, kRight), Frames(20, 0, 0)));
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
}

// A buffer that reaches its end exactly on the last mixed frame is stopped without another Mix.
TEST_F(SdlSoundMixTest, EndingExactlyAtTheEndOfAMixStopsAtOnce) {
  auto buffer = Make(50);
  buffer->Play(false);
  EXPECT_EQ(Mix(50), Frames(50, kLeft, kRight));
  EXPECT_FALSE(buffer->IsPlaying());
}

// 250 frames of a 100-frame loop is two and a half laps, leaving it at frame 50, byte 200. Stop
// keeps that position, and silence mixed meanwhile does not move it.
TEST_F(SdlSoundMixTest, LoopedSoundGoesRoundAndStopStaysWhereItIs) {
  auto buffer = Make(100);
  buffer->Play(true);
  EXPECT_EQ(Mix(250), Frames(250, kLeft, kRight));
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 50u * 4);
  buffer->Stop();
  EXPECT_EQ(Mix(30), Frames(30, 0, 0));
  EXPECT_EQ(buffer->GetCurrentPosition(), 50u * 4);
  // Played once from there: the rest of the sound, not all of it.
  buffer->Play(false);
  EXPECT_EQ(Mix(60), Join(Frames(50, kLeft, kRight), Frames(10, 0, 0)));
}

// Playing again after a move must not start a second voice. Position 400 is the buffer's size, one
// past its last frame, and is refused.
TEST_F(SdlSoundMixTest, MovedWhilePlayingItStartsAgainWithoutASecondCopy) {
  auto buffer = Make(100);
  buffer->Play(false);
  Mix(80);
  EXPECT_TRUE(buffer->SetCurrentPosition(0));
  buffer->Play(false);
  // One copy at full level: a second one would double it.
  EXPECT_EQ(Mix(100), Frames(100, kLeft, kRight));
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_FALSE(buffer->SetCurrentPosition(100 * 4));
}

// Left channel: 30000 + 30000 - 1 clips to 32767. Right: -30000 + 1000 - 1 = -29001 while c lasts,
// then -29000 for the five frames after c ends.
TEST_F(SdlSoundMixTest, BuffersAddUpAndTheSumIsClipped) {
  auto a = Make(10, 30000, -30000);
  auto b = Make(10, 30000, 1000);
  auto c = Make(5, -1, -1);
  a->Play(false);
  b->Play(false);
  c->Play(false);
  EXPECT_EQ(Mix(10), Join(Frames(5, 32767, -29001), Frames(5, 32767, -29000)));
}

// Out of focus the mix is silent, but the loop keeps moving: 30 frames moves it to byte 120.
TEST_F(SdlSoundMixTest, WithoutTheFocusSoundsGoOnUnheard) {
  auto buffer = Make(100);
  buffer->Play(true);
  m_Device.SetFocus(false);
  EXPECT_EQ(Mix(30), Frames(30, 0, 0));
  EXPECT_EQ(buffer->GetCurrentPosition(), 30u * 4);
  EXPECT_TRUE(buffer->IsPlaying());
  m_Device.SetFocus(true);
  EXPECT_EQ(Mix(10), Frames(10, kLeft, kRight));
}

// Destroying the buffer removes it from the mix, even while it loops.
TEST_F(SdlSoundMixTest, ABufferGoneIsMixedNoMore) {
  auto buffer = Make(100);
  buffer->Play(true);
  buffer.reset();
  EXPECT_EQ(Mix(10), Frames(10, 0, 0));
}

// 16-bit mono, 2 bytes a frame. Byte 1000 is frame 500. At half the rate, 200 output frames are
// 100 buffer frames, so the position is about 600 frames = 1200 bytes, give or take 2 frames for
// rounding.
TEST_F(SdlSoundMixTest, PositionsMapToTheConvertedSamplesInProportion) {
  // 16-bit mono at half the output's rate: each frame of the buffer is two of the output's.
  std::vector<uint8_t> samples(2 * 1000, 0);
  auto buffer = m_Device.CreateBuffer(Pcm(1, tSdlSoundDevice::kOutputRate / 2, 2, 16),
                                      samples.data(), samples.size());
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(buffer->SetCurrentPosition(500 * 2));
  EXPECT_EQ(buffer->GetCurrentPosition(), 500u * 2);
  buffer->Play(false);
  Mix(200);
  EXPECT_NEAR(buffer->GetCurrentPosition(), 600.0 * 2, 2 * 2);
}

// Each row's acceptance must match whether CreateBuffer returns a buffer; the length passed is
// row.m_Bytes, one byte less than the vector holds.
TEST(SdlSoundDeviceTest, TakesWhatEveryDeviceTakes) {
  tSdlSoundDevice device;
  for (const tDeviceFormatCase& row : kDeviceFormatCases) {
    std::vector<uint8_t> samples(row.m_Bytes + 1, 0x80);
    EXPECT_EQ(device.CreateBuffer(row.m_Format, samples.data(), row.m_Bytes) != nullptr,
              row.m_Accepted)
        << row.m_Name;
  }
}

// Frames are sample bytes as stored. Left and right are the 16-bit values expected after
// conversion.
struct tConvertCase {
  const char* m_Name;
  tPcmFormat m_Format;
  std::string m_Frame;  // one sample frame, repeated
  int16_t m_Left;
  int16_t m_Right;
};

// Unsigned 8-bit is centred on 128, so 0xC0 is +64 and 0x40 is -64, each times 256, which gives
// ±16384. Signed 16-bit 0xC000 and 0xE000 read as -16384 and -8192. Mono is copied to both
// channels.
TEST(SdlSoundDeviceTest, ConvertsEachFormatToStereoAtTheOutputRate) {
  const tConvertCase kCases[] = {
      {"8-bit mono", Pcm(1, 44100, 1, 8), "\xC0", 16384, 16384},
      {"8-bit stereo", Pcm(2, 44100, 2, 8), std::string("\xC0\x40", 2), 16384, -16384},
      {"16-bit mono", Pcm(1, 44100, 2, 16), Le16(0xC000), -16384, -16384},
      {"16-bit stereo", Pcm(2, 44100, 4, 16), Le16(8192) + Le16(0xE000), 8192, -8192},
      {"16-bit stereo, half rate", Pcm(2, 22050, 4, 16), Le16(8192) + Le16(0xE000), 8192, -8192},
      {"8-bit mono, quarter rate", Pcm(1, 11025, 1, 8), "\x40", -16384, -16384},
      {"8-bit mono, odd rate", Pcm(1, 8000, 1, 8), "\xC0", 16384, 16384},
      {"lowest rate", Pcm(1, 100, 1, 8), "\xC0", 16384, 16384},
      {"highest rate", Pcm(2, 200000, 4, 16), Le16(8192) + Le16(0xE000), 8192, -8192},
  };
  constexpr size_t kFrames = 4000;
  constexpr int kTolerance = 300;
  for (const tConvertCase& row : kCases) {
    std::string bytes;
    for (size_t i = 0; i < kFrames; ++i) {
      bytes += row.m_Frame;
    }
    auto converted = tSdlSoundDevice::Convert(
        row.m_Format, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(converted.has_value()) << row.m_Name;
    // Output length scales with 44100 / rate: 4000 frames at 11025 give 16000 frames, within 1%.
    double expectedFrames = double(kFrames) * 44100 / row.m_Format.m_SamplesPerSec;
    EXPECT_NEAR(converted->size() / 2.0, expectedFrames, expectedFrames * 0.01) << row.m_Name;
    // The middle, away from the edges where a resampler eases in and out.
    size_t middle = converted->size() / 4 * 2;
    EXPECT_NEAR((*converted)[middle], row.m_Left, kTolerance) << row.m_Name;
    EXPECT_NEAR((*converted)[middle + 1], row.m_Right, kTolerance) << row.m_Name;
  }
}

TEST(SdlSoundDeviceTest, ConvertRefusesWhatNoDeviceTakes) {
  std::vector<uint8_t> samples(64);
  // 24-bit samples in 3-byte frames, and null data, both give no result.
  EXPECT_FALSE(tSdlSoundDevice::Convert(Pcm(1, 8000, 3, 24), samples.data(), 64));
  EXPECT_FALSE(tSdlSoundDevice::Convert(Pcm(1, 8000, 1, 8), nullptr, 64));
}

// SDL's dummy output: opened, played and stopped as a real one, heard by nobody.
class SdlDummyOutputTest : public testing::Test {
 protected:
  // Sets the driver variable for the lifetime of each test in this fixture.
  tScopedEnv m_Driver{"SDL_AUDIODRIVER", "dummy"};
};

// Open returning null fails the test. Every accepted format must play, stop, and keep a steady
// position once stopped.
TEST_F(SdlDummyOutputTest, OpensAndPlaysBuffersOfEachFormat) {
  std::unique_ptr<tSdlSoundDevice> device = tSdlSoundDevice::Open();
  ASSERT_NE(device, nullptr);
  for (const tDeviceFormatCase& row : kDeviceFormatCases) {
    if (!row.m_Accepted) {
      continue;
    }
    std::vector<uint8_t> samples(row.m_Bytes, 0x80);
    auto buffer = device->CreateBuffer(row.m_Format, samples.data(), samples.size());
    ASSERT_NE(buffer, nullptr) << row.m_Name;
    buffer->Play(true);
    EXPECT_TRUE(buffer->IsPlaying()) << row.m_Name;
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying()) << row.m_Name;
    uint32_t stopped = buffer->GetCurrentPosition();
    EXPECT_EQ(buffer->GetCurrentPosition(), stopped) << row.m_Name;
  }
  // A buffer may outlive its device.
  std::vector<uint8_t> samples = Stereo16(10, 1, 1);
  // Play and Stop on this buffer run after its device is destroyed.
  auto last = device->CreateBuffer(kOutputFormat, samples.data(), samples.size());
  device.reset();
  ASSERT_NE(last, nullptr);
  last->Play(false);
  last->Stop();
}

TEST_F(SdlDummyOutputTest, PlaysASoundToItsEndOnAnOutputOfItsOwn) {
  // 441 bytes of 8-bit mono at 44100 is 10 ms; 0x80 is the unsigned 8-bit midpoint. The 24-bit
  // format must fail where the 8-bit one succeeds.
  std::vector<uint8_t> samples(441, 0x80);  // 10 ms of 8-bit mono
  EXPECT_TRUE(tSdlSoundDevice::PlayToEnd(Pcm(1, 44100, 1, 8), samples.data(), samples.size()));
  EXPECT_FALSE(tSdlSoundDevice::PlayToEnd(Pcm(1, 44100, 3, 24), samples.data(), samples.size()));
}

}  // namespace
