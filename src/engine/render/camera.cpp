/*
 * Keeps the list of enabled cameras and does the conversions between world, viewport and screen.
 * Enabling adds a camera to the list and disabling removes it; queries sort a copy by depth. A
 * point goes from world to eye space, through the projection to the viewport, then through the
 * pixel rectangle to the screen, and the inverse functions walk the same steps back. Aspect,
 * projection and screen conversions all rest on pixelRect(), so a change there moves both drawing
 * and picking. Nothing is cached: each call reads the current settings and transform.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Enabled cameras in the order they were enabled; sorted by depth on request.
std::vector<Camera*>& enabled_cameras() {
  // The list holds raw pointers and owns no camera, so each one has to leave it through OnDisable
  // before it is destroyed.
  static std::vector<Camera*> cameras;
  return cameras;
}

// Starts at 1 because a serial of 0 marks a camera that has not been enabled yet.
uint64_t next_serial = 1;

}  // namespace

// Sizes below 1 become 1, so the width and height are positive and can be divided by.
RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format) {}

void Camera::OnEnable() {
  // Given at the first enabling and then kept, so switching a camera off and on does not change
  // its place among cameras of equal depth.
  if (serial_ == 0) serial_ = next_serial++;
  enabled_cameras().push_back(this);
}

void Camera::OnDisable() { std::erase(enabled_cameras(), this); }

reflect::Ref<Camera> Camera::main() {
  // Goes through the cameras in depth order, so of several tagged ones the lowest depth wins,
  // whichever was enabled first. Each call builds a new vector.
  for (const auto& camera : allCameras())
    if (camera->object()->CompareTag("MainCamera")) return camera;
  return {};
}

std::vector<reflect::Ref<Camera>> Camera::allCameras() {
  std::vector<reflect::Ref<Camera>> out;
  GetAllCameras(out);
  return out;
}

void Camera::GetAllCameras(std::vector<reflect::Ref<Camera>>& out) {
  // The scratch list is static to keep its capacity between calls. Sorting this copy leaves the
  // list of enabled cameras in its own order.
  static std::vector<Camera*> sorted;
  sorted.assign(enabled_cameras().begin(), enabled_cameras().end());
  // Serials are unique, so the order is total; std::sort takes no buffer of its own.
  std::sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_;
  });
  out.clear();
  for (Camera* camera : sorted) out.emplace_back(camera);
}

int32_t Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int32_t Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

// Clamps the edges, not the size, so a rectangle partly outside the target is cut off. With x =
// -0.25 and width = 0.5 on a target 800 wide, the edges become 0 and 0.25, which gives 200 pixels.
// One wholly outside ends up with zero width or height.
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
  const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
  return {x0 * w, y0 * h, std::max(x1 - x0, 0.f) * w, std::max(y1 - y0, 0.f) * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A viewport without height gets 1, which avoids a division by zero here.
  return r.height > 0 ? r.width / r.height : 1.f;
}

glm::mat4 Camera::view_matrix() const {
  // The scene looks down +z; GL's eye space down -z.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * transform().world_to_local();
}

glm::mat4 Camera::projection_matrix() const {
  const float a = aspect();
  // The size is half the height and the aspect widens it: size 5 with aspect 2 shows 20 by 10
  // units.
  if (orthographic)
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                      nearClipPlane, farClipPlane);
  return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const glm::vec4 eye = view_matrix() * glm::vec4(world.glm(), 1);
  const glm::vec4 clip = projection_matrix() * eye;
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  // Maps -1..1 to 0..1, so the centre of the view is 0.5. The z comes from eye space, not from the
  // projected depth, so that ViewportToWorldPoint can take it back as a distance.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // Unproject at the eye-space distance z in front of the camera.
  const glm::mat4 inverse = glm::inverse(projection_matrix());
  const glm::vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
  // Finds where the line through this viewport point meets the near and far planes. The inverse
  // projection yields homogeneous points, so both must be divided by w before use.
  glm::vec4 near = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 far = inverse * glm::vec4(ndc, 1, 1);
  near /= near.w;
  far /= far.w;
  const float span = far.z - near.z;
  // Eye z is negative in front of the camera, hence -viewport.z. With planes at 1 and 11 and a
  // distance of 6, t = (-6 + 1) / (-11 + 1) = 0.5, halfway. t is not clamped, so distances outside
  // the planes extrapolate along the same line. Interpolating in eye space serves both
  // projections.
  const float t = span != 0 ? (-viewport.z - near.z) / span : 0.f;
  const glm::vec4 eye(glm::vec3(near) + (glm::vec3(far) - glm::vec3(near)) * t, 1);
  return Vector3(glm::vec3(glm::inverse(view_matrix()) * eye));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // Screen points are pixels of the whole target, so the viewport's corner is subtracted first. An
  // empty viewport gives 0, and z passes through unchanged.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.f, r.height > 0 ? (screen.y - r.y) / r.height : 0.f,
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // Unprojecting at both planes gives the right direction for either projection: perspective rays
  // fan out, orthographic ones run parallel. The ray starts on the near plane, so distances along
  // it are counted from there, not from the camera.
  const Vector3 start = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  const Vector3 end = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
  return Ray(start, Vector3(end.glm() - start.glm()));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// A new setting has to be added here by hand. Command buffers, the serial and the enabled state
// stay this camera's own, while the target texture is shared, so both cameras then draw into the
// same one.
void Camera::CopyFrom(const Camera& other) {
  fieldOfView = other.fieldOfView;
  nearClipPlane = other.nearClipPlane;
  farClipPlane = other.farClipPlane;
  orthographic = other.orthographic;
  orthographicSize = other.orthographicSize;
  depth = other.depth;
  cullingMask = other.cullingMask;
  clearFlags = other.clearFlags;
  backgroundColor = other.backgroundColor;
  rect = other.rect;
  targetTexture = other.targetTexture;
  allowHDR = other.allowHDR;
  allowMSAA = other.allowMSAA;
}

}  // namespace engine

VUSK_ENUM(engine::CameraClearFlags) {
  type.value("Skybox", engine::CameraClearFlags::Skybox);
  type.value("SolidColor", engine::CameraClearFlags::SolidColor);
  type.value("Depth", engine::CameraClearFlags::Depth);
  type.value("Nothing", engine::CameraClearFlags::Nothing);
}

VUSK_ENUM(engine::RenderTextureFormat) {
  type.value("ARGB32", engine::RenderTextureFormat::ARGB32);
  type.value("Depth", engine::RenderTextureFormat::Depth);
  type.value("ARGBHalf", engine::RenderTextureFormat::ARGBHalf);
  type.value("RGB565", engine::RenderTextureFormat::RGB565);
  type.value("ARGB4444", engine::RenderTextureFormat::ARGB4444);
  type.value("Default", engine::RenderTextureFormat::Default);
}

VUSK_CLASS(engine::RenderTexture, engine::Texture) {
  // The default fills the last parameter, so a texture made from width and height alone gets depth
  // 24.
  type.constructor<int32_t, int32_t, int32_t>().defaults(24);
  type.property("depth", &Self::depth);
  type.property("format", &Self::format);
  type.field("antiAliasing", &Self::antiAliasing);
  type.method("GetTemporary", &Self::GetTemporary).defaults(0, 0);
  type.method("ReleaseTemporary", &Self::ReleaseTemporary);
  type.static_property("active", &Self::get_active, &Self::set_active);
}

VUSK_CLASS(engine::Camera, engine::Component) {
  type.field("fieldOfView", &Self::fieldOfView);
  type.field("nearClipPlane", &Self::nearClipPlane);
  type.field("farClipPlane", &Self::farClipPlane);
  type.field("orthographic", &Self::orthographic);
  type.field("orthographicSize", &Self::orthographicSize);
  type.field("depth", &Self::depth);
  type.field("cullingMask", &Self::cullingMask);
  type.field("clearFlags", &Self::clearFlags);
  type.field("backgroundColor", &Self::backgroundColor);
  type.field("rect", &Self::rect);
  type.field("targetTexture", &Self::targetTexture);
  type.field("allowHDR", &Self::allowHDR);
  type.field("allowMSAA", &Self::allowMSAA);
  // Registered as properties without a setter, so these are read by name like fields and computed
  // on each read.
  type.static_property("main", &Self::main);
  type.static_property("allCameras", &Self::allCameras);
  type.property("pixelWidth", &Self::pixelWidth);
  type.property("pixelHeight", &Self::pixelHeight);
  type.property("pixelRect", &Self::pixelRect);
  type.property("aspect", &Self::aspect);
  type.method("WorldToViewportPoint", &Self::WorldToViewportPoint);
  type.method("ViewportToWorldPoint", &Self::ViewportToWorldPoint);
  type.method("WorldToScreenPoint", &Self::WorldToScreenPoint);
  type.method("ScreenToWorldPoint", &Self::ScreenToWorldPoint);
  type.method("ScreenToViewportPoint", &Self::ScreenToViewportPoint);
  type.method("ViewportToScreenPoint", &Self::ViewportToScreenPoint);
  type.method("ViewportPointToRay", &Self::ViewportPointToRay);
  type.method("ScreenPointToRay", &Self::ScreenPointToRay);
  type.method("Render", &Self::Render);
  type.method("AddCommandBuffer", &Self::AddCommandBuffer);
  type.method("RemoveCommandBuffer", &Self::RemoveCommandBuffer);
  type.method("RemoveCommandBuffers", &Self::RemoveCommandBuffers);
  type.property("commandBufferCount", &Self::commandBufferCount);
  type.method("AddPostRender", &Self::AddPostRender);
  type.method("RemovePostRender", &Self::RemovePostRender);
  // CopyFrom has two overloads; the cast picks the one taking a reference-counted handle.
  type.method("CopyFrom", static_cast<void (Self::*)(const reflect::Ref<Self>&)>(&Self::CopyFrom));
}
