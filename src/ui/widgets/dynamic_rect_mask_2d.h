#pragma once
// A rectangle mask whose padding follows another rectangle, so that what scrolls past the edges of
// that rectangle is clipped even when the masked object sticks out of it.
#include <array>

#include "engine/canvas/mask.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

class DynamicRectMask2D : public engine::Component {
 public:
  reflect::Ref<engine::RectMask2D> mRectMask2D;
  reflect::Ref<engine::RectTransform> mRectRectTransform;
  std::array<glm::vec3, 4> mTempWorldPos{};
  std::array<glm::vec3, 4> mTempRefWorldPos{};
  engine::Vector4 mTempPadding;
  reflect::Ref<engine::RectTransform> ClipRefRectTransform;
  bool IgnoreYClip = true;

  /// Pads the mask so that it shows only what lies inside ClipRefRectTransform: left and right, and
  /// also bottom and top unless IgnoreYClip.
  void DynamicSetRectMask2D();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
};
