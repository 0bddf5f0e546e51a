/*
 * Draws a frame when the world calls back: it clears the screen, renders the active cameras, draws
 * the overlay and then saves queued screenshots. In each pass the draw sources fill one list,
 * which is filtered by the camera's mask, sorted and handed to the device. A camera with image
 * effects draws into a temporary first, and the effects carry the picture on to its target. The
 * list and its order are members reused by every pass, so one pass must be drawn before the next
 * collects.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// The system that Camera::Render reaches through current(); the one constructed last takes the
// place.
RenderSystem* live = nullptr;

std::vector<Camera::PostRender>& post_render_handlers() {
  static std::vector<Camera::PostRender> handlers;
  return handlers;
}

void notify_post_render(Camera& camera) {
  auto& handlers = post_render_handlers();
  if (handlers.empty()) return;
  // A handler may remove itself or others: call only those still registered when their turn comes.
  const auto snapshot = handlers;
  const reflect::Ref<Camera> handle(&camera);
  // A handler added during this loop is not in the snapshot and first runs at the next
  // notification.
  for (const auto& handler : snapshot)
    if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) handler(handle);
}

// A camera's pass: its matrices and the scene's fog.
PassView camera_pass(const Camera& camera) {
  PassView pass;
  pass.view = camera.view_matrix();
  pass.view_projection = camera.projection_matrix() * pass.view;
  // With fog off the pass keeps PassView's defaults; otherwise fog_mode is the enum's number, 1 to
  // 3.
  if (RenderSettings::fog) {
    pass.fog_mode = static_cast<int32_t>(RenderSettings::fogMode);
    pass.fog_color = RenderSettings::fogColor;
    pass.fog_density = RenderSettings::fogDensity;
    pass.fog_start = RenderSettings::fogStartDistance;
    pass.fog_end = RenderSettings::fogEndDistance;
  }
  return pass;
}

}  // namespace

bool draws_before(const DrawItem& a, const DrawItem& b) {
  const SortKey &x = a.key, &y = b.key;
  if (x.layer_value != y.layer_value) return x.layer_value < y.layer_value;
  if (x.order != y.order) return x.order < y.order;
  if (x.queue != y.queue) return x.queue < y.queue;
  // Queues are equal here. Above 2500 the farther item goes first, as blending needs; otherwise
  // the nearer does. Of distances 3 and 8, queue 3000 draws 8 first and queue 2000 draws 3 first.
  if (x.distance != y.distance) return x.queue > 2500 ? x.distance > y.distance : x.distance < y.distance;
  return x.sequence < y.sequence;
}

void sort_items(const DrawList& list, std::vector<const DrawItem*>& order) {
  order.clear();
  // The order points into the list's own storage, so items must not be added or erased between
  // sorting and drawing.
  for (const DrawItem& item : list.items()) order.push_back(&item);
  // Ties keep the order pushed (items sit in one array): a total order, sorted without a buffer.
  std::sort(order.begin(), order.end(), [](const DrawItem* a, const DrawItem* b) {
    if (draws_before(*a, *b)) return true;
    return !draws_before(*b, *a) && a < b;
  });
}

void Camera::AddPostRender(PostRender handler) {
  if (handler) post_render_handlers().push_back(std::move(handler));
}

void Camera::RemovePostRender(const PostRender& handler) {
  auto& handlers = post_render_handlers();
  // Removes one registration, so a handler added twice still runs once.
  if (auto it = std::find(handlers.begin(), handlers.end(), handler); it != handlers.end())
    handlers.erase(it);
}

void Camera::Render() {
  // Does nothing without a render system. The camera need not be enabled, since only render_frame
  // tests that.
  if (RenderSystem* system = RenderSystem::current()) system->render_camera(*this);
}

RenderSystem::RenderSystem(World& world, Display& display) : world_(world), display_(display) {
  live = this;
  // The callback captures this, so the destructor has to unregister it.
  callback_ = world_.add_render_callback([this] { render_frame(); });
}

RenderSystem::~RenderSystem() {
  world_.remove_render_callback(callback_);
  // If a newer system has taken over, it stays current.
  if (live == this) live = nullptr;
}

RenderSystem* RenderSystem::current() { return live; }

void RenderSystem::draw_list(const Camera* camera, const PassView& pass) {
  list_.clear();
  // By index: a source may unregister another while it collects.
  const auto& sources = DrawSource::all();
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->collect(camera, list_);
  if (camera) {
    const uint32_t mask = static_cast<uint32_t>(camera->cullingMask);
    // The range test comes first because shifting by a layer outside 0 to 31 is undefined. Mask 5
    // has bits 0 and 2 set and keeps just those layers.
    std::erase_if(list_.items(), [mask](const DrawItem& item) {
      return item.layer < 0 || item.layer > 31 || !(mask & (1u << item.layer));
    });
  }
  sort_items(list_, order_);
  display_.device().draw(order_, pass, stats_);
}

void RenderSystem::draw_camera(Camera& camera, const RenderTexture* target) {
  gl::Device& device = display_.device();
  // Bound before the viewport and the clear, which are meant for this target; null stands for the
  // screen.
  device.bind_target(target);
  const Rect pixels = camera.pixelRect();
  device.set_viewport(pixels);
  const bool color =
      camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
  // Skybox clears to the background colour just as SolidColor does. Depth is cleared for every
  // setting but Nothing, so a depth-only camera draws over the colours already there.
  device.clear(color, camera.clearFlags != CameraClearFlags::Nothing, camera.backgroundColor);
  draw_list(&camera, camera_pass(camera));
  device.bind_target(nullptr);
}

void RenderSystem::render_camera(Camera& camera) {
  const reflect::Ref<RenderTexture>& target = camera.targetTexture;
  if (target && target->destroyed()) return;  // its target is gone: nothing to draw into
  const Rect pixels = camera.pixelRect();
  if (pixels.width < 1 || pixels.height < 1) return;
  ++stats_.cameras;
  // Holding references keeps each effect's memory valid if an earlier effect destroys it; the
  // destroyed() test below then skips it.
  std::vector<reflect::Ref<Component>> effects;  // none for most cameras: no allocation
  for (const auto& component : camera.object()->components())
    if (auto* effect = dynamic_cast<ImageEffect*>(component.get()); effect && component->isActiveAndEnabled())
      effects.emplace_back(component.get());
  auto replay = [&camera](CameraEvent event, const reflect::Ref<RenderTexture>& current) {
    if (camera.command_buffers().empty()) return;
    const auto buffers = camera.command_buffers();  // a buffer's globals may reach code that edits the list
    for (const auto& [at, buffer] : buffers)
      if (at == event && buffer && !buffer->destroyed()) buffer->execute(camera, current);
  };
  if (effects.empty()) {
    draw_camera(camera, target.get());
    replay(CameraEvent::BeforeImageEffects, target);
  } else {
    // Drawn into a temporary of the target's size, then through each effect in turn.
    reflect::Ref<RenderTexture> source =
        RenderTexture::GetTemporary(camera.targetWidth(), camera.targetHeight(), 24);
    draw_camera(camera, source.get());
    replay(CameraEvent::BeforeImageEffects, source);
    // With three effects the camera draws into T0, then the effects go T0 to T1, T1 to T2 and T2
    // to the camera's target.
    for (size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      // Only the first temporary asks for depth, as the scene is drawn there; effects merely blit.
      reflect::Ref<RenderTexture> destination =
          last ? target : RenderTexture::GetTemporary(source->width(), source->height(), 0);
      if (!effects[i]->destroyed()) {
        // A throwing effect is logged here, so the release below still happens and the frame goes
        // on.
        try {
          dynamic_cast<ImageEffect*>(effects[i].get())->OnRenderImage(source, destination);
        } catch (const std::exception& failure) {
          Log::write(LogType::Exception, failure.what());
        }
      }
      // The source has been read and can go back. After the last round source is the camera's own
      // target, which is never released.
      RenderTexture::ReleaseTemporary(source);
      source = destination;
    }
  }
  replay(CameraEvent::AfterImageEffects, target);
  replay(CameraEvent::AfterEverything, target);
  notify_post_render(camera);
}

void RenderSystem::render_frame() {
  stats_ = {};
  gl::Device& device = display_.device();
  // The size is matched before anything is drawn, so that the whole frame uses one size.
  if (device.width() != Screen::width() || device.height() != Screen::height())
    device.resize(Screen::width(), Screen::height());
  device.bind_target(nullptr);
  device.set_viewport(Rect(0, 0, float(device.width()), float(device.height())));
  // Areas that no camera covers stay black.
  device.clear(true, true, Color(0, 0, 0, 1));
  Camera::GetAllCameras(cameras_);
  for (const auto& camera : cameras_)
    if (camera && camera->isActiveAndEnabled()) render_camera(*camera);
  cameras_.clear();  // holds no camera between frames
  // Screen-space canvases over everything, in pixels from the lower left.
  device.bind_target(nullptr);
  const auto w = float(device.width()), h = float(device.height());
  device.set_viewport(Rect(0, 0, w, h));
  // Clears depth but not colour: the cameras' picture stays, and its depths cannot hide the
  // canvases.
  device.clear(false, true, Color());
  PassView overlay;
  // One unit is one pixel: at 800x600, (0, 0) is the lower left corner and (800, 600) the upper
  // right.
  overlay.view_projection = glm::ortho(0.f, w, 0.f, h, -100000.f, 100000.f);
  draw_list(nullptr, overlay);
  // Runs after the overlay so that screenshots include the canvases.
  ScreenCapture::flush();
  RenderTexture::tick_temporaries();
}

}  // namespace engine
