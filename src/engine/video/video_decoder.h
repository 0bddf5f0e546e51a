#pragma once
// One open video file. A worker thread opens it, decodes its first sound track whole (when asked)
// into the mixer's format, then keeps a few pictures decoded ahead, each scaled to the target's
// size as RGBA rows from the bottom up, ready to be written into a texture as they are.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class VideoDecoder {
 public:
  struct Options {
    std::string path;               ///< a local file
    int32_t width = 0, height = 0;  ///< of the pictures handed out
    bool sound = false;             ///< decode the first sound track
  };
  struct Frame {
    double time = 0;  ///< seconds from the first picture
    std::vector<uint8_t> pixels;
  };
  enum class State { Opening, Ready, Failed };

  /// Pictures decoded ahead of the one shown.
  static constexpr size_t kAhead = 4;

  explicit VideoDecoder(Options options);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;

  State state() const;
  /// Why it failed; empty otherwise.
  std::string error() const;
  /// Ready and the first picture is decoded (or the file has none left to give).
  bool first_frame_ready() const;
  /// Blocks until it failed or the first picture is ready.
  void wait_ready();
  /// Seconds, once ready.
  double length() const { return length_; }
  double frame_rate() const { return frame_rate_; }
  int64_t frame_count() const { return frame_count_; }
  int32_t picture_width() const { return picture_width_; }
  int32_t picture_height() const { return picture_height_; }
  /// 48 kHz stereo, interleaved; empty without sound. Complete once ready, unchanged until destroyed.
  const std::vector<float>& sound() const { return sound_; }

  /// Moves the latest picture due at `time` into `out`, dropping older ones; false when none is due
  /// that was not handed out already. With `wait` it first waits until the worker has decoded far
  /// enough to know which picture is due, so that a run on a fixed clock shows the same pictures.
  bool take(double time, bool wait, Frame& out);
  /// Every picture was handed out and `time` is past the last one's end.
  bool finished(double time) const;
  /// Back to the first picture.
  void rewind();

 private:
  void run();

  Options options_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  State state_ = State::Opening;
  std::string error_;
  std::deque<Frame> ready_;
  std::vector<std::vector<uint8_t>> spare_;  ///< buffers handed back, reused by the worker
  bool ended_ = false;                       ///< the worker decoded the last picture
  bool rewind_ = false;                      ///< asked to start over
  bool stopping_ = false;
  double end_time_ = 0;  ///< where the last picture stops showing
  double length_ = 0, frame_rate_ = 0;
  int64_t frame_count_ = 0;
  int32_t picture_width_ = 0, picture_height_ = 0;
  std::vector<float> sound_;
  std::thread worker_;
};

}  // namespace engine
