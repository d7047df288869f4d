/*
 * Decides which picture and sound codecs may be decoded by looking them up in two fixed lists of
 * the decoding library's codec ids. It also turns a codec id or stream tag into a name for
 * messages. The allowed lists feed a comma-separated list of decoder names, built on the first
 * call and kept for the run.
 */
#include "media/tAviCodecs.h"

#include <algorithm>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/avutil.h>
}

namespace {

constexpr AVCodecID kPictureCodecs[] = {
    AV_CODEC_ID_CINEPAK,     AV_CODEC_ID_MSVIDEO1, AV_CODEC_ID_MSRLE,  AV_CODEC_ID_INDEO2,
    AV_CODEC_ID_INDEO3,      AV_CODEC_ID_INDEO4,   AV_CODEC_ID_INDEO5, AV_CODEC_ID_TRUEMOTION1,
    AV_CODEC_ID_TRUEMOTION2, AV_CODEC_ID_MJPEG,    AV_CODEC_ID_MPEG4,  AV_CODEC_ID_RAWVIDEO,
};

constexpr AVCodecID kSoundCodecs[] = {
    AV_CODEC_ID_PCM_U8,        AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S32LE,
    AV_CODEC_ID_PCM_F32LE,     AV_CODEC_ID_PCM_ALAW,  AV_CODEC_ID_PCM_MULAW, AV_CODEC_ID_ADPCM_MS,
    AV_CODEC_ID_ADPCM_IMA_WAV, AV_CODEC_ID_GSM_MS,    AV_CODEC_ID_GSM,       AV_CODEC_ID_MP3,
};

template <size_t N>
bool Contains(const AVCodecID (&codecs)[N], int codecId) {
  // The int id is cast to the enum before comparing, so any id outside the list gives false.
  return std::find(std::begin(codecs), std::end(codecs), static_cast<AVCodecID>(codecId)) !=
         std::end(codecs);
}

// A four-character code as text; bytes that are no printable ASCII are shown as "?".
std::string FourCharacters(uint32_t tag) {
  std::string text;
  // Bytes are taken from the lowest to the highest, so the tag's low byte becomes the first
  // character.
  for (int shift = 0; shift < 32; shift += 8) {
    char c = static_cast<char>((tag >> shift) & 0xFF);
    text += c >= ' ' && c <= '~' ? c : '?';
  }
  return text;
}

}  // namespace

bool tAviCodecs::IsPictureAllowed(int codecId) {
  return Contains(kPictureCodecs, codecId);
}

bool tAviCodecs::IsSoundAllowed(int codecId) {
  return Contains(kSoundCodecs, codecId);
}

std::string tAviCodecs::Name(int codecId, uint32_t codecTag) {
  if (codecId != AV_CODEC_ID_NONE) {
    if (const AVCodecDescriptor* descriptor =
            avcodec_descriptor_get(static_cast<AVCodecID>(codecId))) {
      return descriptor->name;
    }
  }
  // Without a known descriptor, a zero tag gives "unknown" and any other tag gives its four
  // characters.
  return codecTag != 0 ? FourCharacters(codecTag) : "unknown";
}

const std::string& tAviCodecs::DecoderNames() {
  // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe.
  static const std::string s_Names = [] {
    std::string names;
    void* state = nullptr;
    // Every codec built into the library is visited, so an allowed id with several decoders adds
    // each of their names.
    while (const AVCodec* codec = av_codec_iterate(&state)) {
      if (av_codec_is_decoder(codec) &&
          (IsPictureAllowed(codec->id) || IsSoundAllowed(codec->id))) {
        names += (names.empty() ? "" : ",") + std::string(codec->name);
      }
    }
    return names;
  }();
  return s_Names;
}

std::string tAviCodecs::RefusalText(int codecId, uint32_t codecTag) {
  return "The video's compression " + Name(codecId, codecTag) + " is not played here";
}
