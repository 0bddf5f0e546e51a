#pragma once
// Placement in the hierarchy: parent, ordered children, local and world position, rotation, scale.
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace engine {

class RectTransform;

/// Every scene object has exactly one. A plain transform can be upgraded in place to a
/// RectTransform (see upgrade()); handles to it stay valid and then see the subclass.
class Transform : public Component {
 public:
  Transform();
  ~Transform() override;
  static void* operator new(size_t size);  // leaves room for the in-place upgrade
  static void operator delete(void* memory);

  Transform* parent() const { return t_.parent; }
  SceneObject* parent_object() const;
  /// Keeps world placement when `world_position_stays`, else keeps the local values. A null parent
  /// makes the object a root of the scene it belongs to.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(t_.children.size()); }
  /// Throws IndexOutOfRange.
  Transform& GetChild(int index) const;
  const std::vector<reflect::Ref<SceneObject>>& children() const { return t_.children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// "A/B" below this transform, inactive children included; "" is this transform itself.
  Transform* Find(std::string_view path);
  bool IsChildOf(const Transform& ancestor) const;
  /// Detaches every child at once.
  void DetachChildren();

  glm::vec3 local_position() const { return t_.position; }
  void set_local_position(glm::vec3 position);
  glm::quat local_rotation() const { return t_.rotation; }
  void set_local_rotation(glm::quat rotation);
  glm::vec3 local_scale() const { return t_.scale; }
  void set_local_scale(glm::vec3 scale);
  glm::vec3 local_euler() const;
  void set_local_euler(glm::vec3 degrees);

  glm::vec3 position() const;
  void set_position(glm::vec3 position);
  glm::quat rotation() const;
  void set_rotation(glm::quat rotation);
  glm::vec3 euler() const;
  void set_euler(glm::vec3 degrees);
  /// The product of local scales up the chain, signs kept.
  glm::vec3 lossy_scale() const;

  glm::mat4 local_matrix() const;
  glm::mat4 local_to_world() const;
  glm::mat4 world_to_local() const;
  glm::vec3 TransformPoint(glm::vec3 point) const;
  glm::vec3 InverseTransformPoint(glm::vec3 point) const;
  glm::vec3 TransformDirection(glm::vec3 direction) const;
  glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
  glm::vec3 TransformVector(glm::vec3 vector) const;
  glm::vec3 InverseTransformVector(glm::vec3 vector) const;
  void Translate(glm::vec3 offset, bool world_space = false);
  void Rotate(glm::vec3 euler_degrees, bool world_space = false);
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  void LookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});

  /// Makes this transform a RectTransform without changing its identity: same address, same handles,
  /// same hierarchy. Main thread only. Returns at once when it already is one.
  RectTransform& upgrade();
  /// This transform as a RectTransform, or null; without a cast (defined in rect_transform.h).
  RectTransform* as_rect();
  const RectTransform* as_rect() const;

  // Script-facing forms of the accessors above.
  Vector3 get_localPosition() const { return Vector3(local_position()); }
  void put_localPosition(Vector3 v) { set_local_position(v.glm()); }
  Vector3 get_position() const { return Vector3(position()); }
  void put_position(Vector3 v) { set_position(v.glm()); }
  Quaternion get_localRotation() const { return Quaternion(local_rotation()); }
  void put_localRotation(Quaternion q) { set_local_rotation(q.glm()); }
  Quaternion get_rotation() const { return Quaternion(rotation()); }
  void put_rotation(Quaternion q) { set_rotation(q.glm()); }
  Vector3 get_localScale() const { return Vector3(local_scale()); }
  void put_localScale(Vector3 v) { set_local_scale(v.glm()); }
  Vector3 get_eulerAngles() const { return Vector3(euler()); }
  void put_eulerAngles(Vector3 v) { set_euler(v.glm()); }
  Vector3 get_localEulerAngles() const { return Vector3(local_euler()); }
  void put_localEulerAngles(Vector3 v) { set_local_euler(v.glm()); }
  Vector3 get_lossyScale() const { return Vector3(lossy_scale()); }
  Vector3 s_TransformPoint(Vector3 v) const { return Vector3(TransformPoint(v.glm())); }
  Vector3 s_InverseTransformPoint(Vector3 v) const { return Vector3(InverseTransformPoint(v.glm())); }
  Vector3 s_TransformDirection(Vector3 v) const { return Vector3(TransformDirection(v.glm())); }
  Vector3 s_InverseTransformDirection(Vector3 v) const { return Vector3(InverseTransformDirection(v.glm())); }
  void s_Translate(Vector3 v, bool world_space) { Translate(v.glm(), world_space); }
  void s_Rotate(Vector3 v, bool world_space) { Rotate(v.glm(), world_space); }
  void s_RotateAround(Vector3 point, Vector3 axis, float degrees) {
    RotateAround(point.glm(), axis.glm(), degrees);
  }
  Transform* s_GetChild(int index) const { return &GetChild(index); }
  Transform* get_parent() const { return parent(); }
  void put_parent(Transform* parent) { SetParent(parent, true); }

 protected:
  void on_destroyed() override;

  struct Placement {
    Transform* parent = nullptr;
    std::vector<reflect::Ref<SceneObject>> children;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
  };
  /// What the upgrade hands to the successor.
  struct Parts {
    Life life;
    Placement placement;
  };
  explicit Transform(Parts&& parts);
  Placement t_;
  bool is_rect_ = false;  ///< set by RectTransform, which is final

 private:
  friend class SceneObject;
  friend class World;
  void attach_child(const reflect::Ref<SceneObject>& child, int index);
  reflect::Ref<SceneObject> detach_child(const SceneObject& child);
};

}  // namespace engine
