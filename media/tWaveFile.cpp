#include "media/tWaveFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "platform/tFile.h"

namespace {

constexpr uint64_t kChunkHeaderSize = 8;
constexpr uint64_t kFormTypeSize = 4;
constexpr char kRiffId[] = "RIFF";
constexpr char kWaveForm[] = "WAVE";
constexpr char kFormatId[] = "fmt ";
constexpr char kDataId[] = "data";

// Fields of the format record, by byte offset.
constexpr size_t kTagField = 0;
constexpr size_t kChannelsField = 2;
constexpr size_t kRateField = 4;
constexpr size_t kByteRateField = 8;
constexpr size_t kBlockAlignField = 12;

constexpr uint16_t kBitsPerByte = 8;
// The silence of unsigned 8-bit samples; signed 16-bit ones are silent at zero.
constexpr uint8_t kSilence8Bit = 0x80;

// A stretch of the file: [m_Begin, m_End).
struct tSpan {
  uint64_t m_Begin = 0;
  uint64_t m_End = 0;
};

// A chunk found: where its body starts and the size its header claims.
struct tChunk {
  uint64_t m_Body = 0;
  uint32_t m_Size = 0;
};

uint16_t GetU16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

bool ReadAt(tFile& file, uint64_t offset, void* buffer, size_t count) {
  return file.Seek(offset) && file.Read(buffer, count) == count;
}

// The chunk whose header starts at offset, when the whole header lies before end.
std::optional<tChunk> ReadChunkHeader(tFile& file, uint64_t offset, uint64_t end, char (&id)[5]) {
  uint8_t header[kChunkHeaderSize];
  if (offset + kChunkHeaderSize > end || !ReadAt(file, offset, header, sizeof(header))) {
    return std::nullopt;
  }
  std::memcpy(id, header, 4);
  id[4] = '\0';
  return tChunk{offset + kChunkHeaderSize, GetU32(header + 4)};
}

// Where the chunk after this one starts: a chunk of odd size is followed by a pad byte.
uint64_t NextChunk(const tChunk& chunk) {
  return chunk.m_Body + chunk.m_Size + (chunk.m_Size & 1);
}

// The sub-chunks of the first RIFF chunk of form WAVE among the file's top-level chunks, cut to
// the file where the RIFF chunk claims more.
std::optional<tSpan> FindWave(tFile& file, uint64_t fileSize) {
  char id[5];
  uint64_t offset = 0;
  while (auto chunk = ReadChunkHeader(file, offset, fileSize, id)) {
    char form[kFormTypeSize + 1] = {};
    if (std::strcmp(id, kRiffId) == 0 && chunk->m_Size >= kFormTypeSize &&
        ReadAt(file, chunk->m_Body, form, kFormTypeSize) && std::strcmp(form, kWaveForm) == 0) {
      return tSpan{chunk->m_Body + kFormTypeSize,
                   std::min<uint64_t>(chunk->m_Body + chunk->m_Size, fileSize)};
    }
    offset = NextChunk(*chunk);
  }
  return std::nullopt;
}

// The first "fmt " and the first "data" chunk among the sub-chunks, in whatever order.
void FindChunks(tFile& file, const tSpan& wave, std::optional<tChunk>& format,
                std::optional<tChunk>& data) {
  char id[5];
  uint64_t offset = wave.m_Begin;
  while (!(format && data)) {
    auto chunk = ReadChunkHeader(file, offset, wave.m_End, id);
    if (!chunk) {
      return;
    }
    if (!format && std::strcmp(id, kFormatId) == 0) {
      format = chunk;
    } else if (!data && std::strcmp(id, kDataId) == 0) {
      data = chunk;
    }
    offset = NextChunk(*chunk);
  }
}

tWaveFile::tResult ReadFormat(tFile& file, const tSpan& wave, const tChunk& chunk,
                              tPcmFormat& format) {
  if (chunk.m_Size < tWaveFile::kMinFormatSize || chunk.m_Size > tWaveFile::kMaxFormatSize) {
    return tWaveFile::tResult::kBadFormatSize;
  }
  std::vector<uint8_t> record;
  try {
    record.resize(chunk.m_Size);
  } catch (const std::bad_alloc&) {
    return tWaveFile::tResult::kNoFormatMemory;
  }
  if (chunk.m_Body + chunk.m_Size > wave.m_End ||
      !ReadAt(file, chunk.m_Body, record.data(), record.size())) {
    return tWaveFile::tResult::kFormatReadShort;
  }
  if (GetU16(&record[kTagField]) != tWaveFile::kPcmTag) {
    return tWaveFile::tResult::kNotPcm;
  }
  format.m_Channels = GetU16(&record[kChannelsField]);
  format.m_BlockAlign = GetU16(&record[kBlockAlignField]);
  if (format.m_Channels == 0 || format.m_BlockAlign == 0) {
    return tWaveFile::tResult::kBadFormat;
  }
  format.m_SamplesPerSec = GetU32(&record[kRateField]);
  format.m_AvgBytesPerSec = GetU32(&record[kByteRateField]);
  // A stated bit count is not believed: a frame's bytes are shared out among its channels.
  format.m_BitsPerSample =
      static_cast<uint16_t>(format.m_BlockAlign * kBitsPerByte / format.m_Channels);
  return tWaveFile::tResult::kOk;
}

// The samples as long as the chunk claims, but never longer than the whole file, so a broken
// size can't ask for gigabytes; what the file lacks is filled with silence.
tWaveFile::tResult ReadSamples(tFile& file, const tSpan& wave, const tChunk& chunk,
                               uint64_t fileSize, const tPcmFormat& format,
                               std::vector<uint8_t>& samples) {
  uint64_t claimed = std::min<uint64_t>(chunk.m_Size, fileSize);
  uint8_t silence = format.m_BitsPerSample == kBitsPerByte ? kSilence8Bit : 0;
  try {
    samples.assign(claimed, silence);
  } catch (const std::bad_alloc&) {
    return tWaveFile::tResult::kNoDataMemory;
  }
  uint64_t present = wave.m_End > chunk.m_Body ? wave.m_End - chunk.m_Body : 0;
  size_t wanted = std::min(claimed, present);
  if (wanted > 0 && file.Seek(chunk.m_Body)) {
    // A short read leaves the silence in place.
    file.Read(samples.data(), wanted);
  }
  return tWaveFile::tResult::kOk;
}

}  // namespace

tWaveFile::tResult tWaveFile::Read(tFile& file) {
  m_Format = {};
  m_Samples.clear();
  uint64_t fileSize = file.Size();
  std::optional<tSpan> wave = FindWave(file, fileSize);
  if (!wave) {
    return tResult::kNoWave;
  }
  std::optional<tChunk> formatChunk;
  std::optional<tChunk> dataChunk;
  FindChunks(file, *wave, formatChunk, dataChunk);
  if (!formatChunk) {
    return tResult::kNoFormat;
  }
  tPcmFormat format;
  if (tResult result = ReadFormat(file, *wave, *formatChunk, format); result != tResult::kOk) {
    return result;
  }
  if (!dataChunk) {
    return tResult::kNoData;
  }
  if (dataChunk->m_Size == 0) {
    return tResult::kEmptyData;
  }
  std::vector<uint8_t> samples;
  if (tResult result = ReadSamples(file, *wave, *dataChunk, fileSize, format, samples);
      result != tResult::kOk) {
    return result;
  }
  m_Format = format;
  m_Samples = std::move(samples);
  return tResult::kOk;
}
