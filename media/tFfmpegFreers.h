#pragma once

// For the code that talks to FFmpeg itself (the video reader and the site's video writer): the
// library's objects held by unique pointers that free them the library's way. No other header
// includes this one, so FFmpeg's types stay out of every class's header.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

struct tCodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct tFrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct tPacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct tScalerFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct tResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};

using tCodecPtr = std::unique_ptr<AVCodecContext, tCodecFreer>;
using tFramePtr = std::unique_ptr<AVFrame, tFrameFreer>;
using tPacketPtr = std::unique_ptr<AVPacket, tPacketFreer>;
using tScalerPtr = std::unique_ptr<SwsContext, tScalerFreer>;
using tResamplerPtr = std::unique_ptr<SwrContext, tResamplerFreer>;
