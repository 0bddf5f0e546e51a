/*
 * Decodes one video file on a worker thread and hands its pictures to the caller by time. The
 * worker opens the file, decodes the sound whole if asked, publishes the file's figures and turns
 * Ready, then fills a short queue that take empties. One mutex guards the queue and the flags, and
 * one condition variable wakes both sides: the worker when there is room, a rewind or a stop, the
 * caller when a picture arrives or the state changes. Pixel buffers travel from worker to queue to
 * caller and back through a spare list, so steady playback reuses them.
 */
#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

// Media may come with patches: only the MP4 family's demuxer reads them, and only from local files,
// so that no path reaches the network or follows a playlist's entries.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";

// av_strerror writes a generic text even for a code it does not know, so the result is usable for
// any error.
std::string av_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

// The small structs from here on free their FFmpeg object when they leave scope, which covers each
// early return. The free functions accept a null pointer, so a half-opened one is fine too.
struct Demuxer {
  AVFormatContext* context = nullptr;
  ~Demuxer() { avformat_close_input(&context); }
};
// Declare it after the Demuxer it reads from, so that it is destroyed first. The stream index
// stays -1 until open_codec finds a track.
struct Codec {
  AVCodecContext* context = nullptr;
  int stream = -1;
  ~Codec() { avcodec_free_context(&context); }
};
struct Packet {
  AVPacket* packet = av_packet_alloc();
  ~Packet() { av_packet_free(&packet); }
};
struct Picture {
  AVFrame* frame = av_frame_alloc();
  ~Picture() { av_frame_free(&frame); }
};

// Returns an empty string on success and a readable reason otherwise. The demuxer owns the context
// in both cases.
std::string open_file(const std::string& path, Demuxer& demuxer) {
  // A function-local static runs its initializer once, even with several decoder threads. The log
  // level is global to the process.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
  // The context is allocated by hand because the format whitelist must be in place before
  // avformat_open_input probes the file.
  demuxer.context = avformat_alloc_context();
  // libavformat frees this string together with the context, so it needs a copy from its own
  // allocator, not the constant itself.
  demuxer.context->format_whitelist = av_strdup(kFormats);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The explicit file: prefix keeps a path containing a colon from being read as another protocol
  // name.
  const int opened = avformat_open_input(&demuxer.context, ("file:" + path).c_str(), nullptr, &options);
  // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
  // whether the open worked or not.
  av_dict_free(&options);
  if (opened < 0) return "cannot open \"" + path + "\": " + av_text(opened);  // the context is freed
  if (const int found = avformat_find_stream_info(demuxer.context, nullptr); found < 0)
    return "cannot read \"" + path + "\": " + av_text(found);
  return {};
}

/// Empty when it opened; `missing` is what to say when the file has no track of the kind.
std::string open_codec(AVFormatContext* file, AVMediaType kind, Codec& codec, const std::string& missing) {
  const AVCodec* found = nullptr;
  // Picks the track and its decoder in one call; a negative result means there is no usable track
  // and the caller's text is returned.
  codec.stream = av_find_best_stream(file, kind, -1, -1, &found, 0);
  if (codec.stream < 0) return missing;
  codec.context = avcodec_alloc_context3(found);
  avcodec_parameters_to_context(codec.context, file->streams[codec.stream]->codecpar);
  codec.context->thread_count = 2;
  if (const int opened = avcodec_open2(codec.context, found, nullptr); opened < 0)
    return std::string("cannot decode the ") + av_get_media_type_string(kind) + " track: " + av_text(opened);
  return {};
}

/// The first sound track, whole, as the mixer's 48 kHz stereo floats; nothing for a silent file.
std::string decode_sound(const std::string& path, std::vector<float>& out) {
  Demuxer demuxer;
  if (auto failed = open_file(path, demuxer); !failed.empty()) return failed;
  Codec codec;
  const std::string none = "none";
  // A file without sound is no failure: the marker text is turned back into an empty string and
  // out stays empty.
  if (auto failed = open_codec(demuxer.context, AVMEDIA_TYPE_AUDIO, codec, none); !failed.empty())
    return failed == none ? std::string() : failed;
  AVChannelLayout from{};
  // Some files give only a channel count. The default layout for that count is then assumed, so
  // two channels become plain stereo.
  if (codec.context->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&from, codec.context->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&from, &codec.context->ch_layout);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* resampler = nullptr;
  const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, audio_format::kRate, &from,
                                       codec.context->sample_fmt, codec.context->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&from);
  if (made < 0 || swr_init(resampler) < 0) {
    swr_free(&resampler);
    return "cannot convert the sound track of \"" + path + "\"";
  }
  // Appends one frame's samples to out; a null frame asks the resampler for what it still holds
  // back.
  const auto convert = [&](const AVFrame* frame) {
    // This is an upper bound, so the vector is grown first and trimmed afterwards. With two
    // channels, room 1100 and 1024 samples produced, it grows by 2200 floats and is cut back to
    // 2048 new ones.
    const int room = swr_get_out_samples(resampler, frame ? frame->nb_samples : 0);
    if (room <= 0) return;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * audio_format::kChannels);
    auto* into = reinterpret_cast<uint8_t*>(out.data() + at);
    const int got = swr_convert(resampler, &into, room,
                                frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                frame ? frame->nb_samples : 0);
    out.resize(at + static_cast<size_t>(std::max(got, 0)) * audio_format::kChannels);
  };
  Packet packet;
  Picture frame;
  const auto drain = [&] {
    while (avcodec_receive_frame(codec.context, frame.frame) == 0) {
      convert(frame.frame);
      av_frame_unref(frame.frame);
    }
  };
  while (av_read_frame(demuxer.context, packet.packet) >= 0) {
    if (packet.packet->stream_index == codec.stream && avcodec_send_packet(codec.context, packet.packet) >= 0)
      drain();
    av_packet_unref(packet.packet);
  }
  // A null packet tells the decoder that the input is over, so the drain after it yields the
  // frames still buffered. The resampler is flushed last because those frames pass through it.
  avcodec_send_packet(codec.context, nullptr);
  drain();
  convert(nullptr);
  swr_free(&resampler);
  return {};
}

}  // namespace

// Sizes below 1 are raised to 1 so that buffers and the scaler never get an empty picture. The
// thread starts last, once the options it reads are final.
VideoDecoder::VideoDecoder(Options options) : options_(std::move(options)) {
  options_.width = std::max(options_.width, 1);
  options_.height = std::max(options_.height, 1);
  worker_ = std::thread([this] { run(); });
}

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and going to sleep. The worker looks at it only between pictures, so the join can last through
// the opening and sound decoding.
VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

VideoDecoder::State VideoDecoder::state() const {
  std::lock_guard guard(lock_);
  return state_;
}

std::string VideoDecoder::error() const {
  std::lock_guard guard(lock_);
  return error_;
}

// A file that ended without a picture counts as ready too, otherwise a caller would wait for it
// forever.
bool VideoDecoder::first_frame_ready() const {
  std::lock_guard guard(lock_);
  return state_ == State::Ready && (!ready_.empty() || ended_);
}

void VideoDecoder::wait_ready() {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [&] {
    return state_ == State::Failed || (state_ == State::Ready && (!ready_.empty() || ended_));
  });
}

// With pictures at 0, 0.04 and 0.08 and time 0.05, the one at 0 is dropped because its successor
// is already due, and the one at 0.04 is handed out. The picture at 0.08 stays queued.
bool VideoDecoder::take(double time, bool wait, Frame& out) {
  std::unique_lock guard(lock_);
  for (;;) {
    bool dropped = false;
    while (ready_.size() >= 2 && ready_[1].time <= time) {
      spare_.push_back(std::move(ready_.front().pixels));
      ready_.pop_front();
      dropped = true;
    }
    // Dropping made room, and the worker may be asleep on a full queue; without this wake-up a
    // waiting caller could wait on it forever.
    if (dropped) changed_.notify_all();
    // Which picture is due is settled only when a later one is queued or the file has ended.
    const bool known = ended_ || (!ready_.empty() && ready_.back().time > time);
    if (known || !wait || state_ != State::Ready || rewind_) break;
    changed_.wait(guard);
  }
  if (ready_.empty() || ready_.front().time > time) return false;
  // The caller's previous buffer goes back to the worker here, so out should be the same frame on
  // each call.
  if (!out.pixels.empty()) spare_.push_back(std::move(out.pixels));
  out = std::move(ready_.front());
  ready_.pop_front();
  changed_.notify_all();
  return true;
}

bool VideoDecoder::finished(double time) const {
  std::lock_guard guard(lock_);
  return state_ == State::Ready && ended_ && ready_.empty() && !rewind_ && time >= end_time_;
}

// Only empties the queue and raises the flag; the seek itself happens on the worker, which alone
// touches the FFmpeg objects.
void VideoDecoder::rewind() {
  {
    std::lock_guard guard(lock_);
    for (auto& frame : ready_) spare_.push_back(std::move(frame.pixels));
    ready_.clear();
    ended_ = false;
    rewind_ = true;
  }
  changed_.notify_all();
}

void VideoDecoder::run() {
  Demuxer demuxer;
  Codec codec;
  std::string failed = open_file(options_.path, demuxer);
  if (failed.empty())
    failed = open_codec(demuxer.context, AVMEDIA_TYPE_VIDEO, codec,
                        "\"" + options_.path + "\" has no picture track");
  std::vector<float> sound;
  // Opens the file a second time with its own demuxer, so reading all the sound does not move the
  // picture track's position.
  if (failed.empty() && options_.sound) failed = decode_sound(options_.path, sound);
  if (!failed.empty()) {
    std::lock_guard guard(lock_);
    state_ = State::Failed;
    error_ = std::move(failed);
    changed_.notify_all();
    return;
  }
  const AVStream* stream = demuxer.context->streams[codec.stream];
  const double base = av_q2d(stream->time_base);
  const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const AVRational rate = av_guess_frame_rate(demuxer.context, const_cast<AVStream*>(stream), nullptr);
  {
    // The figures are written before the state turns Ready, under the same lock. Their getters
    // take no lock, so read them only after state() or wait_ready() has shown Ready.
    std::lock_guard guard(lock_);
    sound_ = std::move(sound);
    frame_rate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    length_ = stream->duration != AV_NOPTS_VALUE
                  ? static_cast<double>(stream->duration) * base
                  : static_cast<double>(demuxer.context->duration) / AV_TIME_BASE;
    // Without a stored count it is estimated: 10 seconds at 25 pictures a second give 250.
    frame_count_ = stream->nb_frames > 0 ? stream->nb_frames : std::llround(length_ * frame_rate_);
    picture_width_ = codec.context->width;
    picture_height_ = codec.context->height;
    state_ = State::Ready;
  }
  changed_.notify_all();

  const int width = options_.width, height = options_.height;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  SwsContext* scaler = nullptr;
  Packet packet;
  Picture frame;
  bool draining = false;
  double last = 0;
  for (;;) {
    {
      std::unique_lock guard(lock_);
      // After the last picture ended_ keeps the worker asleep here, with the file still open,
      // until a rewind or the destructor wakes it.
      changed_.wait(guard, [&] { return stopping_ || rewind_ || (!ended_ && ready_.size() < kAhead); });
      if (stopping_) break;
      if (rewind_) {
        rewind_ = false;
        guard.unlock();
        av_seek_frame(demuxer.context, codec.stream, start, AVSEEK_FLAG_BACKWARD);
        // Discards pictures buffered from before the seek and also lets a decoder that was
        // draining accept packets again.
        avcodec_flush_buffers(codec.context);
        draining = false;
        last = 0;
        continue;
      }
    }
    // The next picture; a damaged packet is skipped as players do.
    int received = avcodec_receive_frame(codec.context, frame.frame);
    while (received == AVERROR(EAGAIN)) {
      // All input was already given, so asking for more means the end; without this the loop would
      // never finish.
      if (draining) {
        received = AVERROR_EOF;
        break;
      }
      if (av_read_frame(demuxer.context, packet.packet) < 0) {
        draining = true;
        avcodec_send_packet(codec.context, nullptr);
      } else {
        if (packet.packet->stream_index == codec.stream) avcodec_send_packet(codec.context, packet.packet);
        av_packet_unref(packet.packet);
      }
      received = avcodec_receive_frame(codec.context, frame.frame);
    }
    if (received < 0) {
      std::lock_guard guard(lock_);
      // A rewind that arrived while the end was being reached wins: marking the end now would undo
      // its reset of ended_.
      if (!rewind_) {
        ended_ = true;
        const double step = frame_rate_ > 0 ? 1 / frame_rate_ : 0;
        // The last picture stays up for one frame step or until the stated length, whichever is
        // later: 9.96 plus 0.04 against a length of 10 gives 10.
        end_time_ = std::max(length_, last + step);
      }
      changed_.notify_all();
      continue;
    }
    const int64_t stamp = frame.frame->best_effort_timestamp != AV_NOPTS_VALUE
                              ? frame.frame->best_effort_timestamp
                              : frame.frame->pts;
    Frame out;
    // Times count from the track's start. With a time base of 1/12800, start 512 and stamp 1024
    // this gives 0.04 seconds. A picture without a stamp takes the time of the one before.
    out.time = stamp == AV_NOPTS_VALUE ? last : std::max(0.0, static_cast<double>(stamp - start) * base);
    last = out.time;
    {
      std::lock_guard guard(lock_);
      if (!spare_.empty()) {
        out.pixels = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    out.pixels.resize(bytes);
    scaler = sws_getCachedContext(scaler, frame.frame->width, frame.frame->height,
                                  static_cast<AVPixelFormat>(frame.frame->format), width, height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler) {
      // Textures keep their rows bottom first: write the picture upside down.
      uint8_t* rows[4] = {out.pixels.data() + (bytes - static_cast<size_t>(width) * 4), nullptr, nullptr,
                          nullptr};
      // The negative stride walks upwards from the last row. For a 2 by 2 picture of 16 bytes, the
      // first row lands at offset 8 and the second at 0.
      const int strides[4] = {-width * 4, 0, 0, 0};
      sws_scale(scaler, frame.frame->data, frame.frame->linesize, 0, frame.frame->height, rows, strides);
    }
    av_frame_unref(frame.frame);
    std::lock_guard guard(lock_);
    // The lock was free during scaling, so a rewind may have come in; this picture belongs to the
    // old run and only its buffer is kept.
    if (rewind_) {
      spare_.push_back(std::move(out.pixels));
      continue;
    }
    ready_.push_back(std::move(out));
    changed_.notify_all();
  }
  sws_freeContext(scaler);
}

}  // namespace engine
