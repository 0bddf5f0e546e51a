// The card manager's helpers for scripts: points between screen, world and card-container spaces,
// and the positions and turns that keep a card facing what it follows.
#include "fx/cards/card_effect_manager.h"

#include "engine/render/camera.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/render_object.h"
#include "ui/facade/ui_manager_lookup.h"

namespace VUSK::Engine {

namespace {

using engine::Vector3;
using reflect::Ref;
using reflect::Value;
using Self = CardEffectManager;

// Yields the transform whose local space the card's position and rotation are expressed in. A card
// at the root of the scene has none, so it ends in InvalidOperation naming the card. The reference
// returned at the end relies on base::fail not coming back.
engine::Transform& container_of(const Ref<engine::SceneObject>& card) {
  engine::Transform* parent = card.live().transform().parent();
  if (!parent)
    base::fail(base::FailureKind::InvalidOperation, "{} has no parent to place it in", card->name());
  return *parent;
}

// Angles are in degrees, in the order that euler_to_quat gives them. The vector is turned about
// the origin, so its length stays the same.
glm::vec3 turned(glm::vec3 v, glm::vec3 degrees) { return engine::euler_to_quat(degrees) * v; }

// A null handle means that the caller named no camera. The result can still be null when the scene
// has no main camera, so callers test it before use.
Ref<engine::Camera> camera_or_main(const Ref<engine::Camera>& given) {
  return given ? given : engine::Camera::main();
}

}  // namespace

void Self::OnClickExceptMyCard() {
  // The hook stands ahead of the native work in each operation here and takes the method's own
  // address and then its parameters in declared order. Keep the two in step when a signature
  // changes.
  VUSK_HOTFIX_STATIC(&Self::OnClickExceptMyCard);
  // With no handler set the tap is dropped silently.
  if (OnClickExceptMyCardInLua_t) OnClickExceptMyCardInLua_t();
}

Vector3 Self::WorldToScreenPointInMainCamera(const Vector3& pos, const Ref<engine::Camera>& MainCam) {
  VUSK_HOTFIX_STATIC(&Self::WorldToScreenPointInMainCamera, pos, MainCam);
  const auto camera = camera_or_main(MainCam);
  // A zero vector is also a possible real result, so a script can't tell from it alone that there
  // was no camera.
  return camera ? camera->WorldToScreenPoint(pos) : Vector3();
}

Vector3 Self::ScreenToWorldPointInMainCamera(const Vector3& pos, const Ref<engine::Camera>& MainCam) {
  VUSK_HOTFIX_STATIC(&Self::ScreenToWorldPointInMainCamera, pos, MainCam);
  const auto camera = camera_or_main(MainCam);
  return camera ? camera->ScreenToWorldPoint(pos) : Vector3();
}

Vector3 Self::LocalToWorldMatrix_MultiplyPoint3x4(const Ref<engine::Transform>& trans, const Vector3& pos) {
  VUSK_HOTFIX_STATIC(&Self::LocalToWorldMatrix_MultiplyPoint3x4, trans, pos);
  return Vector3(trans.live().TransformPoint(pos.glm()));
}

// Undoes LocalToWorldMatrix_MultiplyPoint3x4 for the same transform, provided that no axis is
// scaled to zero.
Vector3 Self::WorldToLocalMatrix_MultiplyPoint3x4(const Ref<engine::Transform>& trans, const Vector3& pos) {
  VUSK_HOTFIX_STATIC(&Self::WorldToLocalMatrix_MultiplyPoint3x4, trans, pos);
  return Vector3(trans.live().InverseTransformPoint(pos.glm()));
}

Ref<CRenderObject> Self::Vello_GetRenderObject(const Value& go, const std::string& path,
                                               bool bNotFoundLogError) {
  VUSK_HOTFIX_STATIC(&Self::Vello_GetRenderObject, go, path, bNotFoundLogError);
  return UI::UIManagerLookup::_Vello_GetKAGUElement<CRenderObject>(go, path, bNotFoundLogError);
}

// Takes the offset from the pivot, turns it and adds the pivot back. Point (2,0,0) about pivot
// (1,0,0) by (0,180,0) has offset (1,0,0), which becomes (-1,0,0) and ends at (0,0,0).
Vector3 Self::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& angles) {
  VUSK_HOTFIX_STATIC(&Self::RotatePointAroundPivot, point, pivot, angles);
  return Vector3(pivot.glm() + turned(point.glm() - pivot.glm(), angles.glm()));
}

Vector3 Self::GetTrueRelativePos(const Ref<engine::Transform>& container, const Vector3& relativePos) {
  VUSK_HOTFIX_STATIC(&Self::GetTrueRelativePos, container, relativePos);
  // The zero pivot makes this a pure turn of the offset. The angles are the container's own,
  // relative to its parent, so turns higher in the hierarchy don't count. For a turn about one
  // axis, negating the angle gives the inverse turn: under (0,180,0) the offset (1,0,0) becomes
  // (-1,0,0).
  return RotatePointAroundPivot(relativePos, Vector3(), Vector3(-container.live().local_euler()));
}

Vector3 Self::_GetLocalPositionByTarget(const Ref<engine::SceneObject>& cardObj,
                                        const Ref<engine::SceneObject>& traceTarget,
                                        const Vector3& relativePos) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalPositionByTarget, cardObj, traceTarget, relativePos);
  // The flag is read at each call, and _GetLocalRotationByTarget reads the same one. Changing it
  // between the two calls would pair a position from one way with a rotation from the other.
  return FixCardMoveRotateY ? _GetLocalPositionByTargetNewWay(cardObj, traceTarget, relativePos)
                            : _GetLocalPositionByTargetOldWay(cardObj, traceTarget, relativePos);
}

Vector3 Self::_GetLocalPositionByTargetOldWay(const Ref<engine::SceneObject>& cardObj,
                                              const Ref<engine::SceneObject>& traceTarget,
                                              const Vector3& relativePos) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalPositionByTargetOldWay, cardObj, traceTarget, relativePos);
  // Goes through world space, so the card and the target may sit under different parents. With
  // nothing turned or scaled, a target at (12,3,0) and relativePos (0,1,0) give world (12,4,0); a
  // container at (10,0,0) then makes it (2,4,0).
  const glm::vec3 world = traceTarget.live().transform().TransformPoint(relativePos.glm());
  return Vector3(container_of(cardObj).InverseTransformPoint(world));
}

Vector3 Self::_GetLocalPositionByTargetNewWay(const Ref<engine::SceneObject>& cardObj,
                                              const Ref<engine::SceneObject>& traceTarget,
                                              const Vector3& relativePos) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalPositionByTargetNewWay, cardObj, traceTarget, relativePos);
  // Only the offset is adjusted here, and the old way then does the whole conversion. A card
  // without a parent fails at this step, before the target's transform is read.
  const Vector3 offset = GetTrueRelativePos(Ref<engine::Transform>(&container_of(cardObj)), relativePos);
  return _GetLocalPositionByTargetOldWay(cardObj, traceTarget, offset);
}

Vector3 Self::_GetLocalRotationByTarget(const Ref<engine::SceneObject>& obj,
                                        const Ref<engine::SceneObject>& traceTarget,
                                        const Vector3& relativeAngle) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalRotationByTarget, obj, traceTarget, relativeAngle);
  return FixCardMoveRotateY ? _GetLocalRotationByTargetNewWay(obj, traceTarget, relativeAngle)
                            : _GetLocalRotationByTargetOldWay(obj, traceTarget, relativeAngle);
}

Vector3 Self::_GetLocalRotationByTargetOldWay(const Ref<engine::SceneObject>& obj,
                                              const Ref<engine::SceneObject>& traceTarget,
                                              const Vector3& relativeAngle) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalRotationByTargetOldWay, obj, traceTarget, relativeAngle);
  // The order of the products matters: relativeAngle applies within the target's frame, and the
  // container's inverse goes on the left to take the world rotation into its space. For turns
  // about Y alone, target 90, relative 10 and container 30 give 70.
  const glm::quat target =
      traceTarget.live().transform().rotation() * engine::euler_to_quat(relativeAngle.glm());
  return Vector3(engine::quat_to_euler(glm::inverse(container_of(obj).rotation()) * target));
}

Vector3 Self::_GetLocalRotationByTargetNewWay(const Ref<engine::SceneObject>& obj,
                                              const Ref<engine::SceneObject>& traceTarget,
                                              const Vector3& relativeAngle) {
  VUSK_HOTFIX_STATIC(&Self::_GetLocalRotationByTargetNewWay, obj, traceTarget, relativeAngle);
  const glm::vec3 e = container_of(obj).local_euler();
  // The three angles are turned as if they were a vector, not combined as rotations. Under a
  // container at (0,180,0), (30,0,0) becomes (-30,0,0) while (0,45,0) stays as it is.
  return _GetLocalRotationByTargetOldWay(obj, traceTarget, Vector3(turned(relativeAngle.glm(), -e)));
}

void Self::describe_helpers(reflect::TypeBuilder<CardEffectManager>& type) {
  type.method("OnClickExceptMyCard", &Self::OnClickExceptMyCard);
  // The default fills the trailing camera parameter, so a script that leaves it out gets the main
  // camera through camera_or_main.
  type.method("WorldToScreenPointInMainCamera", &Self::WorldToScreenPointInMainCamera).defaults(nullptr);
  type.method("ScreenToWorldPointInMainCamera", &Self::ScreenToWorldPointInMainCamera).defaults(nullptr);
  type.method("LocalToWorldMatrix_MultiplyPoint3x4", &Self::LocalToWorldMatrix_MultiplyPoint3x4);
  type.method("WorldToLocalMatrix_MultiplyPoint3x4", &Self::WorldToLocalMatrix_MultiplyPoint3x4);
  type.method("Vello_GetRenderObject", &Self::Vello_GetRenderObject).defaults(true);
  type.method("_GetLocalPositionByTarget", &Self::_GetLocalPositionByTarget);
  type.method("_GetLocalRotationByTarget", &Self::_GetLocalRotationByTarget);
  type.method("RotatePointAroundPivot", &Self::RotatePointAroundPivot);
  // Native only, unless a script replaces one of the class's methods.
  type.method("_GetLocalPositionByTargetNewWay", &Self::_GetLocalPositionByTargetNewWay).hidden();
  type.method("_GetLocalPositionByTargetOldWay", &Self::_GetLocalPositionByTargetOldWay).hidden();
  type.method("_GetLocalRotationByTargetNewWay", &Self::_GetLocalRotationByTargetNewWay).hidden();
  type.method("_GetLocalRotationByTargetOldWay", &Self::_GetLocalRotationByTargetOldWay).hidden();
  // Only the new way for positions calls this. The new way for rotations turns its angles itself,
  // so a replacement here leaves rotations unchanged.
  type.method("GetTrueRelativePos", &Self::GetTrueRelativePos).hidden();
}

}  // namespace VUSK::Engine
