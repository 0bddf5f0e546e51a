// The transform, anchor, layout and animation operations of the facade, with their registration.
#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/scene/rect_transform.h"
#include "fx/anim/skeleton_players.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_styling.h"
#include "ui/widgets/rect_transform_extensions.h"

namespace VUSK::UI {

namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

/// A missing argument and a destroyed object are alike.
bool present(const reflect::Value& v) { return v.kind() == reflect::Value::Kind::Object && v.as_object(); }

/// The rect transform an argument names: itself, or a scene object's own one.
reflect::Ref<engine::RectTransform> rect_of(const reflect::Value& obj) {
  // Nil, plain values and destroyed objects stop here, so the casts below have a live object to
  // work on.
  if (!present(obj)) {
    D::LogError("obj is null");
    return {};
  }
  reflect::Ref<engine::RectTransform> rect = obj.as_object().as<engine::RectTransform>();
  // The lookup runs only for a scene object. Any other object that is not a rect transform, such
  // as an animator, goes straight to the log below.
  if (!rect && obj.as_object().as<engine::SceneObject>())
    rect = UIManagerLookup::_Vello_GetKAGUElement<engine::RectTransform>(obj, "", true);
  if (!rect) D::LogError("recttransfomr is null");
  return rect;
}

/// The scene object an argument names, or none after logging "obj is null".
ObjectRef scene_object_of(const reflect::Value& obj) {
  // Callers need only test the result and return, as the failure has been logged here.
  ObjectRef object = facade::scene_object(obj);
  if (!object) D::LogError("obj is null");
  return object;
}

}  // namespace

void UIManagerStyling::NormalizeRectTransform(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::NormalizeRectTransform, obj);
  const auto rect = rect_of(obj);
  if (!rect) return;
  // Rotation is the one part left alone here; NormalizeRectTransform2 resets it.
  rect->set_local_scale(glm::vec3(1));
  rect->set_local_position(glm::vec3(0));
  rect->set_anchor_min({0, 0});
  rect->set_anchor_max({1, 1});
  rect->set_pivot({0.5f, 0.5f});
  // The offsets are distances from the anchors, so they are set after them. With anchors at (0, 0)
  // and (1, 1) and both offsets zero the rect covers its parent exactly: 1920 by 1080 in a parent
  // of that size.
  rect->set_offset_min({0, 0});
  rect->set_offset_max({0, 0});
}

void UIManagerStyling::NormalizeRectTransform2(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::NormalizeRectTransform2, obj);
  const auto rect = rect_of(obj);
  if (!rect) return;
  rect->set_local_scale(glm::vec3(1));
  // glm takes the real part first, so (1, 0, 0, 0) is the identity rotation. Position, anchors and
  // size keep their values.
  rect->set_local_rotation(glm::quat(1, 0, 0, 0));
}

void UIManagerStyling::Vello_SetRectAnchor(const reflect::Value& obj, int32_t anchorType) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetRectAnchor, obj, anchorType);
  // Tested before the cast and before the target is resolved: VertStretchLeft and every value
  // above it are refused with a log, and nothing is changed.
  if (anchorType >= static_cast<int32_t>(AnchorPresets::VertStretchLeft)) {
    D::LogError("this anchor not support");
    return;
  }
  const auto rect = rect_of(obj);
  // Anchors are fractions of a parent, so a rect without one is left as it is. That case is
  // silent, while a missing rect has already been logged by rect_of.
  if (!rect || !rect->parent()) return;
  // Must be read before SetAnchor overwrites it, as the correction below is the difference between
  // the old and the new anchor. Going from (0, 0) to (0.5, 0.5) adds (-0.5 * 1920, -0.5 * 1080) =
  // (-960, -540) to the anchored position, which offsets the anchor's own move. Under a parent
  // that is not a rect the anchors change without this correction.
  const glm::vec2 before = rect->anchor_min();
  RectTransformExtensions::SetAnchor(*rect, static_cast<AnchorPresets>(anchorType));
  // The screens are laid out in a fixed 1920 by 1080 frame, whatever the parent's size.
  if (rect->parent()->as_rect())
    rect->set_anchored_position(rect->anchored_position() +
                                (before - rect->anchor_min()) * glm::vec2(1920, 1080));
}

void UIManagerStyling::Vello_AddRectTransform(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddRectTransform, obj);
  if (const auto object = scene_object_of(obj)) object->transform().upgrade();
}

void UIManagerStyling::Vello_NoramlizeTrasnform(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_NoramlizeTrasnform, obj);
  const auto object = scene_object_of(obj);
  if (!object) return;
  // Works on the plain transform, so the object needs no rect transform, and anchors and offsets
  // are not set as NormalizeRectTransform sets them.
  object->transform().set_local_position(glm::vec3(0));
  object->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  object->transform().set_local_scale(glm::vec3(1));
}

void UIManagerStyling::Vello_SetLocalPosition(const reflect::Value& obj, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetLocalPosition, obj, x, y, z);
  if (const auto object = scene_object_of(obj)) object->transform().set_local_position({x, y, z});
}

void UIManagerStyling::Vello_SetLocalEulerAngles(const reflect::Value& obj, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetLocalEulerAngles, obj, x, y, z);
  // Replaces the rotation, where Vello_KAGURotate turns further from the present one.
  if (const auto object = scene_object_of(obj)) object->transform().set_local_euler({x, y, z});
}

void UIManagerStyling::Vello_SetLocalScale(const reflect::Value& obj, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetLocalScale, obj, x, y, z);
  if (const auto object = scene_object_of(obj)) object->transform().set_local_scale({x, y, z});
}

void UIManagerStyling::Vello_KAGURotate(const reflect::Ref<engine::Transform>& transform,
                                        engine::Vector3 eulerAngles) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGURotate, transform, eulerAngles);
  // Each call adds to the rotation, so two calls with 45 degrees about one axis turn by 90. A
  // missing transform is ignored without a log.
  if (transform) transform->Rotate(eulerAngles.glm(), false);
}

void UIManagerStyling::Vello_SetParentTransform(const reflect::Value& child, const reflect::Value& parent) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetParentTransform, child, parent);
  const auto moved = facade::scene_object(child);
  const auto holder = facade::scene_object(parent);
  // Both ends must resolve. A nil parent does not detach the child; it leaves the child where it
  // is, silently.
  if (moved && holder) moved->transform().SetParent(&holder->transform(), true);
}

float UIManagerStyling::Vello_GetUIWorldCorner(const reflect::Value& go, float& minY, float& maxX,
                                               float& maxY) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_GetUIWorldCorner, go, minY, maxX, maxY);
  // The outputs are zeroed before any check, so a caller reads zeros and not stale values after
  // either early return.
  minY = maxX = maxY = 0;
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("Vello_GetUIWorldCorner obj is null!");
    return 0;
  }
  // An object with a plain transform has no rect and so no corners; it is logged and reported as
  // zeros.
  const engine::RectTransform* rect = object->transform().as_rect();
  if (!rect) {
    D::LogError("Vello_GetUIWorldCorner GetComponent RectTransform is null!");
    return 0;
  }
  // Corners run lower-left, upper-left, upper-right, lower-right.
  const auto corners = rect->world_corners();
  // Two opposite corners are enough for an upright rect. One from (10, 20) to (110, 70) gives minY
  // 20, maxX 110 and maxY 70, and the return value is the fourth number, the smallest x, here 10.
  minY = corners[0].y;
  maxX = corners[2].x;
  maxY = corners[2].y;
  return corners[0].x;
}

void UIManagerStyling::Vello_SetRaycastTargrtHierarchy(const reflect::Value& rootGo, bool isActive) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetRaycastTargrtHierarchy, rootGo, isActive);
  const auto root = facade::scene_object(rootGo);
  if (!root) return;
  // The flag is written once to the graphics found at this moment; a graphic added below the root
  // later keeps its own setting until the next call.
  for (const auto& graphic : root->GetComponentsInChildren<engine::Graphic>(false))
    graphic->set_raycastTarget(isActive);
}

void UIManagerStyling::Vello_RecaculHorizontalLayout(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_RecaculHorizontalLayout, go);
  const auto object = facade::scene_object(go);
  if (!object) return;
  // The rebuild is done within the call, so sizes and positions read right afterwards are the new
  // ones. It is not limited to horizontal layouts. An object without a rect transform is skipped.
  if (auto* rect = object->transform().as_rect()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UIManagerStyling::Vello_AddIgnoreLayoutElemet(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddIgnoreLayoutElemet, go);
  // With ignoreLayout set, a layout group on the parent passes over this object and leaves its
  // position to the caller.
  if (const auto element = UIManagerLookup::_Vello_AddKAGUElement<engine::LayoutElement>(go))
    element->set_ignoreLayout(true);
}

void UIManagerStyling::Vello_PlayAnimatorBool(const reflect::Ref<engine::Animator>& ani,
                                              const std::string& stateName, bool state) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_PlayAnimatorBool, ani, stateName, state);
  // Despite its name, stateName is the name of a bool parameter of the animator; which state then
  // plays is up to the animator's transitions.
  if (ani) ani->SetBool(stateName, state);
}

bool UIManagerStyling::Vello_CheckAnimatorPlaying(const reflect::Value& go, int32_t layer) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_CheckAnimatorPlaying, go, layer);
  // Comes before the casts, which need an object value, and gives a missing argument its own
  // message, apart from that for an object without an animator.
  if (!present(go)) {
    D::LogError("Vello_CheckAnimatorPlaying error, go is null");
    return false;
  }
  // The argument may be the animator itself; otherwise it is looked for on the scene object.
  reflect::Ref<engine::Animator> animator = go.as_object().as<engine::Animator>();
  if (const auto object = go.as_object().as<engine::SceneObject>(); !animator && object)
    animator = object->GetComponent<engine::Animator>();
  if (!animator) {
    D::LogError("Vello_CheckAnimatorPlaying error, ani is null");
    return false;
  }
  // The normalised time counts cycles, with the progress in the current one as its fraction: 0.5
  // is halfway through and gives true, 1.2 gives false. A looping state therefore counts as
  // playing only during its first cycle.
  return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime <= 1.0f;
}

void UIManagerStyling::Vello_AddKeyframe(const reflect::Ref<engine::AnimationCurve>& curve, float time,
                                         float value, float inTangent, float outTangent, float inWeight,
                                         float outWeight) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddKeyframe, curve, time, value, inTangent, outTangent,
                     inWeight, outWeight);
  if (!curve) {
    D::LogError("curve is null");
    return;
  }
  // The key goes into the curve the reference points to, not into a copy, so every other holder of
  // that curve sees it too.
  curve->AddKey(engine::Keyframe(time, value, inTangent, outTangent, inWeight, outWeight));
}

void UIManagerStyling::Vello_ModifySpineAnimationLst(const reflect::Value& rootGo,
                                                     const reflect::Value& animationLst) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_ModifySpineAnimationLst, rootGo, animationLst);
  const auto root = facade::scene_object(rootGo);
  if (!root) return D::LogError("Vello_ModifySpineAnimationLst error, rootGo == null");
  using Kind = reflect::Value::Kind;
  // Nil fails this test as well, so a missing list and a value of the wrong kind share one
  // message.
  if (animationLst.kind() != Kind::Table && animationLst.kind() != Kind::List)
    return D::LogError("Vello_ModifySpineAnimationLst error, animationLst == null");
  // An object without a player is not an error: the call ends silently before any names are
  // gathered.
  auto player = root->GetComponentInChildren<SpinePlayAnimation>(false);
  if (!player) return;
  // A script's list arrives as a table; its entries in index order, as text.
  std::vector<std::string> names;
  const auto add = [&](const reflect::Value& v) {
    // An entry that is not text becomes an empty name instead of being skipped, so later names
    // keep their positions: "idle", 5, "run" gives "idle", "", "run".
    names.push_back(v.kind() == Kind::Text ? v.as_text() : std::string());
  };
  if (animationLst.kind() == Kind::List) {
    for (const auto& v : animationLst.as_list()) add(v);
  } else {
    const auto table = animationLst.as_table();
    // Script tables count from 1, so the loop runs from 1 up to and including the length. Reading
    // by index fixes the order and leaves named fields out.
    for (int64_t i = 1, n = table->length(); i <= n; ++i) add(table->get(reflect::Value(i)));
  }
  player->ModifyAnimationLst(names);
}

void UIManagerStyling::describe_transforms(reflect::TypeBuilder<UIManager>& type) {
  type.method("NormalizeRectTransform", &NormalizeRectTransform);
  type.method("NormalizeRectTransform2", &NormalizeRectTransform2);
  type.method("Vello_SetRectAnchor", &Vello_SetRectAnchor);
  type.method("Vello_AddRectTransform", &Vello_AddRectTransform);
  type.method("Vello_NoramlizeTrasnform", &Vello_NoramlizeTrasnform);
  // A script may leave out trailing coordinates, and each one left out counts as 0: a call with
  // only the object moves it to its parent's origin.
  type.method("Vello_SetLocalPosition", &Vello_SetLocalPosition).defaults(0.0f, 0.0f, 0.0f);
  type.method("Vello_SetLocalEulerAngles", &Vello_SetLocalEulerAngles).defaults(0.0f, 0.0f, 0.0f);
  // Zero is the default for scale too, so a call that gives only x = 2 sets (2, 0, 0). Scripts
  // that want a uniform scale have to pass all three values.
  type.method("Vello_SetLocalScale", &Vello_SetLocalScale).defaults(0.0f, 0.0f, 0.0f);
  type.method("Vello_KAGURotate", &Vello_KAGURotate);
  type.method("Vello_SetParentTransform", &Vello_SetParentTransform);
  type.method("Vello_GetUIWorldCorner", &Vello_GetUIWorldCorner);
  type.method("Vello_SetRaycastTargrtHierarchy", &Vello_SetRaycastTargrtHierarchy);
  type.method("Vello_RecaculHorizontalLayout", &Vello_RecaculHorizontalLayout);
  type.method("Vello_AddIgnoreLayoutElemet", &Vello_AddIgnoreLayoutElemet);
  type.method("Vello_PlayAnimatorBool", &Vello_PlayAnimatorBool);
  type.method("Vello_CheckAnimatorPlaying", &Vello_CheckAnimatorPlaying);
  type.method("Vello_AddKeyframe", &Vello_AddKeyframe);
  type.method("Vello_ModifySpineAnimationLst", &Vello_ModifySpineAnimationLst);
}

}  // namespace VUSK::UI
