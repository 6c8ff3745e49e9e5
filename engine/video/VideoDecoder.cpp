/*
 * Decodes the video stream of a file into RGBA pictures, one per call, through FFmpeg. Open builds
 * the whole chain of demuxer, codec, packet and frame, and returns null with a message if a step
 * fails. Next pulls frames from the codec and feeds it packets when it runs dry; at the end of the
 * file it drains what the codec still holds. Rewind returns both demuxer and codec to the start,
 * so Next can run again.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Checked on opening and again for each frame; it bounds an RGBA picture to 8192 * 8192 * 4 bytes,
// 256 MiB.
constexpr int kMaxSide = 8192;

std::string Describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct VideoDecoder::Impl {
  // Each of these calls accepts a null pointer, so an Impl left half built by a failed Open is
  // released the same way.
  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  int64_t startTime = 0;
  bool draining = false;
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string& error) {
  // Our own messages say what went wrong; FFmpeg's console chatter stays off.
  static std::once_flag quiet;
  // The log level is global to the process, hence set once rather than per decoder.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  Impl& m = *d->impl_;
  const std::string name = path.string();
  if (int r = avformat_open_input(&m.format, name.c_str(), nullptr, nullptr); r < 0) {
    error = name + ": " + Describe(r);
    return nullptr;
  }
  if (int r = avformat_find_stream_info(m.format, nullptr); r < 0) {
    error = name + ": " + Describe(r);
    return nullptr;
  }
  const AVCodec* decoder = nullptr;
  m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (m.stream < 0 || !decoder) {
    error = name + ": no video stream that can be decoded";
    return nullptr;
  }
  const AVStream* stream = m.format->streams[m.stream];
  m.codec = avcodec_alloc_context3(decoder);
  if (!m.codec || avcodec_parameters_to_context(m.codec, stream->codecpar) < 0) {
    error = name + ": cannot set up the decoder";
    return nullptr;
  }
  m.codec->thread_count = 1;  // one thread: the same frames on every machine, nothing left running
  if (int r = avcodec_open2(m.codec, decoder, nullptr); r < 0) {
    error = name + ": " + Describe(r);
    return nullptr;
  }
  if (m.codec->width <= 0 || m.codec->height <= 0 || m.codec->width > kMaxSide || m.codec->height > kMaxSide) {
    error = name + ": unusable picture size";
    return nullptr;
  }
  m.packet = av_packet_alloc();
  m.decoded = av_frame_alloc();
  if (!m.packet || !m.decoded) {
    error = name + ": out of memory";
    return nullptr;
  }
  m.timeBase = stream->time_base;
  m.startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  Info& info = d->info_;
  info.width = m.codec->width;
  info.height = m.codec->height;
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  // The stream counts its duration in its own time base, the container in AV_TIME_BASE units:
  // 128000 ticks of 1/12800 s make 10 s. The stream's value wins when both exist.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    info.duration = static_cast<double>(stream->duration) * av_q2d(m.timeBase);
  else if (m.format->duration != AV_NOPTS_VALUE && m.format->duration > 0)
    info.duration = static_cast<double>(m.format->duration) / AV_TIME_BASE;
  // Without a stored count this is an estimate: 10 s at 29.97 frames per second rounds to 300.
  info.frameCount =
      stream->nb_frames > 0 ? stream->nb_frames : static_cast<int64_t>(std::llround(info.duration * info.frameRate));
  return d;
}

bool VideoDecoder::Next(VideoFrame& frame) {
  Impl& m = *impl_;
  for (;;) {
    // Asking for a frame before reading matters because one packet can yield several frames or
    // none; EAGAIN means the codec needs more input.
    const int got = avcodec_receive_frame(m.codec, m.decoded);
    if (got == AVERROR_EOF) return false;
    if (got == 0) break;
    if (got != AVERROR(EAGAIN)) {
      error_ = "decoding: " + Describe(got);
      return false;
    }
    if (m.draining) return false;
    const int read = av_read_frame(m.format, m.packet);
    if (read < 0) {
      // The end, or data cut short: what the decoder still holds comes out first.
      if (read != AVERROR_EOF) error_ = "reading: " + Describe(read);
      // A null packet switches the codec to draining: later receives return the delayed frames,
      // then AVERROR_EOF. A read error stays in error_ while those frames still come out.
      avcodec_send_packet(m.codec, nullptr);
      m.draining = true;
      continue;
    }
    int sent = 0;
    // Packets of other streams, such as audio, are dropped, but the unref below must run for them
    // too or their data would leak.
    if (m.packet->stream_index == m.stream) sent = avcodec_send_packet(m.codec, m.packet);
    av_packet_unref(m.packet);
    // A broken packet is skipped: the decoder picks up again at the next key frame.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
      error_ = "decoding: " + Describe(sent);
      return false;
    }
  }
  // The size can change in mid-stream, so the check made on opening does not cover this frame.
  const int w = m.decoded->width, h = m.decoded->height;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error_ = "a frame of unusable size";
    av_frame_unref(m.decoded);
    return false;
  }
  // The context is reused while size and pixel format stay the same and rebuilt when either
  // changes.
  m.scaler = sws_getCachedContext(m.scaler, w, h, static_cast<AVPixelFormat>(m.decoded->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m.scaler) {
    error_ = "no conversion from the frame's pixel format";
    av_frame_unref(m.decoded);
    return false;
  }
  frame.width = w;
  frame.height = h;
  frame.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  uint8_t* planes[4] = {frame.rgba.data(), nullptr, nullptr, nullptr};
  // Rows are packed without padding: a 1920 pixel row takes 7680 bytes.
  const int strides[4] = {w * 4, 0, 0, 0};
  sws_scale(m.scaler, m.decoded->data, m.decoded->linesize, 0, h, planes, strides);
  frame.index = nextIndex_++;
  const int64_t pts = m.decoded->best_effort_timestamp;
  // Times count from the stream's start: with a start of 1024 and a time base of 1/12800,
  // timestamp 1536 gives 512 / 12800 = 0.04 s. Without a timestamp, the index over the frame rate
  // stands in.
  frame.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - m.startTime) * av_q2d(m.timeBase)
               : info_.frameRate > 0 ? static_cast<double>(frame.index) / info_.frameRate
                                     : 0;
  av_frame_unref(m.decoded);
  return true;
}

bool VideoDecoder::Rewind() {
  Impl& m = *impl_;
  if (av_seek_frame(m.format, m.stream, m.startTime, AVSEEK_FLAG_BACKWARD) < 0) {
    error_ = "cannot seek to the start";
    return false;
  }
  // Drops frames from the old position and ends the drained state; without it the codec would keep
  // answering AVERROR_EOF after a full playthrough.
  avcodec_flush_buffers(m.codec);
  m.draining = false;
  nextIndex_ = 0;
  error_.clear();
  return true;
}

}  // namespace engine
