#pragma once
// Decodes a video file's first video stream frame by frame into RGBA pixels, with FFmpeg's
// demuxers and decoders (WebM with VP9 or VP8, Matroska, MP4, Ogg...). Needs no window: a frame
// is memory, drawn by whoever wants it. A missing, truncated or corrupt file opens as nothing,
// or ends early, with the reason in `error`; it never takes the process down. Audio streams
// are ignored.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One decoded picture: rows top first, four bytes a pixel (RGBA).
struct VideoFrame {
  int width = 0;
  int height = 0;
  /// When it is shown, in seconds from the start.
  double time = 0;
  /// Its number from 0.
  int64_t index = -1;
  std::vector<uint8_t> rgba;
};

class VideoDecoder {
 public:
  /// What the file says of its video stream.
  struct Info {
    int width = 0;
    int height = 0;
    /// Frames per second (0 when the file does not say).
    double frameRate = 0;
    /// Seconds, from the stream or the container (0 when neither says).
    double duration = 0;
    /// Frames the stream declares, else duration x frame rate rounded (0 when unknown).
    int64_t frameCount = 0;
  };

  /// Opens `path` and its first video stream's decoder; null with `error` set when it cannot.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const Info& info() const { return info_; }
  /// Decodes the next frame into `frame`; false at the end of the stream, or when the data is
  /// broken (then `error()` says why).
  bool Next(VideoFrame& frame);
  /// Back to the first frame.
  bool Rewind();
  /// Why decoding stopped early; empty at a clean end.
  const std::string& error() const { return error_; }

 private:
  struct Impl;
  VideoDecoder();
  std::unique_ptr<Impl> impl_;
  Info info_;
  std::string error_;
  int64_t nextIndex_ = 0;
};

}  // namespace engine
