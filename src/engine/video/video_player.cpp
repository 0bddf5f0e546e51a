/*
 * Plays a local video file as a component: it drives a VideoDecoder from Update, copies due
 * pictures into the target texture and runs the sound through a mixer voice. Prepare or Play
 * creates the decoder, Update waits until it is ready, and begin then starts clock, sound and
 * first picture. Each later Update advances the clock, shows what is due and handles looping or
 * the end. Problems found in Prepare are kept in a string and reported by the next Update, while
 * close returns everything to the unopened state.
 */
#include "engine/video/video_player.h"

#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/log/log.h"
#include "engine/render/gl/device.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/video/video_decoder.h"
#include "reflect/builder.h"

namespace engine {

namespace {

/// The file an address names; empty with `why` set when it is not a local file the player may open.
std::string local_path(const std::string& url, std::string& why) {
  std::string path = url;
  if (path.rfind("file://", 0) == 0) {
    path.erase(0, 7);
  } else if (path.find("://") != std::string::npos) {
    why = "only local files play, not \"" + url + "\"";
    return {};
  }
  if (path.empty()) {
    why = "no address to play";
    return {};
  }
  // Compares whole path parts, split at either slash: a/../b is refused, while a..b passes because
  // no part equals the two dots.
  for (size_t at = 0; at <= path.size();) {
    const size_t end = std::min(path.find_first_of("/\\", at), path.size());
    if (path.compare(at, end - at, "..") == 0) {
      why = "the address \"" + url + "\" leaves its folder";
      return {};
    }
    at = end + 1;
  }
  return path;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
// Goes through close so that the mixer voice is removed before the decoder whose samples it reads.
VideoPlayer::~VideoPlayer() { close(); }

void VideoPlayer::set_playbackSpeed(float speed) {
  // Infinity and NaN fall back to normal speed, and negative speeds become 0, which holds the
  // clock still without pausing the sound.
  speed_ = std::isfinite(speed) ? std::max(speed, 0.f) : 1.f;
}

// The setting is remembered even with no voice open, and start_sound applies it later. Only track
// 0 exists.
void VideoPlayer::SetDirectAudioMute(int32_t track, bool mute) {
  if (track != 0) return;
  mute_ = mute;
  if (voice_ >= 0) AudioEngine::instance().set_mute(voice_, mute_);
}

bool VideoPlayer::GetDirectAudioMute(int32_t track) const { return track == 0 && mute_; }

int32_t VideoPlayer::get_audioTrackCount() const {
  return prepared_ && decoder_ && !decoder_->sound().empty() ? 1 : 0;
}

uint64_t VideoPlayer::get_frameCount() const {
  // prepared_ is set only while a decoder exists and close clears both, so the getters here need
  // no null check of their own.
  return prepared_ ? static_cast<uint64_t>(decoder_->frame_count()) : 0;
}
double VideoPlayer::get_length() const { return prepared_ ? decoder_->length() : 0; }
float VideoPlayer::get_frameRate() const {
  return prepared_ ? static_cast<float>(decoder_->frame_rate()) : 0.f;
}
uint32_t VideoPlayer::get_width() const {
  return prepared_ ? static_cast<uint32_t>(decoder_->picture_width()) : 0;
}
uint32_t VideoPlayer::get_height() const {
  return prepared_ ? static_cast<uint32_t>(decoder_->picture_height()) : 0;
}

// Does nothing when a decoder or a pending refusal exists, so it may be called repeatedly. A
// refusal is only stored here; Update reports it, so errorReceived does not fire inside the
// caller's Prepare or Play.
void VideoPlayer::Prepare() {
  if (decoder_ || !refused_.empty()) return;
  if (source != VideoSource::Url) {
    refused_ = "the player plays addresses: set its source to Url";
    return;
  }
  std::string why;
  const std::string path = local_path(url, why);
  if (path.empty()) {
    refused_ = why;
    return;
  }
  VideoDecoder::Options options;
  options.path = path;
  const bool drawn = renderMode == VideoRenderMode::RenderTexture && targetTexture;
  // When nothing is drawn, pictures are scaled to 1 by 1, which keeps the clock and frame number
  // working at little cost. The target's size is read once, here.
  options.width = drawn ? targetTexture->width() : 1;
  options.height = drawn ? targetTexture->height() : 1;
  options.sound = audioOutputMode == VideoAudioOutputMode::Direct;
  decoder_ = std::make_unique<VideoDecoder>(std::move(options));
  preparing_ = true;
}

void VideoPlayer::Play() {
  // Resuming from a pause keeps clock and voice position; the lines after this handle a fresh
  // start.
  if (wanted_ && paused_) {
    paused_ = false;
    if (voice_ >= 0) AudioEngine::instance().set_paused(voice_, false);
    return;
  }
  if (wanted_) return;
  wanted_ = true;
  // at_end_ implies that the decoder is still open, since close clears the flag. begun_ is false
  // by then, so the next Update runs begin again.
  if (at_end_) {  // played to its end before: from the first picture again
    at_end_ = false;
    decoder_->rewind();
  }
  Prepare();
}

void VideoPlayer::Pause() {
  if (!wanted_ || paused_) return;
  paused_ = true;
  if (voice_ >= 0) AudioEngine::instance().set_paused(voice_, true);
}

void VideoPlayer::Stop() { close(); }

void VideoPlayer::close() {
  stop_sound();  // the voice reads the decoder's sound
  decoder_.reset();
  refused_.clear();
  wanted_ = begun_ = paused_ = at_end_ = false;
  preparing_ = prepared_ = false;
  clock_ = 0;
  frame_ = -1;
  // Emptied because a leftover buffer would otherwise be handed to the next decoder.
  shown_.clear();
}

// Takes the message by value because close clears refused_, where the text may come from. The
// handlers run last, on a closed player, so one of them may call Play again.
void VideoPlayer::fail(std::string message) {
  close();
  Log::write(LogType::Warning, "VideoPlayer " + name() + ": " + message);
  errorReceived(reflect::Ref<VideoPlayer>(this), message);
}

void VideoPlayer::Start() {
  if (playOnAwake && source == VideoSource::Url && !url.empty()) Play();
}

void VideoPlayer::Update() {
  const reflect::Ref<VideoPlayer> self(this);  // a handler may remove the component
  if (!refused_.empty()) return fail(std::move(refused_));
  if (!decoder_) return;
  if (preparing_) {
    // In lockstep the game waits for the decoder, so preparing does not depend on how fast the
    // worker runs.
    if (lockstep_) decoder_->wait_ready();
    if (decoder_->state() == VideoDecoder::State::Failed) return fail(decoder_->error());
    // With waitForFirstFrame off, an opened file is enough and the first picture may show up a
    // little later.
    if (!decoder_->first_frame_ready() &&
        (waitForFirstFrame || decoder_->state() != VideoDecoder::State::Ready))
      return;
    preparing_ = false;
    prepared_ = true;
  }
  if (!wanted_ || paused_) return;
  // The clock stays at 0 for this update and starts moving on the next one.
  if (!begun_) return begin();
  clock_ += static_cast<double>(Time::current().unscaled_delta_time()) * speed_;
  show(clock_, lockstep_);
  if (!decoder_->finished(clock_)) return;
  if (isLooping) {
    // Decoder, clock and voice all go back to the start together; missing one would leave sound
    // and picture apart.
    decoder_->rewind();
    clock_ = 0;
    if (voice_ >= 0) AudioEngine::instance().play(voice_, 0);
    show(0, lockstep_);
  } else {
    stop_sound();
    // The decoder stays open and prepared, so a later Play only needs a rewind.
    wanted_ = begun_ = false;
    at_end_ = true;
  }
  // Called last because a handler may stop or restart the player, which changes the fields used
  // above.
  loopPointReached(self);
}

void VideoPlayer::begin() {
  begun_ = true;
  clock_ = 0;
  start_sound();
  show(0, lockstep_);
  started(reflect::Ref<VideoPlayer>(this));
}

void VideoPlayer::show(double time, bool wait) {
  VideoDecoder::Frame frame;
  // Lends the last buffer to the decoder, which recycles it if a new picture is due. Otherwise it
  // comes back untouched in the same frame, so it is stored again before the early return.
  frame.pixels = std::move(shown_);
  const bool taken = decoder_->take(time, wait, frame);
  shown_ = std::move(frame.pixels);
  if (!taken) return;
  // The number is derived from the time: 0.4 seconds at 25 pictures a second is frame 10. It
  // advances even when no texture is written.
  frame_ = std::llround(frame.time * decoder_->frame_rate());
  if (renderMode != VideoRenderMode::RenderTexture || !targetTexture || targetTexture->destroyed()) return;
  gl::Device* device = gl::Device::current();
  const size_t bytes =
      static_cast<size_t>(targetTexture->width()) * static_cast<size_t>(targetTexture->height()) * 4;
  if (!device || shown_.size() != bytes) return;  // a target resized since Prepare keeps its picture
  // The write needs somewhere to count its statistics; this throwaway object serves when there is
  // no current render system.
  RenderStats ignored;
  device->write_pixels(*targetTexture, shown_.data(),
                       RenderSystem::current() ? RenderSystem::current()->mutable_stats() : ignored);
}

void VideoPlayer::start_sound() {
  if (audioOutputMode != VideoAudioOutputMode::Direct || decoder_->sound().empty()) return;
  AudioEngine& mixer = AudioEngine::instance();
  // A voice still held is reused, so starting again does not take a second one.
  if (voice_ < 0) voice_ = mixer.add_voice();
  if (voice_ < 0) {
    Log::write(LogType::Warning, "no voice left for the sound of " + url);
    return;
  }
  // The sound keeps its own pace whatever the playback speed.
  mixer.set_frames(voice_, &decoder_->sound());
  mixer.set_bus(voice_, AudioEngine::kOutput);
  mixer.set_mute(voice_, mute_);
  // The mixer must not loop by itself: Update restarts the voice together with the pictures.
  mixer.set_loop(voice_, false);
  mixer.play(voice_, 0);
}

void VideoPlayer::stop_sound() {
  if (voice_ >= 0) AudioEngine::instance().remove_voice(voice_);
  // The -1 marks that no voice is held, which makes a repeated call harmless.
  voice_ = -1;
}

// Disabling drops the file and the position, so a later Play opens it again from the beginning.
void VideoPlayer::OnDisable() { close(); }

void VideoPlayer::OnDestroy() { close(); }

}  // namespace engine

VUSK_ENUM(engine::VideoSource) {
  type.value("VideoClip", engine::VideoSource::VideoClip);
  type.value("Url", engine::VideoSource::Url);
}

VUSK_ENUM(engine::VideoRenderMode) {
  type.value("RenderTexture", engine::VideoRenderMode::RenderTexture);
  type.value("APIOnly", engine::VideoRenderMode::APIOnly);
}

VUSK_ENUM(engine::VideoAudioOutputMode) {
  type.value("None", engine::VideoAudioOutputMode::None);
  type.value("Direct", engine::VideoAudioOutputMode::Direct);
}

VUSK_ENUM(engine::VideoAspectRatio) { type.value("Stretch", engine::VideoAspectRatio::Stretch); }

// Properties given only a getter are read-only for scripts, while the plain fields can be changed
// at any time but are read by Prepare only when it opens the file, as with url and source.
VUSK_CLASS(engine::VideoPlayer, engine::Component) {
  type.field("source", &Self::source);
  type.field("url", &Self::url);
  type.field("clip", &Self::clip);
  type.field("playOnAwake", &Self::playOnAwake);
  type.field("isLooping", &Self::isLooping);
  type.field("waitForFirstFrame", &Self::waitForFirstFrame);
  type.field("renderMode", &Self::renderMode);
  type.field("targetTexture", &Self::targetTexture);
  type.field("audioOutputMode", &Self::audioOutputMode);
  type.field("aspectRatio", &Self::aspectRatio);
  type.property("playbackSpeed", &Self::get_playbackSpeed, &Self::set_playbackSpeed);
  type.method("SetDirectAudioMute", &Self::SetDirectAudioMute);
  type.method("GetDirectAudioMute", &Self::GetDirectAudioMute);
  type.property("audioTrackCount", &Self::get_audioTrackCount);
  type.method("Prepare", &Self::Prepare);
  type.method("Play", &Self::Play);
  type.method("Pause", &Self::Pause);
  type.method("Stop", &Self::Stop);
  type.property("isPrepared", &Self::get_isPrepared);
  type.property("isPlaying", &Self::get_isPlaying);
  type.property("isPaused", &Self::get_isPaused);
  type.property("time", &Self::get_time);
  type.property("frame", &Self::get_frame);
  type.property("frameCount", &Self::get_frameCount);
  type.property("length", &Self::get_length);
  type.property("frameRate", &Self::get_frameRate);
  type.property("width", &Self::get_width);
  type.property("height", &Self::get_height);
  // The three events are exposed as fields, so scripts attach their handlers to the component
  // itself.
  type.field("started", &Self::started);
  type.field("errorReceived", &Self::errorReceived);
  type.field("loopPointReached", &Self::loopPointReached);
}
