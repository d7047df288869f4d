/*
 * Builds small AVI and WAVE files for tests and patches single header fields of a finished AVI.
 * WriteAvi turns a tAviFixture into tAviWriter options, draws each frame with Picture and hands
 * the frames to the writer in index order. The With helpers find the video or sound stream by
 * searching the bytes for its four-character id, then overwrite one field in place, so a test can
 * make a file whose headers disagree with its data. IsNearColour compares decoded pixels with the
 * fixture's colours within the lossy codec's tolerance.
 */
#include "tests/AviFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "render/tSurface.h"
#include "tools/demodisc/tAviWriter.h"
#include "tools/demodisc/tWaveWriter.h"

namespace {

// Takes the byte at the given bit shift: 16 for red, 8 for green, 0 for blue; for example 0x123456
// with shift 8 gives 0x34.
uint8_t Channel(uint32_t colour, int shift) {
  return (colour >> shift) & 0xFF;
}

// The top byte of the colour is dropped, so only red, green and blue reach the colour ref.
tColorRef AsColorRef(uint32_t colour) {
  return MakeColorRef(Channel(colour, 16), Channel(colour, 8), Channel(colour, 0));
}

// One frame of the fixture: its colour, the lower half in another when asked for.
tSurface Picture(const tAviFixture& fixture, uint32_t colour) {
  tSurface picture(fixture.m_Width, fixture.m_Height);
  picture.Fill(picture.Bounds(), AsColorRef(colour));
  // The second colour covers the picture from row m_Height / 2 down, which is row 12 for a height
  // of 24.
  if (fixture.m_LowerHalf) {
    picture.Fill({0, fixture.m_Height / 2, fixture.m_Width, fixture.m_Height},
                 AsColorRef(*fixture.m_LowerHalf));
  }
  return picture;
}

}  // namespace

bool WriteAvi(const std::string& path, const tAviFixture& fixture) {
  // A failure to create the directories is ignored here; Open below is what decides whether the
  // path can be written.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  tAviWriter::tOptions options;
  options.m_Width = fixture.m_Width;
  options.m_Height = fixture.m_Height;
  options.m_RateNumerator = fixture.m_RateNumerator;
  options.m_RateDenominator = fixture.m_RateDenominator;
  // Any codec string other than exactly "cinepak" selects Microsoft Video 1, including a misspelt
  // one.
  options.m_Codec =
      fixture.m_Codec == "cinepak" ? tAviWriter::tCodec::kCinepak : tAviWriter::tCodec::kMsVideo1;
  options.m_Samples = fixture.m_Samples;
  options.m_Channels = fixture.m_Channels;
  options.m_SampleRate = fixture.m_SampleRate;
  tAviWriter writer;
  if (!writer.Open(path, options)) {
    return false;
  }
  // Frames keep their index in m_Colours as their number, so leaving out frame 3 of 5 does not
  // renumber frame 4. The lookup compares the size_t index with the uint32_t entries.
  for (size_t i = 0; i < fixture.m_Colours.size(); ++i) {
    const std::vector<uint32_t>& leftOut = fixture.m_LeftOut;
    if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) {
      continue;
    }
    // A frame that fails returns at once, without Close being called.
    if (!writer.WriteFrame(static_cast<uint32_t>(i), Picture(fixture, fixture.m_Colours[i]))) {
      return false;
    }
  }
  // The result of Close decides success, so a file whose finishing step fails also gives false.
  return writer.Close();
}

// The empty string stands for the empty optional that tWaveWriter::Bytes returns on failure.
// Channels and rate are narrowed to 16 and 32 bits.
std::string WaveFileBytes(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  return tWaveWriter::Bytes(static_cast<uint16_t>(channels), static_cast<uint32_t>(sampleRate),
                            std::span<const int16_t>(samples))
      .value_or("");
}

bool IsNearColour(uint32_t actual, uint32_t expected) {
  // All four bytes are checked, including the top one, which is 0 in 0x00RRGGBB. For example,
  // 0x00848078 against 0x00808080 differs by 4, 0 and 8 and passes, while a difference of 13 in
  // any channel fails.
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>(Channel(actual, shift)) - Channel(expected, shift)) >
        kColourTolerance) {
      return false;
    }
  }
  return true;
}

namespace {

// Where the chunk of this four-character id after the video stream's header starts its data.
size_t VideoChunkData(const std::string& avi, const char* id) {
  // The search starts at the first "vids", so a chunk with the same id in an earlier stream is
  // skipped. npos carries through when either search fails, and +8 steps over the chunk's id and
  // its 32-bit size.
  size_t video = avi.find("vids");
  size_t chunk = video == std::string::npos ? video : avi.find(id, video);
  return chunk == std::string::npos ? chunk : chunk + 8;
}

// Writes value little-endian: 320 (0x140) becomes the bytes 40 01 00 00. The caller must leave 4
// bytes at at.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

std::string WithVideoTag(std::string avi, const char (&tag)[5]) {
  // The stream header's handler follows its type; the format's compression follows its size,
  // width, height, planes and bit count.
  size_t type = avi.find("vids");
  size_t format = VideoChunkData(avi, "strf");
  // When either the stream header or its format chunk is missing, the bytes come back unchanged.
  // Only the first 4 characters of tag are copied, never its terminating NUL.
  if (type != std::string::npos && format != std::string::npos) {
    avi.replace(type + 4, 4, tag, 4);
    avi.replace(format + 16, 4, tag, 4);
  }
  return avi;
}

std::string WithSoundTag(std::string avi, uint16_t tag) {
  size_t sound = avi.find("auds");
  // The sound format's data starts 8 bytes past its "strf" id. Its first field is the 16-bit
  // format tag, written low byte first.
  size_t format = sound == std::string::npos ? sound : avi.find("strf", sound);
  if (format != std::string::npos) {
    avi[format + 8] = static_cast<char>(tag & 0xFF);
    avi[format + 9] = static_cast<char>(tag >> 8);
  }
  return avi;
}

std::string WithPictureSize(std::string avi, int32_t width, int32_t height) {
  size_t format = VideoChunkData(avi, "strf");
  if (format != std::string::npos) {
    // Width and height follow the format's 4-byte size, at data offsets 4 and 8.
    Put32(avi, format + 4, static_cast<uint32_t>(width));
    Put32(avi, format + 8, static_cast<uint32_t>(height));
  }
  return avi;
}
