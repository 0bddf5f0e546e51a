/*
 * Keeps UI attached to things in 3D. One component copies its target's position every frame and
 * steps its two child groups away from it along the target's axes; the other works out once, on
 * start, the texture offset and scale that map its world-space rectangle onto the 0..1 range of a
 * mask texture. The registrations at the end give the reflection builder the fields by name.
 */
#include "ui/widgets/ui_attach_model.h"

#include <fmt/format.h>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {
reflect::Ref<engine::SceneObject> child(engine::Transform& parent, const char* name) {
  auto* found = parent.Find(name);
  return found ? found->gameObject() : reflect::Ref<engine::SceneObject>();
}
}  // namespace

// The lookups replace whatever the two fields held; a child that is not found leaves its field
// empty, and Follow skips it.
void UIAttachModel::Start() {
  m_NumObj = child(transform(), "NumLst");
  m_FootObj = child(transform(), "FootLst");
  Follow();
}

void UIAttachModel::LateUpdate() { Follow(); }

void UIAttachModel::Follow() {
  if (!m_TargetObject) return;
  const engine::Transform& target = m_TargetObject->transform();
  const glm::vec3 at = target.position();
  const glm::quat turn = target.rotation();
  const glm::vec3 forward = turn * glm::vec3(0, 0, 1), up = turn * glm::vec3(0, 1, 0);
  const glm::vec3 scale = transform().local_scale();
  // This object moves before its children are placed, since moving a parent carries its children
  // along.
  transform().set_position(at);
  // With an offset of (2, 3) and a local scale of 0.5 this gives at + 1 * forward + 1.5 * up; z
  // plays no part.
  const auto offset = [&](engine::Vector3 by) { return at + by.x * forward * scale.x + by.y * up * scale.y; };
  if (m_NumObj) {
    m_NumObj->transform().set_rotation(turn);
    m_NumObj->transform().set_position(offset(m_NumOffset2));
  }
  if (m_FootObj) {
    // The target's up direction read as Euler degrees, as the foot markers were laid out.
    m_FootObj->transform().set_rotation(engine::euler_to_quat(up) *
                                        engine::euler_to_quat(m_FootRotation.glm()));
    m_FootObj->transform().set_position(offset(m_FootOffset));
  }
}

void SimpleMask::Start() {
  const auto* rect = transform().as_rect();
  if (!rect) return;
  const glm::vec2 size = rect->size();
  const glm::vec3 lossy = transform().lossy_scale();
  // A 200 x 100 rectangle at lossy scale 0.01 measures 2 x 1 in the world, so the scale is (0.5,
  // 1).
  const glm::vec2 scale(1 / (lossy.x * size.x), 1 / (lossy.y * size.y));
  const glm::quat turn = transform().rotation();
  const glm::vec3 right = turn * glm::vec3(1, 0, 0), up = turn * glm::vec3(0, 1, 0);
  const glm::vec2 pivot = rect->pivot();
  // The step from the rectangle's centre to its pivot, zero for a pivot of (0.5, 0.5).
  const glm::vec2 centre = glm::vec2(right * (pivot.x - 0.5f) * size.x * lossy.x) +
                           glm::vec2(up * (pivot.y - 0.5f) * size.y * lossy.y);
  const glm::vec3 world = transform().position();
  // Puts the rectangle's centre at texture coordinate 0.5: if the 2 x 1 rectangle is centred at
  // (3, 4), the offset is (-1, -3.5), so world x 2 maps to 0 and x 4 to 1.
  const glm::vec2 offset = glm::vec2(0.5f) + (glm::vec2(-world.x, -world.y) + centre) * scale;
  D::Log(fmt::format("SimpleMask offset ({}, {}) scale ({}, {})", offset.x, offset.y, scale.x, scale.y));
  for (const auto& material : mats) {
    if (!material) continue;
    material->SetTextureOffset("_AlphaTex", engine::Vector2(offset));
    material->SetTextureScale("_AlphaTex", engine::Vector2(scale));
  }
}

VUSK_CLASS(UIAttachModel, engine::Component) {
  type.field("m_TargetObject", &Self::m_TargetObject);
  type.field("m_NumOffset2", &Self::m_NumOffset2);
  type.field("m_FootOffset", &Self::m_FootOffset);
  type.field("m_FootRotation", &Self::m_FootRotation);
  type.field("m_NumObj", &Self::m_NumObj);
  type.field("m_FootObj", &Self::m_FootObj);
}

VUSK_CLASS(SimpleMask, engine::Component) { type.field("mats", &Self::mats); }
