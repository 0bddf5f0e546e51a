/*
 * Plays one video at a time in a full-screen overlay made of a canvas, a stretched picture and a
 * player, the last two sharing one temporary render texture. The plug-in's handlers touch no scene
 * object themselves: they post open() or close_shown() to the world. The end of the video, an
 * error, a press and "StopVideo" all lead to close(), which destroys the root, and OnDestroy then
 * gives the texture back. The static reference to the open root is how a later call finds the
 * overlay.
 */
#include "device/desktop/video_plugin.h"

#include "base/failure.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/video/video_player.h"
#include "reflect/builder.h"

namespace device {

namespace {

constexpr const char* kVideoClass = "com.corvane.tools.VideoPlayer";

/// The overlay's root: closes it when the video ends or fails, or at a tap.
class VideoOverlay : public engine::Component {
 public:
  // Null when no overlay is open. An overlay clears it only while it still names its own object,
  // so one that is destroyed late cannot wipe the reference to its successor.
  static inline reflect::Ref<engine::SceneObject> shown;

  reflect::Ref<engine::RenderTexture> picture;

  void Update() override {
    if (engine::Input::GetMouseButtonDown(0)) return close();
    for (const auto& touch : engine::Input::touches())
      if (touch.phase == engine::TouchPhase::Began) return close();
  }
  void ended(reflect::Ref<engine::VideoPlayer>) { close(); }
  void failed(reflect::Ref<engine::VideoPlayer>, std::string) { close(); }
  // The texture is released here and not in close(), so it is also given back when the object is
  // destroyed by some other route.
  void OnDestroy() override {
    if (shown.get() == object()) shown = nullptr;
    if (picture) engine::RenderTexture::ReleaseTemporary(picture);
    picture = nullptr;
  }

  void close() {
    if (!object()) return;
    if (shown.get() == object()) shown = nullptr;
    if (auto player = object()->GetComponent<engine::VideoPlayer>()) player->Stop();
    engine::Destroy(gameObject());
  }

  static void close_shown() {
    if (shown)
      if (auto overlay = shown->GetComponent<VideoOverlay>()) overlay->close();
    shown = nullptr;
  }
};

void open(const std::string& path) {
  // An earlier video is closed first, so two overlays never compete for `shown`.
  VideoOverlay::close_shown();
  auto& world = engine::World::get();
  auto root = world.create_object("VideoPlayerOverlay");
  world.dont_destroy_on_load(*root);
  root->transform().upgrade();
  auto canvas = root->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas->set_sortingOrder(32000);  // above every window
  root->AddComponent<engine::GraphicRaycaster>();

  auto view = engine::SceneObject::Create("Picture");
  auto& frame = view->transform().upgrade();
  view->transform().SetParent(&root->transform(), false);
  // Anchors at 0 and 1 with zero offsets tie the picture's edges to its parent's: under a
  // 1920x1080 parent it spans 1920x1080, and it follows a change of size.
  frame.set_anchor_min({0, 0});
  frame.set_anchor_max({1, 1});
  frame.set_offset_min({0, 0});
  frame.set_offset_max({0, 0});
  auto overlay = root->AddComponent<VideoOverlay>();
  // The lower bound of 1 keeps the size valid when the screen reports none: 0x0 asks for a 1x1
  // texture.
  overlay->picture = engine::RenderTexture::GetTemporary(std::max(engine::Screen::width(), 1),
                                                         std::max(engine::Screen::height(), 1), 0);
  view->AddComponent<engine::RawImage>()->set_texture(overlay->picture);

  auto player = root->AddComponent<engine::VideoPlayer>();
  // Playback waits for Play() below, when the source, the target and both callbacks are in place,
  // so an early error already finds its handler.
  player->playOnAwake = false;
  player->source = engine::VideoSource::Url;
  player->url = path;
  player->targetTexture = overlay->picture;
  player->loopPointReached.add({overlay.get(), &VideoOverlay::ended});
  player->errorReceived.add({overlay.get(), &VideoOverlay::failed});
  player->Play();
  VideoOverlay::shown = root;
}

}  // namespace

std::shared_ptr<Plugin> make_video_plugin() {
  auto table = std::make_shared<MethodTable>(kVideoClass);
  table->on("PlayVideo", [](const Arguments& args) {
    if (args.size() != 1)
      base::fail(base::FailureKind::Argument, "{}.PlayVideo takes 1 argument, not {}", kVideoClass,
                 args.size());
    const auto path = unbox<std::string>(args[0], "PlayVideo");
    // The path is captured by value because the job may run after this handler and its arguments
    // are gone.
    engine::World::get().post([path] { open(path); });
    return reflect::Value();
  });
  table->on("StopVideo", [](const Arguments&) {
    engine::World::get().post([] { VideoOverlay::close_shown(); });
    return reflect::Value();
  });
  return table;
}

}  // namespace device

VUSK_CLASS(device::VideoOverlay, engine::Component) {}
