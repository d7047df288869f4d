/*
 * Tests tWaveFile::Read by building small RIFF files as byte strings with the WaveFixtures
 * helpers, wrapping them in an in-memory tFile, and checking the result code, the samples and the
 * format that are kept. Most tests are tables of cases run through one loop, and each case's name
 * is streamed into its failure messages. Together they fix which fault is reported first and that
 * chunks are found in any order. They also fix how bits per sample follow from block alignment and
 * channels, how short or overlong data is padded with silence or cut, and that a refused read
 * clears an earlier one.
 */
#include "media/tWaveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tFile.h"
#include "tests/WaveFixtures.h"

namespace {

using tResult = tWaveFile::tResult;

// Reads the bytes into wave. A null file fails the test but still yields kNoWave, so the caller's
// expectation has a value to compare.
tResult ReadBytes(const std::string& bytes, tWaveFile& wave) {
  std::unique_ptr<tFile> file = tFile::FromBytes(bytes);
  EXPECT_NE(file, nullptr);
  return file ? wave.Read(*file) : tResult::kNoWave;
}

// The text's characters as bytes, in the form that Samples() is compared with.
std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A PCM format chunk for mono, 11025 samples a second and 8 bits, and a data chunk of four sample
// bytes. Both are shared by the tables below.
const std::string kFmt8 = PcmFmt(1, 11025, 8);
const std::string kData = Chunk("data", "abcd");

struct tRefusalCase {
  const char* m_Name;
  std::string m_Bytes;
  tResult m_Expected;
};

// The row order follows the order of the checks. These are: a RIFF chunk of form WAVE, then a fmt
// chunk, a fmt size from 16 to 65535, a fmt body read whole, PCM, nonzero channels and block
// alignment, then a data chunk that is not empty. "compressed, and no data" expecting kNotPcm
// shows that the format is judged before data is missed. In the "RIFF end" row the RIFF claims 4 +
// 8 + 10 = 22 bytes, which leaves 10 of the fmt body's 16.
TEST(WaveFileTest, RefusesEachBrokenFileAtItsFirstFault) {
  const tRefusalCase kCases[] = {
      {"empty file", "", tResult::kNoWave},
      {"not RIFF at all", "MThd" + Le32(6) + "abcdef", tResult::kNoWave},
      {"RIFF of another form", Riff(kFmt8 + kData, "AVI "), tResult::kNoWave},
      {"RIFF too short to hold its form", ChunkClaiming("RIFF", 2, "WAVE" + kFmt8 + kData),
       tResult::kNoWave},
      {"no fmt chunk", Riff(kData), tResult::kNoFormat},
      {"fmt only after the RIFF chunk", Riff(kData) + kFmt8, tResult::kNoFormat},
      {"fmt of 15 bytes", Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 1, 8).substr(0, 15)) + kData),
       tResult::kBadFormatSize},
      {"fmt of 65536 bytes",
       Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 1, 8) + std::string(65536 - 16, '\0')) + kData),
       tResult::kBadFormatSize},
      {"fmt cut short by the file end",
       "RIFF" + Le32(100) + "WAVE" + "fmt " + Le32(16) + "0123456789", tResult::kFormatReadShort},
      {"fmt cut short by the RIFF end", ChunkClaiming("RIFF", 4 + 8 + 10, "WAVE" + kFmt8 + kData),
       tResult::kFormatReadShort},
      {"compressed", Riff(Chunk("fmt ", FmtBody(2, 1, 11025, 1, 8)) + kData), tResult::kNotPcm},
      {"compressed, and no data", Riff(Chunk("fmt ", FmtBody(2, 1, 11025, 1, 8))),
       tResult::kNotPcm},
      {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 11025, 1, 8)) + kData), tResult::kBadFormat},
      {"block alignment 0", Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 0, 8)) + kData),
       tResult::kBadFormat},
      {"no data chunk", Riff(kFmt8 + Chunk("LIST", "info")), tResult::kNoData},
      {"data only after the RIFF chunk", Riff(kFmt8) + kData, tResult::kNoData},
      {"empty data chunk", Riff(kFmt8 + Chunk("data", "")), tResult::kEmptyData},
  };
  for (const tRefusalCase& row : kCases) {
    tWaveFile wave;
    EXPECT_EQ(ReadBytes(row.m_Bytes, wave), row.m_Expected) << row.m_Name;
    // However far a refused read got, it must leave no samples behind.
    EXPECT_TRUE(wave.Samples().empty()) << row.m_Name;
  }
}

struct tLayoutCase {
  const char* m_Name;
  std::string m_Bytes;
  std::string m_Samples;
};

// Every row must read as kOk with the same mono 11025 Hz 8-bit format. A 65535-byte fmt is
// accepted while 65536 is refused above. A WAVE RIFF is found after a leading chunk and a RIFF of
// another form. Only the first data chunk is kept.
TEST(WaveFileTest, FindsFormatAndDataWhereverTheyStand) {
  const std::string kOdd = Chunk("junk", "xyz");  // three bytes and a pad byte
  const tLayoutCase kCases[] = {
      {"format then data", Riff(kFmt8 + kData), "abcd"},
      {"data before format", Riff(kData + kFmt8), "abcd"},
      {"unknown chunks around them", Riff(Chunk("LIST", "info") + kFmt8 + kOdd + kData + kOdd),
       "abcd"},
      {"odd chunks padded to even", Riff(kOdd + kFmt8 + kOdd + Chunk("data", "abc") + kOdd), "abc"},
      {"odd data chunk last, without its pad", TruncatedRiff(kFmt8 + "data" + Le32(3) + "abc", 1),
       "abc"},
      {"format record of odd size", Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 1, 8) + "e") + kData),
       "abcd"},
      {"format record with extra bytes",
       Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 1, 8) + Le16(0)) + kData), "abcd"},
      {"other chunks before the RIFF chunk",
       Chunk("JUNK", "abc") + Riff(kFmt8, "AVI ") + Riff(kFmt8 + kData), "abcd"},
      {"format record of 65535 bytes",
       Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 1, 8) + std::string(65535 - 16, '\0')) + kData),
       "abcd"},
      {"first of two data chunks", Riff(kFmt8 + kData + Chunk("data", "zz")), "abcd"},
  };
  for (const tLayoutCase& row : kCases) {
    tWaveFile wave;
    // ASSERT stops the row before the format of a failed read is checked.
    ASSERT_EQ(ReadBytes(row.m_Bytes, wave), tResult::kOk) << row.m_Name;
    EXPECT_EQ(wave.Samples(), Bytes(row.m_Samples)) << row.m_Name;
    EXPECT_EQ(wave.Format().m_Channels, 1) << row.m_Name;
    EXPECT_EQ(wave.Format().m_SamplesPerSec, 11025u) << row.m_Name;
    EXPECT_EQ(wave.Format().m_BlockAlign, 1) << row.m_Name;
    EXPECT_EQ(wave.Format().m_BitsPerSample, 8) << row.m_Name;
  }
}

struct tBitsCase {
  uint16_t m_Channels;
  uint16_t m_BlockAlign;
  uint16_t m_StatedBits;
  uint16_t m_Bits;
};

// Bits per sample come out as block alignment times 8 over channels, whatever the file states. For
// example, {2, 4, 8} gives 4 * 8 / 2 = 16. Average bytes a second are the rate times the block
// alignment, e.g. 22050 * 4 = 88200.
TEST(WaveFileTest, BitsPerSampleFollowFromBlockAlignmentAndChannels) {
  const tBitsCase kCases[] = {
      {2, 4, 8, 16},  // stereo 16-bit that states 8 bits
      {1, 2, 8, 16}, {2, 2, 16, 8}, {1, 1, 0, 8}, {1, 3, 16, 24},  // a device refuses it later
  };
  for (const tBitsCase& row : kCases) {
    tWaveFile wave;
    std::string fmt =
        Chunk("fmt ", FmtBody(1, row.m_Channels, 22050, row.m_BlockAlign, row.m_StatedBits));
    // Twelve data bytes are a whole number of blocks for every alignment in the table (1, 2, 3 and
    // 4).
    ASSERT_EQ(ReadBytes(Riff(fmt + Chunk("data", "abcdefghijkl")), wave), tResult::kOk);
    EXPECT_EQ(wave.Format().m_BitsPerSample, row.m_Bits) << row.m_BlockAlign;
    EXPECT_EQ(wave.Format().m_AvgBytesPerSec, 22050u * row.m_BlockAlign);
  }
}

// The data chunk claims 8 bytes but only "abc" is in the file. The other 5 become silence: 0x80
// for 8-bit samples, which are unsigned around 128, and 0 for 16-bit signed samples.
TEST(WaveFileTest, ShortDataIsFilledWithSilenceToItsClaimedSize) {
  tWaveFile wave8;
  std::string file8 = TruncatedRiff(PcmFmt(1, 8000, 8) + "data" + Le32(8) + "abc", 5);
  ASSERT_EQ(ReadBytes(file8, wave8), tResult::kOk);
  EXPECT_EQ(wave8.Samples(), Bytes("abc\x80\x80\x80\x80\x80"));

  tWaveFile wave16;
  std::string file16 = TruncatedRiff(PcmFmt(2, 8000, 16) + "data" + Le32(8) + "abc", 5);
  ASSERT_EQ(ReadBytes(file16, wave16), tResult::kOk);
  // The length is given so that the embedded zero bytes count.
  EXPECT_EQ(wave16.Samples(), Bytes(std::string("abc\0\0\0\0\0", 8)));
}

// Both sizes are far beyond the file. The samples are cut to exactly the file's byte count, with
// "abcd" followed by silence.
TEST(WaveFileTest, DataClaimingMoreThanTheFileIsCutToTheFileSize) {
  // As a writer leaves a file whose length it did not know.
  std::string file = ChunkClaiming(
      "RIFF", 0xFFFFFFFF, "WAVE" + PcmFmt(1, 8000, 8) + "data" + Le32(0xFFFFFFF0) + "abcd");
  tWaveFile wave;
  ASSERT_EQ(ReadBytes(file, wave), tResult::kOk);
  ASSERT_EQ(wave.Samples().size(), file.size());
  EXPECT_EQ(std::string(wave.Samples().begin(), wave.Samples().begin() + 5), "abcd\x80");
}

// The data chunk claims 6 bytes, but the RIFF size ends after "ab". The "next" chunk's bytes are
// not taken, so four silent bytes follow.
TEST(WaveFileTest, DataIsNotReadPastTheRiffChunk) {
  // The RIFF chunk ends two bytes into the data; what follows belongs to the next chunk.
  std::string inside = "WAVE" + kFmt8 + "data" + Le32(6) + "ab";
  std::string file =
      ChunkClaiming("RIFF", static_cast<uint32_t>(inside.size()), inside) + Chunk("next", "cdef");
  tWaveFile wave;
  ASSERT_EQ(ReadBytes(file, wave), tResult::kOk);
  EXPECT_EQ(wave.Samples(), Bytes("ab\x80\x80\x80\x80"));
}

// The second file has no data chunk. Its refusal must clear the first read's samples and also its
// format, so the block alignment is back to 0.
TEST(WaveFileTest, ARefusedReadLeavesNothingOfAnEarlierOne) {
  tWaveFile wave;
  ASSERT_EQ(ReadBytes(Riff(kFmt8 + kData), wave), tResult::kOk);
  EXPECT_EQ(ReadBytes(Riff(kFmt8), wave), tResult::kNoData);
  EXPECT_TRUE(wave.Samples().empty());
  EXPECT_EQ(wave.Format().m_BlockAlign, 0);
}

}  // namespace
