/*
 * Plays one video from a URL into a temporary render texture, shows it on an optional raw image
 * and reports start and finish to the caller's actions. Initialize prepares everything but does
 * not start playback; Play does that. The player's events come back through the three handlers,
 * which only report, so the owner still has to call DestroyVideo. Valid marks the span between
 * SetUp and DestroyVideo, and both the teardown and the focus handling do nothing outside it.
 */
#include "platform/video/full_screen_video_controller.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace {

std::string frame_number() { return std::to_string(engine::Time::current().frame_count()); }

}  // namespace

// Looks again when the cached component has lost its scene object, as a reference can outlast the
// object it belonged to. It finds a controller already in the scene and does not create one.
reflect::Ref<FullScreenVideoController> FullScreenVideoController::get_Instance() {
  if (!_instance || !_instance->object())
    _instance = engine::SceneObject::FindObjectOfType(reflect::type_of<FullScreenVideoController>())
                    .as<FullScreenVideoController>();
  return _instance;
}

// Has to run before the other methods, which use _videoPlayer without a null check; the
// VideoPlayer must sit on the same scene object.
void FullScreenVideoController::Awake() {
  VUSK_HOTFIX(&FullScreenVideoController::Awake);
  engine::World::get().dont_destroy_on_load(*object());
  _videoPlayer = object()->GetComponent<engine::VideoPlayer>();
}

void FullScreenVideoController::OnDestroy() {
  DestroyVideo();
  if (_instance.get() == this) _instance = nullptr;
}

// Call DestroyVideo before initializing again: SetUp takes a new texture and adds the handlers
// without releasing earlier ones. The image and actions are stored first because SetUp reads
// _rawImage and the handlers read the actions.
void FullScreenVideoController::Initialize(const reflect::Ref<engine::RawImage>& rawImage,
                                           const std::string& path, int32_t width, int32_t height,
                                           const reflect::Delegate<void()>& startAction,
                                           const reflect::Delegate<void(bool)>& finishAction,
                                           const std::string& eventType) {
  VUSK_HOTFIX(&FullScreenVideoController::Initialize, rawImage, path, width, height, startAction,
              finishAction, eventType);
  _rawImage = rawImage;
  _startAction = startAction;
  _finishAction = finishAction;
  _eventType = eventType;
  _startTime = engine::Time::current().time();
  SetUp(path, width, height);
}

void FullScreenVideoController::SetUp(const std::string& path, int32_t width, int32_t height) {
  VUSK_HOTFIX(&FullScreenVideoController::SetUp, path, width, height);
  _renderTexture =
      engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::Default);
  _videoPlayer->source = engine::VideoSource::Url;
  _videoPlayer->url = path;
  _videoPlayer->renderMode = engine::VideoRenderMode::RenderTexture;
  _videoPlayer->targetTexture = _renderTexture;
  if (_rawImage) _rawImage->set_texture(_renderTexture);
  _videoPlayer->started.add({this, &FullScreenVideoController::OnStarted});
  _videoPlayer->errorReceived.add({this, &FullScreenVideoController::OnErrorReceived});
  _videoPlayer->loopPointReached.add({this, &FullScreenVideoController::OnLoopPointReached});
  // Set last, once there is a texture and a full set of handlers for DestroyVideo to undo.
  Valid = true;
}

void FullScreenVideoController::OnStarted(reflect::Ref<engine::VideoPlayer>) {
  D::Log(reflect::Value("!!! OnStarted: " + frame_number()));
  if (_startAction) _startAction();
}

// Finish with false means an error, with true that the end was reached. The action is not cleared
// after the call, so it can be called again if the player raises another event before
// DestroyVideo.
void FullScreenVideoController::OnErrorReceived(reflect::Ref<engine::VideoPlayer>, std::string message) {
  D::Log(reflect::Value("!!! OnErrorReceived: " + frame_number() + ", " + message));
  if (_finishAction) _finishAction(false);
}

void FullScreenVideoController::OnLoopPointReached(reflect::Ref<engine::VideoPlayer>) {
  D::Log(reflect::Value("!!! OnLoopPointReached: " + frame_number()));
  if (_finishAction) _finishAction(true);
}

// Stop and Pause mute audio track 0, so Play has to unmute it or a resumed video would stay
// silent.
void FullScreenVideoController::Play() {
  VUSK_HOTFIX(&FullScreenVideoController::Play);
  _videoPlayer->SetDirectAudioMute(0, false);
  _videoPlayer->Play();
}

void FullScreenVideoController::Stop() {
  VUSK_HOTFIX(&FullScreenVideoController::Stop);
  _videoPlayer->SetDirectAudioMute(0, true);
  _videoPlayer->Stop();
}

void FullScreenVideoController::Pause() {
  VUSK_HOTFIX(&FullScreenVideoController::Pause);
  _videoPlayer->SetDirectAudioMute(0, true);
  _videoPlayer->Pause();
}

bool FullScreenVideoController::IsPlaying() {
  VUSK_HOTFIX(&FullScreenVideoController::IsPlaying);
  return _videoPlayer->get_isPlaying();
}

bool FullScreenVideoController::IsPaused() {
  VUSK_HOTFIX(&FullScreenVideoController::IsPaused);
  return _videoPlayer->get_isPaused();
}

// Can be called repeatedly, and OnDestroy calls it too; the Valid check makes further calls return
// at once.
void FullScreenVideoController::DestroyVideo() {
  VUSK_HOTFIX(&FullScreenVideoController::DestroyVideo);
  if (!Valid) return;
  // Cleared before Stop, so an event raised while the player shuts down no longer reaches the
  // caller.
  _startAction = nullptr;
  _finishAction = nullptr;
  engine::RenderTexture::ReleaseTemporary(_renderTexture);
  _renderTexture = nullptr;
  if (_rawImage) _rawImage->set_texture(nullptr);
  _rawImage = nullptr;
  Stop();
  _videoPlayer->clip = nullptr;
  _videoPlayer->targetTexture = nullptr;
  // Each pair of object and method must match the one added in SetUp for the removal to find it.
  _videoPlayer->started.remove({this, &FullScreenVideoController::OnStarted});
  _videoPlayer->errorReceived.remove({this, &FullScreenVideoController::OnErrorReceived});
  _videoPlayer->loopPointReached.remove({this, &FullScreenVideoController::OnLoopPointReached});
  _pausedByFocus = false;
  Valid = false;
}

void FullScreenVideoController::OnApplicationFocus(bool focus) {
  VUSK_HOTFIX(&FullScreenVideoController::OnApplicationFocus, focus);
  if (!Valid) return;
  if (focus) {
    if (!_pausedByFocus) return;
    _pausedByFocus = false;
    Play();
    return;
  }
  const bool was_paused = _videoPlayer->get_isPaused();
  Pause();
  // Remembers whether this loss of focus caused the pause. A playing video gives true and resumes
  // when focus returns; one the user had already paused gives false and stays paused. The second
  // check leaves the flag false if Pause had no effect, for instance on a video that is not
  // playing.
  _pausedByFocus = !was_paused && _videoPlayer->get_isPaused();
  // Sent for a loss of focus even if the video was already paused.
  WritePlayfabOnNotFocus();
}

void FullScreenVideoController::WritePlayfabOnNotFocus() {
  VUSK_HOTFIX(&FullScreenVideoController::WritePlayfabOnNotFocus);
  D::Log(reflect::Value("!!! WritePlayfabOnNotFocus video begin"));
  const std::string& url = _videoPlayer->url;
  // Only the part after the last slash is reported: "videos/intro.mp4" gives "intro.mp4", and a
  // URL without a slash is used whole.
  const size_t slash = url.rfind('/');
  const double seconds =
      static_cast<double>(engine::Time::current().time()) - static_cast<double>(_startTime);
  // A reference, so the entries are written straight into the manager's dictionary and replace
  // earlier values under the same keys.
  auto& body = EventPostManager::Inst().GetCacheDict();
  body["path"] = reflect::Value(slash == std::string::npos ? url : url.substr(slash + 1));
  body["event_type"] = reflect::Value(_eventType);
  body["action"] = reflect::Value(std::string("OnPause"));
  // Seconds since Initialize, not time watched, so waiting and pauses count as well. Fractions
  // round up: 12.2 becomes "13", while exactly 12 stays "12".
  body["time"] = reflect::Value(std::to_string(static_cast<int64_t>(std::ceil(seconds))));
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk("client_app_play_video", body);
  D::Log(reflect::Value("!!! WritePlayfabOnNotFocus video end"));
}

// The three player event handlers are not registered here; they are attached directly in SetUp.
VUSK_CLASS(FullScreenVideoController, engine::Component) {
  type.static_property("Instance", &Self::get_Instance);
  type.field("Valid", &Self::Valid);
  type.field("_videoPlayer", &Self::_videoPlayer);
  type.field("_rawImage", &Self::_rawImage);
  type.field("_renderTexture", &Self::_renderTexture);
  type.field("_startAction", &Self::_startAction);
  type.field("_finishAction", &Self::_finishAction);
  type.field("_eventType", &Self::_eventType);
  type.field("_startTime", &Self::_startTime);
  type.method("Initialize", &Self::Initialize);
  type.method("Play", &Self::Play);
  type.method("Stop", &Self::Stop);
  type.method("Pause", &Self::Pause);
  type.method("IsPlaying", &Self::IsPlaying);
  type.method("IsPaused", &Self::IsPaused);
  type.method("DestroyVideo", &Self::DestroyVideo);
  type.method("Awake", &Self::Awake);
  type.method("OnApplicationFocus", &Self::OnApplicationFocus);
  type.method("SetUp", &Self::SetUp);
  type.method("WritePlayfabOnNotFocus", &Self::WritePlayfabOnNotFocus);
}
