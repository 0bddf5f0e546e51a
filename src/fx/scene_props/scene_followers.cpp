/*
 * Derives a value from the camera's position on each update and writes it to a component of the
 * same object, either a material parameter or a collider's centre. Both followers fetch that
 * component in Start, and their updates do nothing while it or the camera is missing.
 */
#include "fx/scene_props/scene_followers.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"
#include "scene/story/story_camera_control.h"

void TransparentBlendDistance::Start() { m_Render = gameObject()->GetComponent<engine::Renderer>(); }

void TransparentBlendDistance::Update() {
  if (!m_Render || !MainCamera) return;
  const float distance = glm::distance(transform().position(), MainCamera->transform().position());
  const float span = MaxDistance - MinDistance;
  // A zero span, as with both distances at their default 0, gives 0 and avoids the division. With
  // distances 10 and 30, a camera 15 away gives 0.25.
  const float t = span != 0 ? std::clamp((distance - MinDistance) / span, 0.f, 1.f) : 0.f;
  m_Render->material()->SetFloat("_AlphaParam", t);
}

void BoxColliderDownY::Start() {
  boxCollider = gameObject()->GetComponent<engine::BoxCollider>();
  // FixedUpdate subtracts from this saved centre, so the sink does not add up from step to step.
  if (boxCollider) originCenter = boxCollider->center;
}

void BoxColliderDownY::FixedUpdate() {
  const auto& story = StoryCameraControl::Inst;
  if (!boxCollider || !story || !story->get_Camera()) return;
  const glm::vec3 eye = story->get_Camera()->transform().position();
  const glm::vec3 at = transform().position();
  const float x = std::max(eye.x - at.x, 0.f);
  const float z = std::max(eye.z - at.z - story->StartDownOffset, 0.f);
  const float zd = z * z * story->ZDownHeightPercent * factor;
  const float xd = x * x * story->XDownHeightPercent * factor;
  const float c = std::clamp(zd, 0.f, 1.f);
  // With zd = 0.4 and xd = 0.1, the smoothstep of c is 0.16 * 2.2 = 0.352 and d = 0.352 * 0.5 =
  // 0.176. When z is 0 the smoothstep is 0, so x alone sinks nothing.
  const float d = c * c * (3 - 2 * c) * (zd + xd);
  boxCollider->center = engine::Vector3(originCenter.glm() - glm::vec3(0, d, 0));
}

VUSK_CLASS(TransparentBlendDistance, engine::Component) {
  type.constructor<>();
  type.field("MinDistance", &Self::MinDistance);
  type.field("MaxDistance", &Self::MaxDistance);
  type.field("MainCamera", &Self::MainCamera);
  type.field("m_Render", &Self::m_Render);
}

VUSK_CLASS(BoxColliderDownY, engine::Component) {
  type.constructor<>();
  type.field("boxCollider", &Self::boxCollider);
  type.field("originCenter", &Self::originCenter);
  type.field("factor", &Self::factor);
}

VUSK_CLASS(LightMapRestore, engine::Component) {
  type.constructor<>();
  type.field("LightMapIndex", &Self::LightMapIndex);
  type.field("LightMapoffsetAndScale", &Self::LightMapoffsetAndScale);
  type.field("_meshRenderer", &Self::_meshRenderer);
  type.method("SetRestoreMeshRender", &Self::SetRestoreMeshRender);
}
