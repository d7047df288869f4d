#include "tests/AviFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {

constexpr int kSoundChunk = 1024;  // sample frames a packet

uint8_t Channel(uint32_t colour, int shift) {
  return (colour >> shift) & 0xFF;
}

// Fills the picture with the frame's colours in the encoder's pixel format.
void Paint(AVFrame* frame, uint32_t upper, uint32_t lower) {
  for (int y = 0; y < frame->height; ++y) {
    uint32_t colour = y < frame->height / 2 ? upper : lower;
    uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
    uint8_t r = Channel(colour, 16), g = Channel(colour, 8), b = Channel(colour, 0);
    for (int x = 0; x < frame->width; ++x) {
      if (frame->format == AV_PIX_FMT_RGB555LE) {
        uint16_t pixel = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[x * 2] = pixel & 0xFF;
        row[x * 2 + 1] = pixel >> 8;
      } else {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
      }
    }
  }
}

// One encoder feeding one stream of the muxer.
struct tTrack {
  AVCodecContext* m_pCodec = nullptr;
  AVStream* m_pStream = nullptr;

  ~tTrack() { avcodec_free_context(&m_pCodec); }

  bool Open(AVFormatContext* muxer, const char* name) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    m_pCodec = encoder != nullptr ? avcodec_alloc_context3(encoder) : nullptr;
    m_pStream = avformat_new_stream(muxer, nullptr);
    return m_pCodec != nullptr && m_pStream != nullptr;
  }
  bool Start(AVFormatContext* muxer) {
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) {
      m_pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(m_pCodec, m_pCodec->codec, nullptr) < 0 ||
        avcodec_parameters_from_context(m_pStream->codecpar, m_pCodec) < 0) {
      return false;
    }
    m_pStream->time_base = m_pCodec->time_base;
    return true;
  }
  // Sends a frame (null: the end) and writes every packet that comes out.
  bool Send(AVFormatContext* muxer, const AVFrame* frame) {
    if (avcodec_send_frame(m_pCodec, frame) < 0) {
      return false;
    }
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok && avcodec_receive_packet(m_pCodec, packet) == 0) {
      av_packet_rescale_ts(packet, m_pCodec->time_base, m_pStream->time_base);
      packet->stream_index = m_pStream->index;
      ok = av_interleaved_write_frame(muxer, packet) >= 0;
    }
    av_packet_free(&packet);
    return ok;
  }
};

bool WritePicture(AVFormatContext* muxer, tTrack& video, const tAviFixture& fixture) {
  AVFrame* frame = av_frame_alloc();
  bool ok = frame != nullptr;
  for (size_t i = 0; ok && i < fixture.m_Colours.size(); ++i) {
    const std::vector<uint32_t>& leftOut = fixture.m_LeftOut;
    if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) {
      continue;
    }
    frame->format = video.m_pCodec->pix_fmt;
    frame->width = fixture.m_Width;
    frame->height = fixture.m_Height;
    ok = av_frame_get_buffer(frame, 0) >= 0;
    if (ok) {
      Paint(frame, fixture.m_Colours[i], fixture.m_LowerHalf.value_or(fixture.m_Colours[i]));
      frame->pts = static_cast<int64_t>(i);
      ok = video.Send(muxer, frame);
    }
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  return ok && video.Send(muxer, nullptr);
}

bool WriteSound(AVFormatContext* muxer, tTrack& sound, const tAviFixture& fixture) {
  AVFrame* frame = av_frame_alloc();
  bool ok = frame != nullptr;
  size_t total = fixture.m_Samples.size() / fixture.m_Channels;
  for (size_t start = 0; ok && start < total; start += kSoundChunk) {
    frame->format = AV_SAMPLE_FMT_S16;
    frame->nb_samples = static_cast<int>(std::min<size_t>(kSoundChunk, total - start));
    frame->sample_rate = fixture.m_SampleRate;
    av_channel_layout_default(&frame->ch_layout, fixture.m_Channels);
    ok = av_frame_get_buffer(frame, 0) >= 0;
    if (ok) {
      std::copy_n(fixture.m_Samples.data() + start * fixture.m_Channels,
                  static_cast<size_t>(frame->nb_samples) * fixture.m_Channels,
                  reinterpret_cast<int16_t*>(frame->data[0]));
      frame->pts = static_cast<int64_t>(start);
      ok = sound.Send(muxer, frame);
    }
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  return ok && sound.Send(muxer, nullptr);
}

}  // namespace

bool WriteAvi(const std::string& path, const tAviFixture& fixture) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  AVFormatContext* muxer = nullptr;
  if (avformat_alloc_output_context2(&muxer, nullptr, "avi", path.c_str()) < 0) {
    return false;
  }
  bool ok = true;
  {
    tTrack video;
    tTrack sound;
    bool withSound = !fixture.m_Samples.empty();
    ok = video.Open(muxer, fixture.m_Codec.c_str());
    if (ok) {
      AVCodecContext* codec = video.m_pCodec;
      codec->width = fixture.m_Width;
      codec->height = fixture.m_Height;
      codec->pix_fmt = fixture.m_Codec == "msvideo1" ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB24;
      codec->time_base = {fixture.m_RateDenominator, fixture.m_RateNumerator};
      codec->framerate = {fixture.m_RateNumerator, fixture.m_RateDenominator};
      codec->gop_size = 1;  // every frame whole, so a damaged one can't spoil the next
      ok = video.Start(muxer);
    }
    if (ok && withSound) {
      ok = sound.Open(muxer, "pcm_s16le");
      if (ok) {
        AVCodecContext* codec = sound.m_pCodec;
        codec->sample_fmt = AV_SAMPLE_FMT_S16;
        codec->sample_rate = fixture.m_SampleRate;
        av_channel_layout_default(&codec->ch_layout, fixture.m_Channels);
        codec->time_base = {1, fixture.m_SampleRate};
        ok = sound.Start(muxer);
      }
    }
    ok = ok && avio_open(&muxer->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(muxer, nullptr) >= 0;
    ok = ok && (!withSound || WriteSound(muxer, sound, fixture));
    ok = ok && WritePicture(muxer, video, fixture);
    ok = ok && av_write_trailer(muxer) >= 0;
  }
  if (muxer->pb != nullptr) {
    avio_closep(&muxer->pb);
  }
  avformat_free_context(muxer);
  return ok;
}

std::string WaveFileBytes(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  auto number = [](uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) {
      text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return text;
  };
  uint32_t blockAlign = 2 * channels;
  std::string format = number(1, 2) + number(channels, 2) + number(sampleRate, 4) +
                       number(sampleRate * blockAlign, 4) + number(blockAlign, 2) + number(16, 2);
  std::string data;
  for (int16_t sample : samples) {
    data += number(static_cast<uint16_t>(sample), 2);
  }
  std::string body =
      "WAVEfmt " + number(format.size(), 4) + format + "data" + number(data.size(), 4) + data;
  return "RIFF" + number(body.size(), 4) + body;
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
