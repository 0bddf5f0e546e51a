/*
 * Recomputes the padding of a RectMask2D in every LateUpdate from the world corners of its own
 * rectangle and a reference rectangle. Awake finds or adds the mask and keeps the own rectangle;
 * until ClipRefRectTransform is set as well, the update does nothing.
 */
#include "ui/widgets/dynamic_rect_mask_2d.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

void DynamicRectMask2D::Awake() {
  mRectMask2D = object()->GetComponent<engine::RectMask2D>();
  if (!mRectMask2D) mRectMask2D = object()->AddComponent<engine::RectMask2D>();
  mRectRectTransform = reflect::Ref<engine::RectTransform>(transform().as_rect());
}

void DynamicRectMask2D::Start() {
  if (enabled()) DynamicSetRectMask2D();
}

void DynamicRectMask2D::LateUpdate() { DynamicSetRectMask2D(); }

void DynamicRectMask2D::DynamicSetRectMask2D() {
  VUSK_HOTFIX(&DynamicRectMask2D::DynamicSetRectMask2D);
  if (!object() || !object()->activeInHierarchy() || !mRectMask2D || !mRectRectTransform ||
      !ClipRefRectTransform)
    return;
  // Corners run bottom-left, top-left, top-right, bottom-right.
  mTempWorldPos = mRectRectTransform->world_corners();
  mTempRefWorldPos = ClipRefRectTransform->world_corners();
  // How far the reference's edge lies inside ours, in our own units: the padding is measured in
  // the mask's local space, whatever the canvas and parents scale it by.
  const auto inside = [&](glm::vec3 from, glm::vec3 to) {
    return mRectRectTransform->InverseTransformVector({to.x - from.x, to.y - from.y, 0});
  };
  // With our x range 0 to 100, the reference at 20 to 70 and unit scale, low.x is 20 and high.x is
  // 100 - 70 = 30.
  const glm::vec3 low = inside(mTempWorldPos[0], mTempRefWorldPos[0]);
  const glm::vec3 high = inside(mTempRefWorldPos[2], mTempWorldPos[2]);
  // A reference edge outside ours gives a negative distance; clamping it to 0 keeps the mask from
  // growing past its own rectangle.
  mTempPadding = engine::Vector4(glm::vec4(std::max(0.f, low.x), IgnoreYClip ? 0.f : std::max(0.f, low.y),
                                           std::max(0.f, high.x), IgnoreYClip ? 0.f : std::max(0.f, high.y)));
  // Skips the setter while nothing has moved noticeably, since this runs each frame.
  if (glm::distance(mRectMask2D->padding().glm(), mTempPadding.glm()) > 0.0001f)
    mRectMask2D->set_padding(mTempPadding);
}

VUSK_CLASS(DynamicRectMask2D, engine::Component) {
  type.field("mRectMask2D", &Self::mRectMask2D);
  type.field("mRectRectTransform", &Self::mRectRectTransform);
  type.field("mTempPadding", &Self::mTempPadding);
  type.field("ClipRefRectTransform", &Self::ClipRefRectTransform);
  type.field("IgnoreYClip", &Self::IgnoreYClip);
  type.method("DynamicSetRectMask2D", &Self::DynamicSetRectMask2D);
}
