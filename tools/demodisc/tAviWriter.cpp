/*
 * Writes an AVI file with FFmpeg's libavformat and libavcodec. Open checks the options, sets up a
 * video encoder (Microsoft Video 1 on RGB555 or Cinepak on RGB24) and, when samples are given, a
 * 16-bit PCM track. It then opens the host file, writes the header and encodes the whole sound
 * track. WriteFrame converts each tSurface into an encoder frame padded to whole 4-pixel blocks
 * and sends it with its index as timestamp, and indexes may not go back. Close drains the video
 * encoder, writes the trailer and closes the file. Fail records the text and marks an open muxer
 * broken, after which frames are refused and Close deletes the partial file.
 */
#include "tools/demodisc/tAviWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/tSoundDevice.h"
#include "render/tSurface.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace {

// Both codings work in blocks of this many pixels a side.
constexpr int32_t kBlockSide = 4;
// Sample frames of the sound track a packet.
constexpr int kSoundChunk = 1024;
// The most sound channels CheckOptions lets through.
constexpr int32_t kMaxChannels = 2;
constexpr int kMaxChannel5 = 31;
constexpr int kMaxChannel8 = 255;

// The buffer starts zeroed, so the text is terminated even if av_strerror writes nothing.
std::string ErrorString(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// For example, 798 becomes (798 + 3) / 4 * 4 = 800, and 800 stays 800.
int32_t RoundUpToBlock(int32_t side) {
  return (side + kBlockSide - 1) / kBlockSide * kBlockSide;
}

// Every codec other than kMsVideo1 gets the cinepak encoder.
const char* EncoderName(tAviWriter::tCodec codec) {
  return codec == tAviWriter::tCodec::kMsVideo1 ? "msvideo1" : "cinepak";
}

// Cinepak's encoder searches hard for its code books by default, which takes seconds a frame
// on a large picture; one strip a frame and no extra passes code about twice as fast, and look
// as good for pictures of flat colours.
const char* EncoderSettings(tAviWriter::tCodec codec) {
  // Start parses this as key=value pairs separated by commas. msvideo1 gets no settings.
  return codec == tAviWriter::tCodec::kCinepak
             ? "max_strips=1,min_strips=1,max_extra_cb_iterations=0"
             : nullptr;
}

// A colour channel of 8 bits in 5, to the nearest of the 32 levels.
uint16_t To5Bits(uint32_t channel) {
  // Adding half of 255 rounds to the nearest level. 255 gives 8032 / 255 = 31 and 128 gives 4095 /
  // 255 = 16.
  return static_cast<uint16_t>((channel * kMaxChannel5 + kMaxChannel8 / 2) / kMaxChannel8);
}

// Copies the picture (0x00RRGGBB) into the encoder's frame, repeating its last column and row
// over the frame's extra ones.
void FillFrame(AVFrame* frame, const tSurface& picture) {
  // The frame may be up to 3 pixels larger than the picture, and min keeps reads inside it.
  for (int32_t y = 0; y < frame->height; ++y) {
    const uint32_t* from =
        picture.Pixels() +
        static_cast<ptrdiff_t>(std::min(y, picture.Height() - 1)) * picture.Width();
    // Rows are addressed by linesize, which can be wider than width times the pixel size.
    uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
    for (int32_t x = 0; x < frame->width; ++x) {
      uint32_t pixel = from[std::min(x, picture.Width() - 1)];
      uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      // Red sits at bit 10, green at 5 and blue at 0, with the top bit zero, stored low byte
      // first. White is 0x7FFF, written FF 7F.
      if (frame->format == AV_PIX_FMT_RGB555LE) {
        uint16_t packed =
            static_cast<uint16_t>((To5Bits(r) << 10) | (To5Bits(g) << 5) | To5Bits(b));
        row[x * 2] = static_cast<uint8_t>(packed & 0xFF);
        row[x * 2 + 1] = static_cast<uint8_t>(packed >> 8);
      } else {
        row[x * 3] = static_cast<uint8_t>(r);
        row[x * 3 + 1] = static_cast<uint8_t>(g);
        row[x * 3 + 2] = static_cast<uint8_t>(b);
      }
    }
  }
}

// One encoder feeding one stream of the muxer.
struct tTrack {
  // The codec context is owned here. The stream belongs to the muxer's format context and goes
  // with it.
  AVCodecContext* m_pCodec = nullptr;
  AVStream* m_pStream = nullptr;

  tTrack() = default;
  // avcodec_free_context nulls the pointer, so this does nothing after tMuxer's destructor has
  // already freed it.
  ~tTrack() { avcodec_free_context(&m_pCodec); }
  tTrack(const tTrack&) = delete;
  tTrack& operator=(const tTrack&) = delete;

  // An empty text, or why the encoder can't be had.
  std::string Open(AVFormatContext* muxer, const char* name) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    if (encoder == nullptr) {
      return std::string("no ") + name + " encoder";
    }
    m_pCodec = avcodec_alloc_context3(encoder);
    m_pStream = avformat_new_stream(muxer, nullptr);
    if (m_pCodec == nullptr || m_pStream == nullptr) {
      return "out of memory";
    }
    // Bit-exact output leaves out version-dependent data, so equal input gives equal bytes.
    m_pCodec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) {
      m_pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    return {};
  }
  // Opens the encoder as set up, with the encoder's own settings given by name; an empty text
  // or why it failed.
  std::string Start(const char* settings = nullptr) {
    AVDictionary* dictionary = nullptr;
    // Without settings the result is 0 and the encoder opens as set up. A parse error skips the
    // open.
    int result = settings != nullptr ? av_dict_parse_string(&dictionary, settings, "=", ",", 0) : 0;
    if (result >= 0) {
      result = avcodec_open2(m_pCodec, m_pCodec->codec, &dictionary);
    }
    // avcodec_open2 removes the entries it used, and what is left is freed either way.
    av_dict_free(&dictionary);
    if (result >= 0) {
      // Copies the encoder's parameters to the stream so the muxer can write its header.
      result = avcodec_parameters_from_context(m_pStream->codecpar, m_pCodec);
    }
    if (result < 0) {
      return ErrorString(result);
    }
    // avformat_write_header may still change the stream's time base, which is why Send rescales.
    m_pStream->time_base = m_pCodec->time_base;
    return {};
  }
  // Sends a frame (null: the end) and writes every packet that comes out; 0 or an error code.
  int Send(AVFormatContext* muxer, const AVFrame* frame) {
    // A null frame puts the encoder into draining. Packets are taken until EAGAIN (more input
    // needed) or EOF (fully drained), and both end with success.
    int result = avcodec_send_frame(m_pCodec, frame);
    AVPacket* packet = result >= 0 ? av_packet_alloc() : nullptr;
    if (result >= 0 && packet == nullptr) {
      result = AVERROR(ENOMEM);
    }
    while (result >= 0) {
      int received = avcodec_receive_packet(m_pCodec, packet);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
        break;
      }
      result = received;
      if (result >= 0) {
        av_packet_rescale_ts(packet, m_pCodec->time_base, m_pStream->time_base);
        packet->stream_index = m_pStream->index;
        // av_interleaved_write_frame takes the packet's data and resets it, so the same packet is
        // reused on the next pass.
        result = av_interleaved_write_frame(muxer, packet);
      }
    }
    av_packet_free(&packet);
    // Nonnegative results, such as those from writing, all come back as 0.
    return result < 0 ? result : 0;
  }
};

}  // namespace

// Holds everything of one open file. m_Width and m_Height are the true picture size that
// WriteFrame checks, and m_Broken is set by Fail.
struct tAviWriter::tMuxer {
  AVFormatContext* m_pFormat = nullptr;
  tTrack m_Video;
  tTrack m_Sound;
  std::string m_HostPath;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  bool m_Broken = false;

  ~tMuxer() {
    // The encoders go before the muxer whose streams they feed.
    avcodec_free_context(&m_Video.m_pCodec);
    avcodec_free_context(&m_Sound.m_pCodec);
    // pb exists only once avio_open has succeeded and Close has not already closed it.
    if (m_pFormat != nullptr && m_pFormat->pb != nullptr) {
      avio_closep(&m_pFormat->pb);
    }
    avformat_free_context(m_pFormat);
  }
};

tAviWriter::tAviWriter() = default;

// A video still open is finished by Close, or removed if it broke.
tAviWriter::~tAviWriter() {
  if (m_pMuxer) {
    Close();
  }
}

// Always returns false, so callers can write return Fail(...) or ok || Fail(...). During Open the
// muxer is still local, so nothing is marked and it is simply freed.
bool tAviWriter::Fail(const std::string& text) {
  m_ErrorText = text;
  if (m_pMuxer) {
    m_pMuxer->m_Broken = true;
  }
  return false;
}

// Sound is checked only when samples are given. The samples are interleaved, so their count must
// divide by the channels: 5 stereo samples give 5 % 2 = 1 and are refused. Cinepak needs no
// multiple of 4 because its frame is padded to whole blocks instead.
bool tAviWriter::CheckOptions(const tOptions& options) {
  if (options.m_Width <= 0 || options.m_Height <= 0 || options.m_Width > kMaxSide ||
      options.m_Height > kMaxSide) {
    return Fail("a picture of " + std::to_string(options.m_Width) + " by " +
                std::to_string(options.m_Height) + " pixels can't be coded");
  }
  if (options.m_Codec == tCodec::kMsVideo1 &&
      (options.m_Width % kBlockSide != 0 || options.m_Height % kBlockSide != 0)) {
    return Fail("Microsoft Video 1 needs a width and height that are multiples of 4");
  }
  if (options.m_RateNumerator <= 0 || options.m_RateDenominator <= 0) {
    return Fail("the frame rate must be above 0");
  }
  if (options.m_KeyFrameInterval <= 0) {
    return Fail("the key frame interval must be at least 1");
  }
  if (!options.m_Samples.empty() &&
      (options.m_Channels <= 0 || options.m_Channels > kMaxChannels ||
       options.m_Samples.size() % static_cast<size_t>(options.m_Channels) != 0 ||
       options.m_SampleRate < static_cast<int32_t>(tSoundDevice::kMinSamplesPerSec) ||
       options.m_SampleRate > static_cast<int32_t>(tSoundDevice::kMaxSamplesPerSec))) {
    return Fail("the sound track's channels or rate can't be coded");
  }
  return true;
}

namespace {

// The video stream: its encoder set up for the options; an empty text or why it can't be had.
std::string StartVideo(AVFormatContext* format, tTrack& video,
                       const tAviWriter::tOptions& options) {
  std::string error = video.Open(format, EncoderName(options.m_Codec));
  if (!error.empty()) {
    return error;
  }
  AVCodecContext* codec = video.m_pCodec;
  codec->width = RoundUpToBlock(options.m_Width);
  codec->height = RoundUpToBlock(options.m_Height);
  codec->pix_fmt =
      options.m_Codec == tAviWriter::tCodec::kMsVideo1 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB24;
  // The time base is the inverse of the frame rate, one tick a frame. At 15/1 it is 1/15, so a
  // frame's index is its timestamp.
  codec->time_base = {options.m_RateDenominator, options.m_RateNumerator};
  codec->framerate = {options.m_RateNumerator, options.m_RateDenominator};
  codec->gop_size = options.m_KeyFrameInterval;
  error = video.Start(EncoderSettings(options.m_Codec));
  if (error.empty()) {
    // The player shows the true size; the coded one is a whole number of blocks.
    video.m_pStream->codecpar->width = options.m_Width;
    video.m_pStream->codecpar->height = options.m_Height;
  }
  return error;
}

// The sound stream of 16-bit PCM; an empty text or why it can't be had.
std::string StartSound(AVFormatContext* format, tTrack& sound,
                       const tAviWriter::tOptions& options) {
  std::string error = sound.Open(format, "pcm_s16le");
  if (!error.empty()) {
    return error;
  }
  AVCodecContext* codec = sound.m_pCodec;
  codec->sample_fmt = AV_SAMPLE_FMT_S16;
  codec->sample_rate = options.m_SampleRate;
  av_channel_layout_default(&codec->ch_layout, options.m_Channels);
  // One tick per sample frame, so a chunk's timestamp is the index of its first sample frame.
  codec->time_base = {1, options.m_SampleRate};
  return sound.Start();
}

}  // namespace

// Any open video is closed first. The options are checked before anything is allocated.
bool tAviWriter::Open(const std::string& hostPath, const tOptions& options) {
  if (m_pMuxer) {
    Close();
  }
  m_ErrorText.clear();
  m_NextIndex = 0;
  if (!CheckOptions(options)) {
    return false;
  }
  // While the muxer is local, every early return frees whatever has been set up.
  auto muxer = std::make_unique<tMuxer>();
  muxer->m_HostPath = hostPath;
  muxer->m_Width = options.m_Width;
  muxer->m_Height = options.m_Height;
  if (avformat_alloc_output_context2(&muxer->m_pFormat, nullptr, "avi", hostPath.c_str()) < 0) {
    return Fail("the AVI muxer can't be had");
  }
  muxer->m_pFormat->flags |= AVFMT_FLAG_BITEXACT;
  bool withSound = !options.m_Samples.empty();
  std::string error = StartVideo(muxer->m_pFormat, muxer->m_Video, options);
  if (error.empty() && withSound) {
    error = StartSound(muxer->m_pFormat, muxer->m_Sound, options);
  }
  if (!error.empty()) {
    return Fail(error);
  }
  // The file is created only after every encoder has started, so an encoder that fails leaves no
  // file.
  int result = avio_open(&muxer->m_pFormat->pb, hostPath.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) {
    return Fail("can't write " + hostPath + ": " + ErrorString(result));
  }
  // From here on the muxer belongs to the writer, so a failure goes through Close, which deletes
  // the file because Fail marks the muxer broken.
  m_pMuxer = std::move(muxer);
  result = avformat_write_header(m_pMuxer->m_pFormat, nullptr);
  if (result < 0) {
    Fail(ErrorString(result));
  } else if (!withSound || WriteSound(options)) {
    return true;
  }
  Close();
  return false;
}

// Sends the sound in chunks of kSoundChunk sample frames. For example, 2500 stereo frames (5000
// samples) go as 1024, 1024 and 452 frames at timestamps 0, 1024 and 2048, and then the encoder is
// drained.
bool tAviWriter::WriteSound(const tOptions& options) {
  tTrack& sound = m_pMuxer->m_Sound;
  AVFrame* frame = av_frame_alloc();
  int result = frame != nullptr ? 0 : AVERROR(ENOMEM);
  size_t total = options.m_Samples.size() / static_cast<size_t>(options.m_Channels);
  for (size_t start = 0; result >= 0 && start < total; start += kSoundChunk) {
    // These are set again on each pass because av_frame_unref clears them.
    frame->format = AV_SAMPLE_FMT_S16;
    frame->nb_samples = static_cast<int>(std::min<size_t>(kSoundChunk, total - start));
    frame->sample_rate = options.m_SampleRate;
    av_channel_layout_default(&frame->ch_layout, options.m_Channels);
    result = av_frame_get_buffer(frame, 0);
    if (result >= 0) {
      // Sample frame start begins at start times channels in the interleaved samples.
      std::copy_n(options.m_Samples.data() + start * options.m_Channels,
                  static_cast<size_t>(frame->nb_samples) * options.m_Channels,
                  reinterpret_cast<int16_t*>(frame->data[0]));
      frame->pts = static_cast<int64_t>(start);
      result = sound.Send(m_pMuxer->m_pFormat, frame);
    }
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  if (result >= 0) {
    result = sound.Send(m_pMuxer->m_pFormat, nullptr);
  }
  return result >= 0 || Fail("the sound track can't be written: " + ErrorString(result));
}

bool tAviWriter::WriteFrame(uint32_t index, const tSurface& picture) {
  if (!m_pMuxer) {
    return Fail("no video is open");
  }
  // A broken video refuses further frames and keeps the earlier error text.
  if (m_pMuxer->m_Broken) {
    return false;
  }
  // m_NextIndex is one past the last frame. After frame 3, writing frame 3 again is refused, while
  // frame 7 is accepted.
  if (static_cast<int64_t>(index) < m_NextIndex) {
    return Fail("frame " + std::to_string(index) + " comes after a later one");
  }
  if (picture.Width() != m_pMuxer->m_Width || picture.Height() != m_pMuxer->m_Height) {
    return Fail("a picture of " + std::to_string(picture.Width()) + " by " +
                std::to_string(picture.Height()) + " pixels in a video of " +
                std::to_string(m_pMuxer->m_Width) + " by " + std::to_string(m_pMuxer->m_Height));
  }
  tTrack& video = m_pMuxer->m_Video;
  AVFrame* frame = av_frame_alloc();
  int result = frame != nullptr ? 0 : AVERROR(ENOMEM);
  if (result >= 0) {
    // The frame takes the encoder's padded size and pixel format, not the picture's.
    frame->format = video.m_pCodec->pix_fmt;
    frame->width = video.m_pCodec->width;
    frame->height = video.m_pCodec->height;
    result = av_frame_get_buffer(frame, 0);
  }
  if (result >= 0) {
    FillFrame(frame, picture);
    frame->pts = index;
    result = video.Send(m_pMuxer->m_pFormat, frame);
  }
  av_frame_free(&frame);
  // This advances even when sending failed, and Fail has then broken the muxer anyway.
  m_NextIndex = static_cast<int64_t>(index) + 1;
  return result >= 0 ||
         Fail("frame " + std::to_string(index) + " can't be written: " + ErrorString(result));
}

bool tAviWriter::Close() {
  if (!m_pMuxer) {
    return Fail("no video is open");
  }
  // Taking the muxer out leaves the writer closed, whatever happens below.
  std::unique_ptr<tMuxer> muxer = std::move(m_pMuxer);
  bool ok = !muxer->m_Broken;
  // A broken video is not drained or finished, only freed and removed.
  if (ok) {
    int result = muxer->m_Video.Send(muxer->m_pFormat, nullptr);
    if (result >= 0) {
      result = av_write_trailer(muxer->m_pFormat);
    }
    if (result >= 0 && muxer->m_pFormat->pb != nullptr) {
      // Closing reports any failure to write out buffered data.
      result = avio_closep(&muxer->m_pFormat->pb);
    }
    ok = result >= 0 || Fail("the video can't be finished: " + ErrorString(result));
  }
  // The path is copied because the muxer holding it is freed next.
  std::string path = muxer->m_HostPath;
  // Freeing closes the file, if it is still open, before it is removed.
  muxer.reset();
  if (!ok) {
    // What is left of a video that failed is no video.
    std::remove(path.c_str());
  }
  return ok;
}
