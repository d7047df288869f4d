#include "media/tAviFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "media/tAviCodecs.h"
#include "media/tFfmpegFreers.h"
#include "platform/tFile.h"

namespace {

// Pictures larger than this on either side are refused: a broken header must not make us
// allocate gigabytes.
constexpr int32_t kMaxSide = 4096;
// What a path that is there but no regular file gives.
constexpr char kNotAFile[] = "Not a regular file";
// An embedded sound track is decoded whole for the sound device; what it can't hold is left out.
constexpr size_t kMaxSoundBytes = tSoundDevice::kMaxBufferBytes;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxSoundChannels = 2;
constexpr int kBytesPerSample = 2;
// Pixels as the surface holds them: 0x00RRGGBB in a native 32-bit word.
constexpr AVPixelFormat kSurfaceFormat = AV_PIX_FMT_0RGB32;
constexpr uint32_t kColourBits = 0x00FFFFFF;

// What a file read through our own input (a video inside a disc image) leaves to free: the
// library frees neither the input nor the file behind it.
void FreeOwnInput(AVIOContext* input) {
  if (input == nullptr) {
    return;
  }
  delete static_cast<tFile*>(input->opaque);
  av_freep(&input->buffer);
  avio_context_free(&input);
}

struct tFormatCloser {
  void operator()(AVFormatContext* context) const {
    AVIOContext* ownInput = (context->flags & AVFMT_FLAG_CUSTOM_IO) != 0 ? context->pb : nullptr;
    avformat_close_input(&context);
    FreeOwnInput(ownInput);
  }
};
using tFormatPtr = std::unique_ptr<AVFormatContext, tFormatCloser>;

std::string ErrorString(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

// The library's own chatter about broken files would only clutter the terminal: every failure
// comes back to the caller as a text.
void QuietLibrary() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { av_log_set_level(AV_LOG_QUIET); });
}

constexpr int kOwnInputBufferBytes = 64 * 1024;

int ReadOwnInput(void* opaque, uint8_t* buffer, int size) {
  size_t read = static_cast<tFile*>(opaque)->Read(buffer, static_cast<size_t>(size));
  return read == 0 ? AVERROR_EOF : static_cast<int>(read);
}

int64_t SeekOwnInput(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<tFile*>(opaque);
  if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE) {
    return static_cast<int64_t>(file->Size());
  }
  if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) {
    return AVERROR(EINVAL);
  }
  return file->Seek(static_cast<uint64_t>(offset)) ? offset : AVERROR(EIO);
}

// Opens the file that the opener hands out as AVI, through our own input.
int OpenOwnInput(const tAviFile::tOpener& opener, bool readStreamInfo, tFormatPtr& format) {
  std::unique_ptr<tFile> file = opener();
  if (!file) {
    return AVERROR(ENOENT);
  }
  auto* buffer = static_cast<unsigned char*>(av_malloc(kOwnInputBufferBytes));
  AVIOContext* input = buffer == nullptr
                           ? nullptr
                           : avio_alloc_context(buffer, kOwnInputBufferBytes, 0, file.get(),
                                                ReadOwnInput, nullptr, SeekOwnInput);
  AVFormatContext* context = input == nullptr ? nullptr : avformat_alloc_context();
  if (context == nullptr) {
    if (input == nullptr) {
      av_free(buffer);
    }
    avio_context_free(&input);
    return AVERROR(ENOMEM);
  }
  file.release();
  context->pb = input;
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Looking into the streams opens no decoder but those of the codecs a disc may use.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "codec_whitelist", tAviCodecs::DecoderNames().c_str(), 0);
  int result = avformat_open_input(&context, nullptr, av_find_input_format("avi"), &options);
  av_dict_free(&options);
  if (result < 0) {
    // The library has freed the context, never our input.
    FreeOwnInput(input);
    return result;
  }
  format.reset(context);
  return readStreamInfo ? std::min(avformat_find_stream_info(context, nullptr), 0) : 0;
}

// Opens the file as AVI and as a plain file only: a name with a colon in it is not taken for a
// network address, and a file dressed up as a playlist can't make us read other files.
int OpenInput(const std::string& hostPath, const tAviFile::tOpener& opener, bool readStreamInfo,
              tFormatPtr& format) {
  QuietLibrary();
  if (opener) {
    return OpenOwnInput(opener, readStreamInfo, format);
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // Looking into the streams opens no decoder but those of the codecs a disc may use.
  av_dict_set(&options, "codec_whitelist", tAviCodecs::DecoderNames().c_str(), 0);
  AVFormatContext* context = nullptr;
  std::string url = "file:" + hostPath;
  int result = avformat_open_input(&context, url.c_str(), av_find_input_format("avi"), &options);
  av_dict_free(&options);
  if (result < 0) {
    return result;
  }
  format.reset(context);
  return readStreamInfo ? std::min(avformat_find_stream_info(context, nullptr), 0) : 0;
}

int OpenDecoder(const AVStream* stream, tCodecPtr& codec) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (decoder == nullptr) {
    return AVERROR_DECODER_NOT_FOUND;
  }
  codec.reset(avcodec_alloc_context3(decoder));
  if (!codec) {
    return AVERROR(ENOMEM);
  }
  int result = avcodec_parameters_to_context(codec.get(), stream->codecpar);
  if (result < 0) {
    return result;
  }
  // One thread: frames come out the same way every run.
  codec->thread_count = 1;
  // A frame that claims a larger picture than the stream's header is refused by the decoder.
  codec->max_pixels = tAviCodecs::kMostPixels;
  return avcodec_open2(codec.get(), decoder, nullptr);
}

bool IsUsable(AVRational rate) {
  return rate.num > 0 && rate.den > 0;
}

// One pass over the file that decodes its sound stream to 16-bit samples at the stream's own
// rate; more than two channels are mixed down to two.
class tSoundPass {
 public:
  bool Open(const std::string& hostPath, const tAviFile::tOpener& opener);
  // Decodes the whole stream into m_Samples; false when nothing came of it.
  bool Run();

  int m_Rate = 0;
  int m_Channels = 0;
  std::vector<uint8_t> m_Samples;

 private:
  bool MakeResampler();
  void DrainDecoder();
  // Converts a decoded frame (null: what the resampler still holds) and keeps the samples.
  void Keep(const AVFrame* frame);

  tFormatPtr m_pFormat;
  tCodecPtr m_pCodec;
  tResamplerPtr m_pResampler;
  tPacketPtr m_pPacket{av_packet_alloc()};
  tFramePtr m_pFrame{av_frame_alloc()};
  int m_Stream = -1;
};

bool tSoundPass::Open(const std::string& hostPath, const tAviFile::tOpener& opener) {
  if (!m_pPacket || !m_pFrame || OpenInput(hostPath, opener, true, m_pFormat) < 0) {
    return false;
  }
  const AVCodec* decoder = nullptr;
  m_Stream = av_find_best_stream(m_pFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  // A sound compression that is not played here leaves the video without sound.
  if (m_Stream < 0 ||
      !tAviCodecs::IsSoundAllowed(m_pFormat->streams[m_Stream]->codecpar->codec_id) ||
      OpenDecoder(m_pFormat->streams[m_Stream], m_pCodec) < 0) {
    return false;
  }
  m_Rate = m_pCodec->sample_rate;
  int channels = m_pCodec->ch_layout.nb_channels;
  if (m_Rate <= 0 || m_Rate > kMaxSampleRate || channels <= 0) {
    return false;
  }
  m_Channels = std::min(channels, kMaxSoundChannels);
  return MakeResampler();
}

bool tSoundPass::MakeResampler() {
  AVChannelLayout inLayout{};
  AVChannelLayout outLayout{};
  // A stream that names no channel order gets the usual one for its channel count.
  if (m_pCodec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inLayout, m_pCodec->ch_layout.nb_channels);
  } else {
    av_channel_layout_copy(&inLayout, &m_pCodec->ch_layout);
  }
  av_channel_layout_default(&outLayout, m_Channels);
  SwrContext* resampler = nullptr;
  int result = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, m_Rate, &inLayout,
                                   m_pCodec->sample_fmt, m_Rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  m_pResampler.reset(resampler);
  return result >= 0 && swr_init(m_pResampler.get()) >= 0;
}

bool tSoundPass::Run() {
  while (av_read_frame(m_pFormat.get(), m_pPacket.get()) >= 0) {
    // An empty chunk would read as the end of the stream; a damaged packet is left out.
    if (m_pPacket->stream_index == m_Stream && m_pPacket->size > 0 &&
        avcodec_send_packet(m_pCodec.get(), m_pPacket.get()) >= 0) {
      DrainDecoder();
    }
    av_packet_unref(m_pPacket.get());
  }
  avcodec_send_packet(m_pCodec.get(), nullptr);
  DrainDecoder();
  Keep(nullptr);
  size_t frameBytes = static_cast<size_t>(m_Channels) * kBytesPerSample;
  m_Samples.resize(std::min(m_Samples.size(), kMaxSoundBytes / frameBytes * frameBytes));
  return !m_Samples.empty();
}

void tSoundPass::DrainDecoder() {
  while (avcodec_receive_frame(m_pCodec.get(), m_pFrame.get()) == 0) {
    Keep(m_pFrame.get());
    av_frame_unref(m_pFrame.get());
  }
}

void tSoundPass::Keep(const AVFrame* frame) {
  int inCount = frame != nullptr ? frame->nb_samples : 0;
  int room = swr_get_out_samples(m_pResampler.get(), inCount);
  if (room <= 0 || m_Samples.size() >= kMaxSoundBytes) {
    return;
  }
  size_t frameBytes = static_cast<size_t>(m_Channels) * kBytesPerSample;
  size_t start = m_Samples.size();
  m_Samples.resize(start + room * frameBytes);
  uint8_t* out = m_Samples.data() + start;
  const uint8_t** in =
      frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr;
  int converted = swr_convert(m_pResampler.get(), &out, room, in, inCount);
  m_Samples.resize(start + std::max(converted, 0) * frameBytes);
}

}  // namespace

// The state of decoding the picture: the demuxer, the decoder, and the frame shown now with
// the one decoded after it, held back until its time comes.
struct tAviFile::tDecoder {
  tFormatPtr m_pFormat;
  tCodecPtr m_pCodec;
  tPacketPtr m_pPacket{av_packet_alloc()};
  tFramePtr m_pCurrent{av_frame_alloc()};
  tFramePtr m_pNext{av_frame_alloc()};
  SwsContext* m_pScaler = nullptr;
  int m_Stream = -1;
  AVRational m_TimeBase{0, 1};
  AVRational m_FrameTime{0, 1};  // the length of one frame

  bool m_HasCurrent = false;
  int64_t m_CurrentIndex = -1;
  bool m_HasNext = false;
  int64_t m_NextIndex = -1;
  bool m_InputEnded = false;  // the demuxer has no more packets; the decoder is being drained
  bool m_Ended = false;       // the decoder has given its last frame
  bool m_HasFirstTime = false;
  int64_t m_FirstTime = 0;
  int64_t m_LastIndex = -1;

  ~tDecoder() { sws_freeContext(m_pScaler); }

  bool Rewind(const std::string& hostPath, const tOpener& opener);
  bool DecodeNext();
  bool FeedPacket();
  int64_t IndexOf(const AVFrame* frame);
  bool AdvanceTo(int64_t index);
  bool Convert(tSurface& frame, int32_t width, int32_t height);
};

// Starts again from the first frame: the file is opened anew, which also recovers from
// whatever a broken stretch of data left behind.
bool tAviFile::tDecoder::Rewind(const std::string& hostPath, const tOpener& opener) {
  m_pFormat.reset();
  avcodec_flush_buffers(m_pCodec.get());
  m_HasCurrent = m_HasNext = m_InputEnded = m_Ended = m_HasFirstTime = false;
  m_CurrentIndex = m_NextIndex = m_LastIndex = -1;
  if (OpenInput(hostPath, opener, false, m_pFormat) < 0 ||
      m_Stream >= static_cast<int>(m_pFormat->nb_streams)) {
    m_pFormat.reset();
    m_Ended = true;
    return false;
  }
  return true;
}

// Hands the decoder the next packet of the picture, or the end of the input. False when the
// decoder takes nothing more.
bool tAviFile::tDecoder::FeedPacket() {
  if (m_InputEnded) {
    return false;
  }
  while (m_pFormat && av_read_frame(m_pFormat.get(), m_pPacket.get()) >= 0) {
    // An empty chunk stands for a frame left out; the decoder would take it for the end.
    bool ours = m_pPacket->stream_index == m_Stream && m_pPacket->size > 0;
    // A packet the decoder refuses is damaged data: the picture before it stays.
    if (ours) {
      avcodec_send_packet(m_pCodec.get(), m_pPacket.get());
    }
    av_packet_unref(m_pPacket.get());
    if (ours) {
      return true;
    }
  }
  // A read error ends the video just as the end of the file does.
  m_InputEnded = true;
  avcodec_send_packet(m_pCodec.get(), nullptr);
  return true;
}

// Decodes the frame after the current one into m_pNext. False at the end of the data.
bool tAviFile::tDecoder::DecodeNext() {
  while (!m_Ended) {
    int result = avcodec_receive_frame(m_pCodec.get(), m_pNext.get());
    if (result == 0) {
      m_NextIndex = IndexOf(m_pNext.get());
      m_HasNext = true;
      return true;
    }
    // Waiting for input, or a damaged frame: either way the next packet may help. Once the
    // input has ended, anything but a frame is the end.
    if (result == AVERROR_EOF || (m_InputEnded && result != AVERROR(EAGAIN)) || !FeedPacket()) {
      m_Ended = true;
    }
  }
  return false;
}

// The frame index of a decoded frame by its time; the first frame is 0 whatever time it
// carries, and every frame comes after the one before.
int64_t tAviFile::tDecoder::IndexOf(const AVFrame* frame) {
  int64_t time = frame->best_effort_timestamp;
  int64_t index = m_LastIndex + 1;
  if (time != AV_NOPTS_VALUE) {
    if (!m_HasFirstTime) {
      m_HasFirstTime = true;
      m_FirstTime = time;
    }
    int64_t byTime = av_rescale_q_rnd(time - m_FirstTime, m_TimeBase, m_FrameTime,
                                      static_cast<AVRounding>(AV_ROUND_NEAR_INF));
    index = std::max(index, byTime);
  }
  m_LastIndex = index;
  return index;
}

// Decodes until the current frame is the one shown at index. False when nothing is shown
// there: the data ends before it.
bool tAviFile::tDecoder::AdvanceTo(int64_t index) {
  for (;;) {
    if (!m_HasNext && !DecodeNext()) {
      break;
    }
    if (m_NextIndex > index) {
      break;
    }
    std::swap(m_pCurrent, m_pNext);
    av_frame_unref(m_pNext.get());
    m_HasCurrent = true;
    m_CurrentIndex = m_NextIndex;
    m_HasNext = false;
  }
  // Past the last frame there is nothing to show, not the last frame again.
  return m_HasCurrent && (m_HasNext || index <= m_CurrentIndex);
}

bool tAviFile::tDecoder::Convert(tSurface& frame, int32_t width, int32_t height) {
  const AVFrame* source = m_pCurrent.get();
  if (source->width <= 0 || source->height <= 0 || source->format < 0) {
    return false;
  }
  m_pScaler = sws_getCachedContext(m_pScaler, source->width, source->height,
                                   static_cast<AVPixelFormat>(source->format), width, height,
                                   kSurfaceFormat, SWS_POINT, nullptr, nullptr, nullptr);
  if (m_pScaler == nullptr) {
    return false;
  }
  if (frame.Width() != width || frame.Height() != height) {
    frame = tSurface(width, height);
  }
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(frame.Pixels()), nullptr, nullptr, nullptr};
  int strides[4] = {width * 4, 0, 0, 0};
  int rows =
      sws_scale(m_pScaler, source->data, source->linesize, 0, source->height, planes, strides);
  if (rows != height) {
    return false;
  }
  uint32_t* pixels = frame.Pixels();
  std::for_each(pixels, pixels + static_cast<size_t>(width) * height,
                [](uint32_t& pixel) { pixel &= kColourBits; });
  return true;
}

tAviFile::tAviFile() = default;
tAviFile::~tAviFile() = default;

bool tAviFile::IsOpen() const {
  return m_pDecoder != nullptr;
}

void tAviFile::Close() {
  m_pDecoder.reset();
  m_HostPath.clear();
  m_Opener = nullptr;
  m_Width = m_Height = 0;
  m_FrameCount = 0;
  m_RateNumerator = 0;
  m_RateDenominator = 1;
  m_SoundFormat = {};
  m_Samples.clear();
}

bool tAviFile::Fail(const std::string& text) {
  Close();
  m_ErrorText = text;
  return false;
}

bool tAviFile::Open(const std::string& hostPath) {
  Close();
  m_ErrorText.clear();
  m_CodecName.clear();
  // Only a regular file is a video; a FIFO or a device would be waited on or read for ever.
  errno = 0;
  if (!tFile::OpenHost(hostPath)) {
    return Fail(errno != 0 ? ErrorString(AVERROR(errno)) : kNotAFile);
  }
  m_HostPath = hostPath;
  return OpenNow();
}

bool tAviFile::Open(tOpener opener) {
  Close();
  m_Opener = std::move(opener);
  return OpenNow();
}

bool tAviFile::Open(const tDiscFiles& files, const std::string& windowsPath) {
  if (std::optional<std::string> hostPath = files.Resolve(windowsPath)) {
    return Open(*hostPath);
  }
  if (files.Image() && files.CanOpen(windowsPath)) {
    return Open([&files, windowsPath] { return files.Open(windowsPath); });
  }
  Close();
  m_ErrorText = std::strerror(ENOENT);
  return false;
}

bool tAviFile::OpenNow() {
  m_ErrorText.clear();
  m_CodecName.clear();
  m_pDecoder = std::make_unique<tDecoder>();
  tDecoder& decoder = *m_pDecoder;
  if (!decoder.m_pPacket || !decoder.m_pCurrent || !decoder.m_pNext) {
    return Fail(ErrorString(AVERROR(ENOMEM)));
  }
  int result = OpenInput(m_HostPath, m_Opener, false, decoder.m_pFormat);
  if (result < 0) {
    return Fail(ErrorString(result));
  }
  // The headers name the compression: one that is not played here is refused by name before
  // anything looks into the stream's data.
  if (!HasAllowedPicture()) {
    return false;
  }
  result = std::min(avformat_find_stream_info(decoder.m_pFormat.get(), nullptr), 0);
  if (result < 0) {
    return Fail(ErrorString(result));
  }
  decoder.m_Stream =
      av_find_best_stream(decoder.m_pFormat.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (decoder.m_Stream < 0) {
    return Fail("no video stream");
  }
  const AVCodecParameters* picture = decoder.m_pFormat->streams[decoder.m_Stream]->codecpar;
  m_CodecName = tAviCodecs::Name(picture->codec_id, picture->codec_tag);
  if (!tAviCodecs::IsPictureAllowed(picture->codec_id)) {
    return Fail(tAviCodecs::RefusalText(picture->codec_id, picture->codec_tag));
  }
  if (!ReadStreamFacts()) {
    return false;
  }
  result = OpenDecoder(decoder.m_pFormat->streams[decoder.m_Stream], decoder.m_pCodec);
  if (result == AVERROR_DECODER_NOT_FOUND) {
    return Fail("no decoder for the video's compression");
  }
  if (result < 0) {
    return Fail(ErrorString(result));
  }
  DecodeSound();
  return true;
}

// Whether a picture stream of the file, as its headers tell, is in a codec played here; false
// (with the refusal naming the first picture stream's codec) when none is. A file without any
// picture stream passes here and is told so later.
bool tAviFile::HasAllowedPicture() {
  const AVFormatContext* format = m_pDecoder->m_pFormat.get();
  const AVCodecParameters* first = nullptr;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* parameters = format->streams[i]->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) {
      continue;
    }
    if (tAviCodecs::IsPictureAllowed(parameters->codec_id)) {
      return true;
    }
    first = first != nullptr ? first : parameters;
  }
  if (first == nullptr) {
    return true;
  }
  m_CodecName = tAviCodecs::Name(first->codec_id, first->codec_tag);
  return Fail(tAviCodecs::RefusalText(first->codec_id, first->codec_tag));
}

// Picture size, frame rate and length from the video stream's header.
bool tAviFile::ReadStreamFacts() {
  tDecoder& decoder = *m_pDecoder;
  const AVStream* stream = decoder.m_pFormat->streams[decoder.m_Stream];
  const AVCodecParameters* parameters = stream->codecpar;
  if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxSide ||
      parameters->height > kMaxSide ||
      int64_t{parameters->width} * parameters->height > tAviCodecs::kMostPixels) {
    return Fail("bad picture size");
  }
  m_Width = parameters->width;
  m_Height = parameters->height;

  AVRational rate = stream->avg_frame_rate;
  if (!IsUsable(rate)) {
    rate = stream->r_frame_rate;
  }
  if (!IsUsable(rate)) {
    rate = av_inv_q(stream->time_base);
  }
  if (!IsUsable(rate) || !IsUsable(stream->time_base)) {
    return Fail("no frame rate");
  }
  av_reduce(&rate.num, &rate.den, rate.num, rate.den, INT_MAX);
  m_RateNumerator = static_cast<uint32_t>(rate.num);
  m_RateDenominator = static_cast<uint32_t>(rate.den);
  decoder.m_TimeBase = stream->time_base;
  decoder.m_FrameTime = av_inv_q(rate);

  int64_t frames = stream->nb_frames;
  if (frames <= 0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    frames = av_rescale_q(stream->duration, stream->time_base, decoder.m_FrameTime);
  }
  if (frames <= 0 && decoder.m_pFormat->duration != AV_NOPTS_VALUE &&
      decoder.m_pFormat->duration > 0) {
    frames = av_rescale_q(decoder.m_pFormat->duration, AV_TIME_BASE_Q, decoder.m_FrameTime);
  }
  m_FrameCount = static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, UINT32_MAX));
  return true;
}

bool tAviFile::ReadFrame(uint32_t index, tSurface& frame) {
  if (!m_pDecoder) {
    return false;
  }
  tDecoder& decoder = *m_pDecoder;
  bool started = decoder.m_HasCurrent || decoder.m_HasNext || decoder.m_Ended;
  if (started && (!decoder.m_HasCurrent || index < decoder.m_CurrentIndex) &&
      !decoder.Rewind(m_HostPath, m_Opener)) {
    return false;
  }
  return decoder.AdvanceTo(index) && decoder.Convert(frame, m_Width, m_Height);
}

// Decodes the first sound stream whole, in its own pass over the file; a sound track that
// can't be decoded is left out, and so is whatever follows damage in it.
void tAviFile::DecodeSound() {
  tSoundPass pass;
  if (!pass.Open(m_HostPath, m_Opener) || !pass.Run()) {
    return;
  }
  m_Samples = std::move(pass.m_Samples);
  size_t frameBytes = static_cast<size_t>(pass.m_Channels) * kBytesPerSample;
  m_SoundFormat.m_Channels = static_cast<uint16_t>(pass.m_Channels);
  m_SoundFormat.m_SamplesPerSec = static_cast<uint32_t>(pass.m_Rate);
  m_SoundFormat.m_BlockAlign = static_cast<uint16_t>(frameBytes);
  m_SoundFormat.m_AvgBytesPerSec = static_cast<uint32_t>(pass.m_Rate * frameBytes);
  m_SoundFormat.m_BitsPerSample = 8 * kBytesPerSample;
}
