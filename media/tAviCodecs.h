#pragma once

#include <cstdint>
#include <string>

// The compressions a disc's AVI files may use: what players of AVI files had on the machines
// such discs were made for. Pictures: Cinepak, Microsoft Video 1, Microsoft RLE, Indeo 2 to 5,
// TrueMotion, Motion JPEG, MPEG-4 part 2 (as DivX and Xvid wrote it), uncompressed RGB and
// palette frames. Sound: PCM, Microsoft and IMA ADPCM, GSM and MP3. Nothing else reaches a
// decoder. Codecs are the decoding library's codec ids.
class tAviCodecs {
 public:
  // The most pixels a picture may have; its sides are limited apart from that.
  static constexpr int64_t kMostPixels = 1024 * 768;

  static bool IsPictureAllowed(int codecId);
  static bool IsSoundAllowed(int codecId);
  // The codec's short name; for one the library does not know, the stream's four-character code.
  static std::string Name(int codecId, uint32_t codecTag);
  // The names of every decoder of an allowed codec, separated by commas: the list the decoding
  // library may open decoders from while it looks into a file.
  static const std::string& DecoderNames();
  // The text of the "avi error" box for a picture compression that is not played.
  static std::string RefusalText(int codecId, uint32_t codecTag);
};
