#pragma once
// UI placed on 3D objects: a group glued to a model with its number row and foot marker, and a
// mask whose alpha texture covers a rectangle in world space.
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

/// Follows `m_TargetObject` after every frame's updates. The offsets step along the target's
/// forward (x) and up (y) directions, scaled by this object's own local scale.
class UIAttachModel final : public engine::Component {
 public:
  reflect::Ref<engine::SceneObject> m_TargetObject;
  engine::Vector3 m_NumOffset2, m_FootOffset;
  engine::Vector3 m_FootRotation;  ///< Euler degrees
  reflect::Ref<engine::SceneObject> m_NumObj, m_FootObj;

  void Start() override;
  void LateUpdate() override;

 private:
  void Follow();
};

/// Points the "_AlphaTex" of its materials at this rectangle, so that a world-space mask covers it.
class SimpleMask final : public engine::Component {
 public:
  std::vector<reflect::Ref<engine::Material>> mats;

  void Start() override;
};
