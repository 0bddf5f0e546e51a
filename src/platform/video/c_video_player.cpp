/*
 * Forwards play and stop requests through the device gateway to the plug-in class, and carries a
 * player's close notice over to the main thread.
 */
#include "platform/video/c_video_player.h"

#include "device/gateway.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

void CAndroidVideoPlayer::PlayVideo_Android(const std::string& path) {
  device::Gateway::current().call(PLUGIN_CLASS, "PlayVideo", {reflect::Value(path)});
}

void CAndroidVideoPlayer::StopVideo_Android() {
  device::Gateway::current().call(PLUGIN_CLASS, "StopVideo", {});
}

void CVideoPlayer::PlayVideo(const std::string& path) { CAndroidVideoPlayer::PlayVideo_Android(path); }

void CVideoPlayer::StopVideo() { CAndroidVideoPlayer::StopVideo_Android(); }

void OnClosedListener::onClosed() {
  engine::World* world = engine::World::current();
  if (!world || !action_) return;
  // The closure takes its own copy of the action, so it can still run if the listener is gone by
  // then. Without a current world the notice is dropped.
  world->post([action = action_] { action(); });
}

VUSK_CLASS(CVideoPlayer, void) {
  type.method("PlayVideo", &Self::PlayVideo);
  type.method("StopVideo", &Self::StopVideo);
}

VUSK_CLASS(OnClosedListener, reflect::Object) {
  type.static_field("INTERFACE", &Self::INTERFACE);
  type.constructor<reflect::Delegate<void()>>();
  type.method("onClosed", &Self::onClosed);
}
