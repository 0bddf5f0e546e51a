/*
 * Encodes a movie of solid colours, with a sine tone if wanted, into an MP4 through libavcodec and
 * libavformat. Both tracks are opened before the file header is written, because the header
 * describes them. Then come all pictures, all sound and the trailer, with each encoder drained by
 * a null frame at its end. One success flag runs through the steps, so a failure skips the later
 * ones but still reaches the cleanup.
 */
#include "movie_file.h"

#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace test_support {

namespace {

// Owns the encoder context only; the stream belongs to the format context and is freed with it.
struct Track {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  ~Track() { avcodec_free_context(&codec); }
};

/// Sends one frame (none: the end) and writes every packet it gives.
bool encode(AVFormatContext* file, Track& track, const AVFrame* frame) {
  if (avcodec_send_frame(track.codec, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  bool ok = true;
  for (;;) {
    const int got = avcodec_receive_packet(track.codec, packet);
    // EAGAIN means the encoder wants another frame first, EOF that it is drained after the null
    // frame. Neither is a failure.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
    if (got < 0) {
      ok = false;
      break;
    }
    // Times leave the encoder in its own time base, while the muxer may have chosen another for
    // the stream when the header was written.
    av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
    packet->stream_index = track.stream->index;
    // The call takes over the packet's data and leaves it blank, so the same packet can receive
    // the next one.
    if (av_interleaved_write_frame(file, packet) < 0) ok = false;
  }
  av_packet_free(&packet);
  return ok;
}

bool open_track(AVFormatContext* file, Track& track, AVCodecID id,
                void (*setup)(AVCodecContext*, const Movie&), const Movie& movie) {
  const AVCodec* encoder = avcodec_find_encoder(id);
  if (!encoder) return false;
  track.stream = avformat_new_stream(file, nullptr);
  track.codec = avcodec_alloc_context3(encoder);
  setup(track.codec, movie);
  // MP4 keeps codec headers in the file header instead of in the packets, and the encoder must
  // know this before it is opened.
  if (file->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(track.codec, encoder, nullptr) < 0) return false;
  // Only a wish at this point, which is why encode reads the stream's time base again for each
  // packet.
  track.stream->time_base = track.codec->time_base;
  return avcodec_parameters_from_context(track.stream->codecpar, track.codec) >= 0;
}

}  // namespace

bool write_movie(const std::filesystem::path& path, const Movie& movie) {
  // Applies to the whole process, not just to this movie.
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* file = nullptr;
  if (avformat_alloc_output_context2(&file, nullptr, "mp4", path.string().c_str()) < 0) return false;
  Track video, sound;
  bool ok = open_track(
      file, video, AV_CODEC_ID_MPEG4,
      [](AVCodecContext* c, const Movie& m) {
        c->width = m.width;
        c->height = m.height;
        c->time_base = {1, m.fps};
        c->framerate = {m.fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most one second of pictures between key frames.
        c->gop_size = m.fps;
        c->bit_rate = 2'000'000;
      },
      movie);
  if (ok && movie.tone_hz > 0)
    ok = open_track(
        file, sound, AV_CODEC_ID_AAC,
        [](AVCodecContext* c, const Movie&) {
          c->sample_fmt = AV_SAMPLE_FMT_FLTP;
          c->sample_rate = 48000;
          av_channel_layout_default(&c->ch_layout, 2);
          c->bit_rate = 192000;
          c->time_base = {1, 48000};
        },
        movie);
  ok = ok && avio_open(&file->pb, path.string().c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(file, nullptr) >= 0;
  const double seconds = movie.seconds_per_colour * static_cast<double>(movie.colours.size());
  AVFrame* frame = av_frame_alloc();
  if (ok) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = movie.width;
    frame->height = movie.height;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  // The defaults give 3 colours of 1 second at 30 pictures a second, so 90 pictures.
  const int64_t pictures = std::llround(seconds * movie.fps);
  for (int64_t i = 0; ok && i < pictures; ++i) {
    // Picture 45 at 30 fps and 1 second a colour lies at 1.5, so it shows colour 1. The min keeps
    // a rounding error from reaching past the last colour.
    const auto& rgb = movie.colours[std::min<size_t>(
        static_cast<size_t>(static_cast<double>(i) / movie.fps / movie.seconds_per_colour),
        movie.colours.size() - 1)];
    // Pure red (255, 0, 0) becomes y 81, u 90, v 240.
    const double r = rgb[0], g = rgb[1], b = rgb[2];  // studio-range BT.601
    const auto y = static_cast<uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
    const auto u = static_cast<uint8_t>(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
    const auto v = static_cast<uint8_t>(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    // The encoder may still hold the previous picture's buffer; this moves the frame to a buffer
    // of its own before it is painted over.
    ok = av_frame_make_writable(frame) >= 0;
    // Rows are stepped by linesize, which can be wider than the picture because of alignment.
    for (int row = 0; row < movie.height; ++row)
      std::fill_n(frame->data[0] + row * frame->linesize[0], movie.width, y);
    // The 4:2:0 colour planes have half the width and half the height.
    for (int row = 0; row < movie.height / 2; ++row) {
      std::fill_n(frame->data[1] + row * frame->linesize[1], movie.width / 2, u);
      std::fill_n(frame->data[2] + row * frame->linesize[2], movie.width / 2, v);
    }
    // Counts in the video time base of 1/fps, so the picture number is its time.
    frame->pts = i;
    ok = ok && encode(file, video, frame);
  }
  ok = ok && encode(file, video, nullptr);
  av_frame_free(&frame);
  if (ok && sound.codec) {
    AVFrame* block = av_frame_alloc();
    block->format = AV_SAMPLE_FMT_FLTP;
    block->sample_rate = 48000;
    // The AAC encoder sets its block size when opened, so this can be read only after open_track.
    block->nb_samples = sound.codec->frame_size;
    av_channel_layout_copy(&block->ch_layout, &sound.codec->ch_layout);
    ok = av_frame_get_buffer(block, 0) >= 0;
    const int64_t samples = std::llround(seconds * 48000);
    // Blocks are full-sized to the end. With 1024 samples a block, 3 seconds (144000 samples) take
    // 141 blocks, and the last holds 640 samples of tone and 384 of silence.
    for (int64_t at = 0; ok && at < samples; at += block->nb_samples) {
      ok = av_frame_make_writable(block) >= 0;
      for (int channel = 0; ok && channel < 2; ++channel) {
        auto* out = reinterpret_cast<float*>(block->data[channel]);
        for (int i = 0; i < block->nb_samples; ++i)
          out[i] = at + i < samples
                       ? movie.amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * movie.tone_hz *
                                                                       static_cast<double>(at + i) / 48000))
                       : 0.f;
      }
      // The sound time base is 1/48000, so the sample position is the time.
      block->pts = at;
      ok = ok && encode(file, sound, block);
    }
    ok = ok && encode(file, sound, nullptr);
    av_frame_free(&block);
  }
  if (ok) ok = av_write_trailer(file) >= 0;
  // The format context does not close the file it writes to, so this comes before freeing it, on
  // failure too.
  if (file->pb) avio_closep(&file->pb);
  avformat_free_context(file);
  return ok;
}

}  // namespace test_support
