#pragma once
// Cameras: where the scene is seen from and where it is drawn to. The maths here (projection, the
// conversions between world, viewport and screen) needs no drawing back end.
#include <cstdint>
#include <vector>

#include "engine/render/command_buffer.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "reflect/delegate.h"

namespace engine {

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Looks along its object's +z with +y up; screen and viewport points have their origin at the lower
/// left, and their z is the distance in front of the camera in world units.
class Camera : public Component {
 public:
  float fieldOfView = 60;  ///< vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the view's height in world units
  float depth = 0;             ///< cameras draw in ascending depth
  int32_t cullingMask = -1;    ///< object layers drawn
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  Rect rect{0, 0, 1, 1};  ///< normalised viewport in the target
  reflect::Ref<RenderTexture> targetTexture;
  bool allowHDR = false;
  bool allowMSAA = false;

  /// The first enabled camera tagged "MainCamera", or none.
  static reflect::Ref<Camera> main();
  /// Enabled cameras on active objects, in ascending depth (ties keep creation order).
  static std::vector<reflect::Ref<Camera>> allCameras();
  /// The same into `out`, which keeps its capacity: no allocation once warm.
  static void GetAllCameras(std::vector<reflect::Ref<Camera>>& out);

  /// The target's size in pixels: the render texture's, else the screen's.
  int32_t targetWidth() const;
  int32_t targetHeight() const;
  /// The viewport's size in pixels.
  Rect pixelRect() const;
  int32_t pixelWidth() const { return static_cast<int32_t>(pixelRect().width); }
  int32_t pixelHeight() const { return static_cast<int32_t>(pixelRect().height); }
  float aspect() const;

  /// World to the camera's space, with the camera looking down -z as GL wants.
  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// From the near plane through the point.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  /// Takes every setting of another camera (not its placement).
  void CopyFrom(const Camera& other);
  void CopyFrom(const reflect::Ref<Camera>& other) { CopyFrom(*other); }

  /// Draws this camera now into its target; nothing without a display.
  void Render();
  /// Called after any camera finished drawing, render-texture cameras included. Handlers may add
  /// and remove handlers, themselves too, while they are called; a removed one is not called.
  using PostRender = reflect::Delegate<void(reflect::Ref<Camera>)>;
  static void AddPostRender(PostRender handler);
  static void RemovePostRender(const PostRender& handler);

  /// Command buffers replayed at an event of this camera's drawing, in the order added.
  void AddCommandBuffer(CameraEvent event, const reflect::Ref<CommandBuffer>& buffer);
  void RemoveCommandBuffer(CameraEvent event, const reflect::Ref<CommandBuffer>& buffer);
  void RemoveCommandBuffers(CameraEvent event);
  int32_t commandBufferCount() const { return static_cast<int32_t>(command_buffers_.size()); }
  const std::vector<std::pair<CameraEvent, reflect::Ref<CommandBuffer>>>& command_buffers() const {
    return command_buffers_;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t serial_ = 0;
  std::vector<std::pair<CameraEvent, reflect::Ref<CommandBuffer>>>
      command_buffers_;  // creation order among cameras, for stable sorting
};

}  // namespace engine
