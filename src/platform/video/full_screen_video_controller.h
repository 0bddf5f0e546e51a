#pragma once
// Full-screen video: the engine's player beside this component renders into a temporary render
// texture that a raw image shows, with start, error and end callbacks, and an analytics event when
// the player leaves the application during the video.
#include <string>

#include "engine/canvas/image.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "engine/video/video_player.h"
#include "reflect/delegate.h"

class FullScreenVideoController : public engine::Component {
 public:
  /// Found in the scene by type on the first request and kept; null when there is none.
  static reflect::Ref<FullScreenVideoController> get_Instance();

  bool Valid = false;
  reflect::Ref<engine::VideoPlayer> _videoPlayer;
  reflect::Ref<engine::RawImage> _rawImage;
  reflect::Ref<engine::RenderTexture> _renderTexture;
  reflect::Delegate<void()> _startAction;
  reflect::Delegate<void(bool)> _finishAction;
  std::string _eventType;
  float _startTime = 0;

  void Initialize(const reflect::Ref<engine::RawImage>& rawImage, const std::string& path, int32_t width,
                  int32_t height, const reflect::Delegate<void()>& startAction,
                  const reflect::Delegate<void(bool)>& finishAction, const std::string& eventType);
  void Play();
  void Stop();
  void Pause();
  bool IsPlaying();
  bool IsPaused();
  void DestroyVideo();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  /// Initialize's second half: the render texture, the player's address and target, the events.
  void SetUp(const std::string& path, int32_t width, int32_t height);
  /// Posts "client_app_play_video" with the time played so far.
  void WritePlayfabOnNotFocus();

 private:
  void OnStarted(reflect::Ref<engine::VideoPlayer> player);
  void OnErrorReceived(reflect::Ref<engine::VideoPlayer> player, std::string message);
  void OnLoopPointReached(reflect::Ref<engine::VideoPlayer> player);

  static inline reflect::Ref<FullScreenVideoController> _instance;
  bool _pausedByFocus = false;  ///< only a video the loss of focus paused plays again on its return
};
