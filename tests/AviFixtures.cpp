#include "tests/AviFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/tAviWriter.h"
#include "platform/tSurface.h"
#include "platform/tWaveWriter.h"

namespace {

uint8_t Channel(uint32_t colour, int shift) {
  return (colour >> shift) & 0xFF;
}

tColorRef AsColorRef(uint32_t colour) {
  return MakeColorRef(Channel(colour, 16), Channel(colour, 8), Channel(colour, 0));
}

// One frame of the fixture: its colour, the lower half in another when asked for.
tSurface Picture(const tAviFixture& fixture, uint32_t colour) {
  tSurface picture(fixture.m_Width, fixture.m_Height);
  picture.Fill(picture.Bounds(), AsColorRef(colour));
  if (fixture.m_LowerHalf) {
    picture.Fill({0, fixture.m_Height / 2, fixture.m_Width, fixture.m_Height},
                 AsColorRef(*fixture.m_LowerHalf));
  }
  return picture;
}

}  // namespace

bool WriteAvi(const std::string& path, const tAviFixture& fixture) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  tAviWriter::tOptions options;
  options.m_Width = fixture.m_Width;
  options.m_Height = fixture.m_Height;
  options.m_RateNumerator = fixture.m_RateNumerator;
  options.m_RateDenominator = fixture.m_RateDenominator;
  options.m_Codec =
      fixture.m_Codec == "cinepak" ? tAviWriter::tCodec::kCinepak : tAviWriter::tCodec::kMsVideo1;
  options.m_Samples = fixture.m_Samples;
  options.m_Channels = fixture.m_Channels;
  options.m_SampleRate = fixture.m_SampleRate;
  tAviWriter writer;
  if (!writer.Open(path, options)) {
    return false;
  }
  for (size_t i = 0; i < fixture.m_Colours.size(); ++i) {
    const std::vector<uint32_t>& leftOut = fixture.m_LeftOut;
    if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) {
      continue;
    }
    if (!writer.WriteFrame(static_cast<uint32_t>(i), Picture(fixture, fixture.m_Colours[i]))) {
      return false;
    }
  }
  return writer.Close();
}

std::string WaveFileBytes(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  return tWaveWriter::Bytes(static_cast<uint16_t>(channels), static_cast<uint32_t>(sampleRate),
                            std::span<const int16_t>(samples))
      .value_or("");
}

bool IsNearColour(uint32_t actual, uint32_t expected) {
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>(Channel(actual, shift)) - Channel(expected, shift)) >
        kColourTolerance) {
      return false;
    }
  }
  return true;
}
