/*
 * Writes a WebM file with a VP9 picture track and, when sound was added, one Opus track. AddSound
 * must come before Open: it converts each PCM sound to 48 kHz interleaved stereo floats and mixes
 * it into m_Mix from the start, and Open creates a sound stream only when m_Mix is non-empty. Open
 * builds every FFmpeg object in tCodecs, creates the streams, opens the output and writes the
 * header. Each AddFrame first encodes the mixed sound up to the end of that frame, then sends the
 * frame to VP9, so packets reach the muxer in time order. Finish encodes the rest of the sound,
 * flushes both encoders and writes the trailer; every step reports failure through Fail and
 * ErrorText.
 */
#include "tools/kdtool/tWebmWriter.h"

#include <algorithm>

#include "media/tFfmpegFreers.h"
#include "render/tSurface.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kStereo = 2;
// Seconds between key frames, so a browser can seek.
constexpr int kKeyFrameSeconds = 2;

// Deleter for the output context: it closes the output only if Open got as far as avio_open, so a
// failure before that point frees just the context.
struct tFormatCloser {
  void operator()(AVFormatContext* context) const {
    if (context->pb != nullptr) {
      avio_closep(&context->pb);
    }
    avformat_free_context(context);
  }
};

// FFmpeg's message for an error code, appended to the text that Fail stores.
std::string AvText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// Even sizes, which the 4:2:0 picture wants.
int32_t Even(int32_t size) {
  // Rounds up to a multiple of two: 101 becomes 102, and 100 stays 100.
  return (size + 1) & ~1;
}

// The sound converted to stereo floats at the writer's rate; empty when it can't be.
std::vector<float> ToStereo(const tPcmFormat& format, const std::vector<uint8_t>& samples) {
  // Bits per sample come from the block size: 2 channels with a block of 4 bytes give 16 bits, and
  // mono with a block of 1 gives 8. Zero channels give 0, which the next test rejects.
  int bits = format.m_Channels > 0 ? format.m_BlockAlign * 8 / format.m_Channels : 0;
  if ((bits != 8 && bits != 16) || format.m_SamplesPerSec == 0 || format.m_BlockAlign == 0) {
    return {};
  }
  // Both input formats are packed and the output is packed float, so a single data pointer on each
  // side is enough for swr_convert.
  AVSampleFormat input = bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
  AVChannelLayout inLayout;
  AVChannelLayout outLayout;
  av_channel_layout_default(&inLayout, format.m_Channels);
  av_channel_layout_default(&outLayout, kStereo);
  SwrContext* raw = nullptr;
  if (swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, tWebmWriter::kSoundRate, &inLayout,
                          input, static_cast<int>(format.m_SamplesPerSec), 0, nullptr) < 0) {
    return {};
  }
  tResamplerPtr resampler(raw);
  if (swr_init(resampler.get()) < 0) {
    return {};
  }
  // A trailing partial block at the end of the samples is ignored.
  int inCount = static_cast<int>(samples.size() / format.m_BlockAlign);
  // This is an upper bound on the output count, so out is trimmed afterwards to what swr_convert
  // actually produced; a negative result leaves the vector empty.
  int outCount = swr_get_out_samples(resampler.get(), inCount);
  std::vector<float> out(static_cast<size_t>(std::max(outCount, 0)) * kStereo);
  auto* outData = reinterpret_cast<uint8_t*>(out.data());
  const uint8_t* inData = samples.data();
  int converted = swr_convert(resampler.get(), &outData, outCount, &inData, inCount);
  out.resize(static_cast<size_t>(std::max(converted, 0)) * kStereo);
  return out;
}

}  // namespace

// All FFmpeg state of one open file. m_Width and m_Height keep the size given to Open, which
// frames are checked against, while the encoder and picture use that size rounded up to even.
struct tWebmWriter::tCodecs {
  std::unique_ptr<AVFormatContext, tFormatCloser> m_pFormat;
  tCodecPtr m_pVideo;
  tCodecPtr m_pSound;
  AVStream* m_pVideoStream = nullptr;
  AVStream* m_pSoundStream = nullptr;
  tFramePtr m_pPicture;
  tFramePtr m_pSamples;
  tPacketPtr m_pPacket;
  tScalerPtr m_pScaler;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
};

tWebmWriter::tWebmWriter() = default;
tWebmWriter::~tWebmWriter() = default;

void tWebmWriter::AddSound(const tPcmFormat& format, const std::vector<uint8_t>& samples) {
  std::vector<float> sound = ToStereo(format, samples);
  // A longer sound extends the mix with silence, and a shorter one only adds into its beginning.
  // Each sum is clipped to [-1, 1].
  if (sound.size() > m_Mix.size()) {
    m_Mix.resize(sound.size(), 0.0F);
  }
  for (size_t i = 0; i < sound.size(); ++i) {
    m_Mix[i] = std::clamp(m_Mix[i] + sound[i], -1.0F, 1.0F);
  }
}

// Always returns false, so callers can write return Fail(...). An error code of 0 stores only the
// text.
bool tWebmWriter::Fail(const std::string& text, int error) {
  m_ErrorText = error != 0 ? text + ": " + AvText(error) : text;
  return false;
}

bool tWebmWriter::Open(const std::string& path, int32_t width, int32_t height,
                       uint32_t rateNumerator, uint32_t rateDenominator) {
  // Each Open replaces any earlier codec state.
  m_pCodecs = std::make_unique<tCodecs>();
  tCodecs& codecs = *m_pCodecs;
  AVFormatContext* format = nullptr;
  int result = avformat_alloc_output_context2(&format, nullptr, "webm", path.c_str());
  if (result < 0) {
    return Fail("no WebM writer", result);
  }
  codecs.m_pFormat.reset(format);
  codecs.m_pPacket.reset(av_packet_alloc());
  // Streams must exist before the header is written, so both encoders are opened before avio_open
  // and avformat_write_header. With an empty mix, no sound stream is made and AddFrame and Finish
  // skip the sound.
  if (!OpenVideo(width, height, rateNumerator, rateDenominator) ||
      (!m_Mix.empty() && !OpenSound())) {
    return false;
  }
  result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) {
    return Fail("can't write " + path, result);
  }
  result = avformat_write_header(format, nullptr);
  return result < 0 ? Fail("can't start the WebM file", result) : true;
}

bool tWebmWriter::OpenVideo(int32_t width, int32_t height, uint32_t rateNumerator,
                            uint32_t rateDenominator) {
  tCodecs& codecs = *m_pCodecs;
  const AVCodec* encoder = avcodec_find_encoder_by_name("libvpx-vp9");
  if (encoder == nullptr) {
    return Fail("this FFmpeg has no VP9 encoder (libvpx-vp9)");
  }
  codecs.m_pVideo.reset(avcodec_alloc_context3(encoder));
  AVCodecContext& video = *codecs.m_pVideo;
  video.width = Even(width);
  video.height = Even(height);
  video.pix_fmt = AV_PIX_FMT_YUV420P;
  // The time base is one frame, so a picture's pts is simply its index. At 30000/1001 frames a
  // second, the time base is 1001/30000.
  video.time_base = {static_cast<int>(rateDenominator), static_cast<int>(rateNumerator)};
  video.framerate = {static_cast<int>(rateNumerator), static_cast<int>(rateDenominator)};
  // One key frame every kKeyFrameSeconds: 25/1 gives 50 frames and 30000/1001 gives 59. The max
  // with 1 on the denominator guards against dividing by zero, and the outer max keeps the value
  // at least 1.
  video.gop_size = std::max(
      1, static_cast<int>(kKeyFrameSeconds * rateNumerator / std::max(rateDenominator, 1U)));
  // With the bit rate at 0, the crf option sets a constant quality instead of a target rate.
  video.bit_rate = 0;
  video.thread_count = 2;
  av_opt_set(video.priv_data, "deadline", "realtime", 0);
  av_opt_set_int(video.priv_data, "cpu-used", 8, 0);
  av_opt_set_int(video.priv_data, "crf", 30, 0);
  av_opt_set_int(video.priv_data, "row-mt", 1, 0);
  // Containers that want codec headers out of band get them from the encoders through this flag,
  // which has to be set before avcodec_open2.
  if (codecs.m_pFormat->oformat->flags & AVFMT_GLOBALHEADER) {
    video.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  int result = avcodec_open2(&video, encoder, nullptr);
  if (result < 0) {
    return Fail("can't start the VP9 encoder", result);
  }
  codecs.m_pVideoStream = avformat_new_stream(codecs.m_pFormat.get(), nullptr);
  codecs.m_pVideoStream->time_base = video.time_base;
  avcodec_parameters_from_context(codecs.m_pVideoStream->codecpar, &video);
  // A single picture buffer is allocated here and reused for every frame.
  codecs.m_pPicture.reset(av_frame_alloc());
  codecs.m_pPicture->format = video.pix_fmt;
  codecs.m_pPicture->width = video.width;
  codecs.m_pPicture->height = video.height;
  if (av_frame_get_buffer(codecs.m_pPicture.get(), 0) < 0) {
    return Fail("no memory for a frame");
  }
  codecs.m_Width = width;
  codecs.m_Height = height;
  // Converts the caller's BGR0 pixels at their own size to YUV 4:2:0 at the even size, stretching
  // by at most one pixel in each direction.
  codecs.m_pScaler.reset(sws_getContext(width, height, AV_PIX_FMT_BGR0, video.width, video.height,
                                        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr));
  return codecs.m_pScaler ? true : Fail("can't convert the picture's colours");
}

bool tWebmWriter::OpenSound() {
  tCodecs& codecs = *m_pCodecs;
  const AVCodec* encoder = avcodec_find_encoder_by_name("libopus");
  if (encoder == nullptr) {
    return Fail("this FFmpeg has no Opus encoder (libopus)");
  }
  codecs.m_pSound.reset(avcodec_alloc_context3(encoder));
  AVCodecContext& sound = *codecs.m_pSound;
  sound.sample_fmt = AV_SAMPLE_FMT_FLT;
  sound.sample_rate = kSoundRate;
  av_channel_layout_default(&sound.ch_layout, kStereo);
  sound.bit_rate = 96000;
  // The time base is one sample, so sound pts values count samples per channel.
  sound.time_base = {1, kSoundRate};
  if (codecs.m_pFormat->oformat->flags & AVFMT_GLOBALHEADER) {
    sound.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  int result = avcodec_open2(&sound, encoder, nullptr);
  if (result < 0) {
    return Fail("can't start the Opus encoder", result);
  }
  codecs.m_pSoundStream = avformat_new_stream(codecs.m_pFormat.get(), nullptr);
  codecs.m_pSoundStream->time_base = sound.time_base;
  avcodec_parameters_from_context(codecs.m_pSoundStream->codecpar, &sound);
  codecs.m_pSamples.reset(av_frame_alloc());
  AVFrame& samples = *codecs.m_pSamples;
  samples.format = sound.sample_fmt;
  samples.sample_rate = kSoundRate;
  av_channel_layout_copy(&samples.ch_layout, &sound.ch_layout);
  // The frame holds exactly as many samples as the opened encoder takes at a time. frame_size is
  // known only after avcodec_open2, so this step has to come after it.
  samples.nb_samples = sound.frame_size;
  return av_frame_get_buffer(&samples, 0) < 0 ? Fail("no memory for the sound") : true;
}

bool tWebmWriter::AddFrame(const tSurface& frame) {
  tCodecs& codecs = *m_pCodecs;
  if (frame.Width() != codecs.m_Width || frame.Height() != codecs.m_Height) {
    return Fail("a frame of another size");
  }
  AVFrame& picture = *codecs.m_pPicture;
  // The encoder may still hold a reference to the previous picture, and this makes sure writing
  // into it does not change that picture.
  if (av_frame_make_writable(&picture) < 0) {
    return Fail("no memory for a frame");
  }
  const auto* pixels = reinterpret_cast<const uint8_t*>(frame.Pixels());
  // The stride assumes tightly packed rows of 4 bytes per pixel.
  const int stride = frame.Width() * 4;
  sws_scale(codecs.m_pScaler.get(), &pixels, &stride, 0, frame.Height(), picture.data,
            picture.linesize);
  picture.pts = m_FramesDone++;
  const AVCodecContext& video = *codecs.m_pVideo;
  // The sound up to the end of this frame goes first, so the file interleaves evenly.
  int64_t soundEnd = av_rescale_q(m_FramesDone, video.time_base, AVRational{1, kSoundRate});
  // m_FramesDone has already been advanced, so this is the end of the current frame. At 25 frames
  // a second, frame 0 needs sound up to sample 1920.
  if (codecs.m_pSound && !EncodeSoundUntil(soundEnd)) {
    return false;
  }
  int result = avcodec_send_frame(codecs.m_pVideo.get(), &picture);
  return result < 0 ? Fail("the VP9 encoder refused a frame", result) : Drain(true);
}

bool tWebmWriter::EncodeSoundUntil(int64_t sampleEnd) {
  tCodecs& codecs = *m_pCodecs;
  AVFrame& samples = *codecs.m_pSamples;
  const int64_t frameSize = codecs.m_pSound->frame_size;
  const auto total = static_cast<int64_t>(m_Mix.size() / kStereo);
  // Sound is cut into encoder-sized blocks, so m_SoundDone can pass sampleEnd by up to one block
  // less one sample. It also stops at the end of the mix.
  while (m_SoundDone < total && m_SoundDone < sampleEnd) {
    if (av_frame_make_writable(&samples) < 0) {
      return Fail("no memory for the sound");
    }
    auto* out = reinterpret_cast<float*>(samples.data[0]);
    // Only the last block can be short. It is padded with silence, yet m_SoundDone still advances
    // by a whole block, and that ends the loop.
    int64_t count = std::min(frameSize, total - m_SoundDone);
    // m_SoundDone counts samples per channel, while m_Mix holds two floats for each of them.
    std::copy_n(m_Mix.begin() + m_SoundDone * kStereo, count * kStereo, out);
    std::fill(out + count * kStereo, out + frameSize * kStereo, 0.0F);
    samples.pts = m_SoundDone;
    m_SoundDone += frameSize;
    int result = avcodec_send_frame(codecs.m_pSound.get(), &samples);
    if (result < 0) {
      return Fail("the Opus encoder refused the sound", result);
    }
    if (!Drain(false)) {
      return false;
    }
  }
  return true;
}

bool tWebmWriter::Drain(bool video) {
  tCodecs& codecs = *m_pCodecs;
  AVCodecContext* encoder = video ? codecs.m_pVideo.get() : codecs.m_pSound.get();
  AVStream* stream = video ? codecs.m_pVideoStream : codecs.m_pSoundStream;
  AVPacket* packet = codecs.m_pPacket.get();
  while (true) {
    int result = avcodec_receive_packet(encoder, packet);
    // EAGAIN means the encoder wants more input, and EOF means it is fully flushed. Both end
    // draining without an error.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
      return true;
    }
    if (result < 0) {
      return Fail("the encoder failed", result);
    }
    // Packets carry the encoder's time base, but the muxer may have changed the stream's time base
    // when it wrote the header. The shared packet is reused for each one.
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    result = av_interleaved_write_frame(codecs.m_pFormat.get(), packet);
    if (result < 0) {
      return Fail("can't write the WebM file", result);
    }
  }
}

bool tWebmWriter::Finish() {
  if (!m_pCodecs || !m_pCodecs->m_pVideo) {
    return Fail("nothing was opened");
  }
  tCodecs& codecs = *m_pCodecs;
  // Sound is flushed before the picture, so a mix longer than the video still ends up whole in the
  // file.
  if (codecs.m_pSound) {
    // What sound outlasts the picture is kept whole.
    if (!EncodeSoundUntil(static_cast<int64_t>(m_Mix.size() / kStereo))) {
      return false;
    }
    // A null frame starts the flush. Drain then reads until EOF.
    avcodec_send_frame(codecs.m_pSound.get(), nullptr);
    if (!Drain(false)) {
      return false;
    }
  }
  avcodec_send_frame(codecs.m_pVideo.get(), nullptr);
  if (!Drain(true)) {
    return false;
  }
  int result = av_write_trailer(codecs.m_pFormat.get());
  if (result < 0) {
    return Fail("can't end the WebM file", result);
  }
  // The output is closed here so that its error can be reported. The deleter then finds pb null.
  result = avio_closep(&codecs.m_pFormat->pb);
  return result < 0 ? Fail("can't write the WebM file", result) : true;
}
