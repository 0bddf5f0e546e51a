/*
 * Decodes sound files with libsndfile, reading from memory, and gives float frames at the mixer's
 * rate and channel count. AudioClip::parse chooses by length: a short clip is decoded at once into
 * `frames_`, while a longer one keeps a copy of its file bytes, and open_stream then makes a
 * SoundFileStream that decodes as it is read. Both ways convert through an SDL audio stream, push
 * its tail out with silence and cut the result to a computed length; only a short clip already in
 * the mixer's format skips that.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "engine/audio/audio_format.h"
#include "reflect/builder.h"

namespace engine {

namespace {

/// A file's bytes as libsndfile reads them.
struct SoundBytes {
  // Borrowed: the bytes must outlive the decoder that reads them. `at` stays within 0 and `size`,
  // which the read callback relies on.
  const uint8_t* data;
  sf_count_t size;
  sf_count_t at = 0;
};

sf_count_t sound_bytes_length(void* user) { return static_cast<SoundBytes*>(user)->size; }
sf_count_t sound_bytes_seek(sf_count_t offset, int whence, void* user) {
  auto& m = *static_cast<SoundBytes*>(user);
  // Any other `whence` counts from the start. The target is clamped: in 100 bytes, 10 past the end
  // lands on 100, and 20 back from position 5 lands on 0.
  const sf_count_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? m.size : 0;
  m.at = std::clamp<sf_count_t>(base + offset, 0, m.size);
  return m.at;
}
sf_count_t sound_bytes_read(void* out, sf_count_t count, void* user) {
  auto& m = *static_cast<SoundBytes*>(user);
  // Near the end this gives fewer bytes than asked, and 0 at the end, which tells libsndfile that
  // the file is over.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, m.size - m.at);
  std::memcpy(out, m.data + m.at, static_cast<size_t>(n));
  m.at += n;
  return n;
}
// Files are opened for reading only; this just fills the slot in the table.
sf_count_t sound_bytes_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t sound_bytes_tell(void* user) { return static_cast<SoundBytes*>(user)->at; }
SF_VIRTUAL_IO sound_bytes_io{sound_bytes_length, sound_bytes_seek, sound_bytes_read, sound_bytes_write,
                             sound_bytes_tell};

/// An open decoder over bytes it does not own.
class SoundDecoder {
 public:
  // A failed open leaves `file_` null without throwing; format() is where that shows.
  explicit SoundDecoder(base::ByteView bytes)
      : memory_{bytes.data(), static_cast<sf_count_t>(bytes.size())},
        file_(sf_open_virtual(&sound_bytes_io, SFM_READ, &info_, &memory_)) {}
  ~SoundDecoder() {
    if (file_) sf_close(file_);
  }
  // The open handle keeps the addresses of this object's members, and a copy would also close it
  // twice.
  SoundDecoder(const SoundDecoder&) = delete;

  /// The format's name, or null for a file this engine does not play.
  const char* format() const {
    // Callers need a non-null answer before they read or divide by the sample rate; this test is
    // what rules out a failed open and a zero rate.
    if (!file_ || info_.channels <= 0 || info_.samplerate <= 0) return nullptr;
    // libsndfile packs container and codec into one integer. WAV passes with any codec, while Ogg
    // passes only with Vorbis or Opus.
    const int container = info_.format & SF_FORMAT_TYPEMASK, codec = info_.format & SF_FORMAT_SUBMASK;
    if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) return "wav";
    if (container == SF_FORMAT_OGG && codec == SF_FORMAT_VORBIS) return "ogg";
    if (container == SF_FORMAT_OGG && codec == SF_FORMAT_OPUS) return "opus";
    return nullptr;
  }
  const SF_INFO& info() const { return info_; }
  sf_count_t read(float* out, sf_count_t frames) { return sf_readf_float(file_, out, frames); }
  void rewind() { sf_seek(file_, 0, SEEK_SET); }

 private:
  // Declared before `file_` because members are built in this order and opening the file uses both
  // of these.
  SoundBytes memory_;
  SF_INFO info_{};
  SNDFILE* file_;
};

/// The file's frames at its own rate and channel count, to the mixer's format.
class SoundResampler {
 public:
  SoundResampler(int channels, int rate)
      : stream_(SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                   audio_format::kChannels, audio_format::kRate)) {
    if (!stream_) base::fail(base::FailureKind::General, "cannot resample: {}", SDL_GetError());
  }
  ~SoundResampler() { SDL_FreeAudioStream(stream_); }
  SoundResampler(const SoundResampler&) = delete;

  void put(const float* in, int frames, int channels) {
    // SDL counts bytes: 100 stereo frames are 100 * 2 * 4 = 800.
    SDL_AudioStreamPut(stream_, in, frames * channels * static_cast<int>(sizeof(float)));
  }
  /// The resampler holds back the last few milliseconds even when flushed: silence pushes them out,
  /// and the caller keeps only the frames the input's length makes.
  void flush(int channels, int rate) {
    // Just over a twentieth of a second: 2206 frames at 44100.
    const std::vector<float> silence(static_cast<size_t>(rate / 20 + 1) * channels, 0.f);
    put(silence.data(), rate / 20 + 1, channels);
    SDL_AudioStreamFlush(stream_);
  }
  void clear() { SDL_AudioStreamClear(stream_); }
  int available() const { return SDL_AudioStreamAvailable(stream_) / audio_format::kFrameBytes; }
  int get(float* out, int frames) {
    return SDL_AudioStreamGet(stream_, out, frames * audio_format::kFrameBytes) / audio_format::kFrameBytes;
  }

 private:
  SDL_AudioStream* stream_;
};

/// Frames at the mixer's rate that `frames` at `rate` last.
int64_t resampled_length(int64_t frames, int rate) {
  // Adding half the divisor rounds to the nearest frame. A file already at kRate keeps its count,
  // and one at half that rate doubles it.
  return (frames * audio_format::kRate + rate / 2) / rate;
}

bool at_mixer_rate(const SF_INFO& info) {
  return info.samplerate == audio_format::kRate && info.channels == audio_format::kChannels;
}

/// `decoded` is the count of the file's own frames, which a file cut short makes less than it says.
std::vector<float> decode_whole_clip(SoundDecoder& decoder, int64_t& decoded) {
  const SF_INFO& info = decoder.info();
  // The count comes from the file's header; a negative one is raised to 0 before the unsigned
  // cast.
  std::vector<float> in(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * info.channels);
  const sf_count_t got = std::max<sf_count_t>(decoder.read(in.data(), info.frames), 0);
  decoded = got;
  // Drops the unfilled rest: a stereo file that claims 1000 frames but yields 600 keeps 1200
  // floats.
  in.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
  if (at_mixer_rate(info)) return in;
  SoundResampler resampler(info.channels, info.samplerate);
  resampler.put(in.data(), static_cast<int>(got), info.channels);
  resampler.flush(info.channels, info.samplerate);
  std::vector<float> out;
  // Each turn grows the buffer by what the resampler has ready, then cuts it back to what it
  // really delivered.
  for (int ready; (ready = resampler.available()) > 0;) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(ready) * audio_format::kChannels);
    out.resize(at + static_cast<size_t>(resampler.get(out.data() + at, ready)) * audio_format::kChannels);
  }
  // Cuts off the frames that only the flushing silence made. The min keeps a shorter result from
  // being padded.
  out.resize(std::min(out.size(),
                      static_cast<size_t>(resampled_length(got, info.samplerate)) * audio_format::kChannels));
  return out;
}

class SoundFileStream final : public ClipStream {
 public:
  explicit SoundFileStream(std::shared_ptr<const base::Bytes> bytes)
      : bytes_(std::move(bytes)),
        decoder_(base::ByteView(*bytes_)),
        channels_(decoder_.info().channels),
        resampler_(channels_, decoder_.info().samplerate) {}

  int read(float* out, int frames) override {
    // Capped at what is left of the computed length, so the flushing silence is not played as
    // extra sound. Once all of it is produced, reads return 0.
    frames = static_cast<int>(std::min<int64_t>(frames, length_ - produced_));
    int done = 0;
    while (done < frames) {
      done += resampler_.get(out + done * audio_format::kChannels, frames - done);
      // A filled request leaves through the loop's condition. After the end of the file the loop
      // goes on draining the resampler and breaks when it is empty, so a file cut short returns
      // fewer frames than asked.
      if (done == frames || ended_) {
        if (ended_ && resampler_.available() == 0) break;
        continue;
      }
      const sf_count_t got = decoder_.read(slice_.data(), kSlice);
      if (got > 0) resampler_.put(slice_.data(), static_cast<int>(got), channels_);
      // A short read is taken as the end of the file. `ended_` then keeps later turns from
      // decoding or flushing again.
      if (got < kSlice) {
        ended_ = true;
        resampler_.flush(channels_, decoder_.info().samplerate);
      }
    }
    produced_ += done;
    return done;
  }
  void rewind() override {
    decoder_.rewind();
    // Without this, converted frames left from the old position would play before the start of the
    // file.
    resampler_.clear();
    ended_ = false;
    produced_ = 0;
  }

 private:
  static constexpr int kSlice = 4096;
  // Declaration order matters: the decoder views these bytes, the resampler needs the decoder's
  // rate and channels, and `length_` is computed from the decoder.
  std::shared_ptr<const base::Bytes> bytes_;
  SoundDecoder decoder_;
  int channels_;
  SoundResampler resampler_;
  // In mixer frames, like `produced_`, and based on the frame count the header gives.
  int64_t length_ = resampled_length(decoder_.info().frames, decoder_.info().samplerate);
  int64_t produced_ = 0;
  // Holds kSlice whole frames, so 8192 floats for a stereo file.
  std::vector<float> slice_ = std::vector<float>(static_cast<size_t>(kSlice) * channels_);
  bool ended_ = false;
};

}  // namespace

reflect::Ref<AudioClip> AudioClip::parse(base::ByteView bytes, std::string name) {
  SoundDecoder decoder(bytes);
  const char* format = decoder.format();
  // An empty reference rather than a throw; prepare_asset turns it into its message.
  if (!format) return {};
  const SF_INFO& info = decoder.info();
  auto clip = reflect::make<AudioClip>();
  clip->name = std::move(name);
  clip->format = format;
  clip->channels = info.channels;
  clip->frequency = info.samplerate;
  // A clip of exactly kWholeSeconds is still decoded whole.
  if (static_cast<double>(info.frames) > kWholeSeconds * info.samplerate) {
    clip->samples = info.frames;
    // Copied because the view belongs to the caller, while streams may read the bytes much later.
    clip->bytes_ = std::make_shared<const base::Bytes>(bytes.begin(), bytes.end());
    return clip;
  }
  // `samples`, `channels` and `frequency` describe the file, but `frames_` is in the mixer's
  // format: one second at 22050 has 22050 samples and kRate frames. Here `samples` is the count
  // really decoded, not the header's.
  clip->frames_ = decode_whole_clip(decoder, clip->samples);
  return clip;
}

// The frames must be interleaved and already in the mixer's format, as nothing is converted here.
reflect::Ref<AudioClip> AudioClip::from_frames(std::vector<float> frames, std::string name) {
  auto clip = reflect::make<AudioClip>();
  clip->name = std::move(name);
  clip->format = "wav";
  clip->channels = audio_format::kChannels;
  clip->frequency = audio_format::kRate;
  clip->samples = static_cast<int64_t>(frames.size() / audio_format::kChannels);
  clip->frames_ = std::move(frames);
  return clip;
}

std::unique_ptr<ClipStream> AudioClip::open_stream() const {
  // Null for a clip held whole in `frames_`. Each stream has its own position and shares the
  // bytes, which therefore outlive the clip if a stream still plays.
  return bytes_ ? std::make_unique<SoundFileStream>(bytes_) : nullptr;
}

}  // namespace engine

VUSK_CLASS(engine::AudioClip, reflect::Object) {
  type.field("name", &Self::name);
  type.field("format", &Self::format);
  type.field("channels", &Self::channels);
  type.field("frequency", &Self::frequency);
  type.field("samples", &Self::samples);
  type.property("length", &Self::length);
}
