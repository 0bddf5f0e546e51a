#pragma once
// A component that plays a video file into a render texture, with its first sound track in the
// mixer or muted. Decoding runs on a worker a few pictures ahead; each frame writes the picture due
// by the unscaled clock into the target. Events come on the main thread, from Update.
#include <memory>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "engine/video/video_clip.h"
#include "reflect/delegate.h"

namespace engine {

class VideoDecoder;

enum class VideoSource : int32_t { VideoClip = 0, Url = 1 };
/// Pictures go into `targetTexture`, or nowhere (the player only keeps time).
enum class VideoRenderMode : int32_t { RenderTexture = 2, APIOnly = 4 };
enum class VideoAudioOutputMode : int32_t { None = 0, Direct = 2 };
/// Pictures always fill the target.
enum class VideoAspectRatio : int32_t { Stretch = 5 };

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  /// A run on a fixed clock waits for each picture due, so that it shows the same ones every time.
  static void set_lockstep(bool on) { lockstep_ = on; }
  static bool lockstep() { return lockstep_; }

  VideoSource source = VideoSource::VideoClip;
  /// A local file: a path or a "file://" address. Other addresses, and paths with a ".." part, fail.
  std::string url;
  /// Kept for scripts; the player plays addresses, not clips.
  reflect::Ref<VideoClip> clip;
  bool playOnAwake = true;
  bool isLooping = false;
  /// Time starts only once the first picture is there.
  bool waitForFirstFrame = true;
  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  reflect::Ref<RenderTexture> targetTexture;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  VideoAspectRatio aspectRatio = VideoAspectRatio::Stretch;

  float get_playbackSpeed() const { return speed_; }
  void set_playbackSpeed(float speed);
  /// Track 0 is the file's first sound track; there are no others.
  void SetDirectAudioMute(int32_t track, bool mute);
  bool GetDirectAudioMute(int32_t track) const;
  int32_t get_audioTrackCount() const;

  /// Opens the file in the background; `isPrepared` turns true once its first picture is decoded.
  void Prepare();
  /// Prepares first when needed; resumes a paused video.
  void Play();
  void Pause();
  /// Ends playback and closes the file; the next Play starts over.
  void Stop();

  bool get_isPrepared() const { return prepared_; }
  bool get_isPlaying() const { return wanted_ && begun_ && !paused_; }
  bool get_isPaused() const { return paused_; }
  /// Seconds into the video.
  double get_time() const { return clock_; }
  /// The picture last shown, from 0; -1 before the first.
  int64_t get_frame() const { return frame_; }
  uint64_t get_frameCount() const;
  double get_length() const;
  float get_frameRate() const;
  uint32_t get_width() const;
  uint32_t get_height() const;

  /// (the player)
  reflect::Multicast<reflect::Ref<VideoPlayer>> started;
  /// (the player, what went wrong)
  reflect::Multicast<reflect::Ref<VideoPlayer>, std::string> errorReceived;
  /// (the player), at the end of the video, looping or not.
  reflect::Multicast<reflect::Ref<VideoPlayer>> loopPointReached;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void fail(std::string message);
  void close();
  void begin();
  void show(double time, bool wait);
  void start_sound();
  void stop_sound();

  static inline bool lockstep_ = false;
  std::unique_ptr<VideoDecoder> decoder_;
  std::string refused_;  ///< why the last Prepare could not open, reported in the next Update
  bool wanted_ = false;  ///< Play was called and no Stop since
  bool begun_ = false;   ///< playback began: time runs unless paused
  bool paused_ = false;
  bool at_end_ = false;  ///< a video that does not loop reached its end
  bool preparing_ = false, prepared_ = false;
  bool mute_ = false;
  float speed_ = 1;
  double clock_ = 0;
  int64_t frame_ = -1;
  int voice_ = -1;
  std::vector<uint8_t> shown_;  ///< the picture handed out last
};

}  // namespace engine
