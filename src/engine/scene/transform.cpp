/*
 * Stores local position, rotation and scale, with a raw pointer up to the parent and owning
 * references down to the children. World values are worked out on demand along the parent chain,
 * and the world setters convert back through the parent before storing. SetParent and
 * SetSiblingIndex move an object by unlinking it first and then linking it again; an object
 * without a parent is listed by its scene instead. The closing block registers the class for
 * scripts.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <new>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"
#include "reflect/rebuilt.h"

namespace engine {

namespace {
constexpr uint8_t kNoFrameHooks = 0b111;

// Divides axis by axis. Where b is zero the axis keeps a's value instead of dividing: (2, 3, 4) by
// (2, 0, 4) gives (1, 3, 1).
glm::vec3 divide_scale(glm::vec3 a, glm::vec3 b) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = b[i] != 0 ? a[i] / b[i] : a[i];
  return out;
}
}  // namespace

// Reserves at least the size of a RectTransform even for a plain Transform, because upgrade()
// builds the larger object in the same memory.
void* Transform::operator new(size_t size) { return ::operator new(std::max(size, sizeof(RectTransform))); }
void Transform::operator delete(void* memory) { ::operator delete(memory); }

Transform::Transform() { life_.unsubscribed = kNoFrameHooks; }

Transform::Transform(Parts&& parts) {
  life_ = std::move(parts.life);
  t_ = std::move(parts.placement);
}

// Children can outlive this object through other references, so their raw parent pointers are
// cleared to keep them from dangling.
Transform::~Transform() {
  for (auto& child : t_.children) {
    if (child->transform_) child->transform_->t_.parent = nullptr;
  }
}

void Transform::on_destroyed() {
  for (auto& child : t_.children) {
    if (child->transform_) child->transform_->t_.parent = nullptr;
  }
  t_.children.clear();
  t_.parent = nullptr;
  Component::on_destroyed();
}

RectTransform& Transform::upgrade() {
  if (auto* rect = as_rect()) return *rect;
  if (destroyed()) base::fail(base::FailureKind::Destroyed, "cannot upgrade a destroyed transform");
  // Identity and state are taken out first, as nothing may be read from the old object once its
  // destructor has run. Moving the children leaves an empty list, so that destructor does not cut
  // their parent links.
  const Identity identity = this->identity();
  Parts parts{std::move(life_), std::move(t_)};
  void* at = this;
  this->~Transform();
  // The address is unchanged, so the children's parent pointers stay correct; assume() restores
  // the saved identity before the rebuilt object is announced.
  auto* rect = ::new (at) RectTransform(std::move(parts));
  rect->assume(identity);
  reflect::announce_rebuilt(*rect);
  return *rect;
}

SceneObject* Transform::parent_object() const { return t_.parent ? t_.parent->object() : nullptr; }

Transform* Transform::root() {
  Transform* t = this;
  while (t->t_.parent) t = t->t_.parent;
  return t;
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    base::fail(base::FailureKind::IndexOutOfRange, "child index {} of {}", index, childCount());
  return t_.children[static_cast<size_t>(index)]->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->t_.parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// An index outside 0 to childCount(), such as -1, appends. The child must already be unlinked, as
// nothing is removed from its former place here.
void Transform::attach_child(const reflect::Ref<SceneObject>& child, int index) {
  auto& list = t_.children;
  const auto at = index < 0 || index > childCount() ? list.end() : list.begin() + index;
  list.insert(at, child);
  child->transform_->t_.parent = this;
}

reflect::Ref<SceneObject> Transform::detach_child(const SceneObject& child) {
  auto& list = t_.children;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == list.end()) return {};
  reflect::Ref<SceneObject> held = *it;
  list.erase(it);
  held->transform_->t_.parent = nullptr;
  return held;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  SceneObject* self = object();
  if (!self || destroyed()) base::fail(base::FailureKind::Destroyed, "SetParent on a destroyed transform");
  if (parent == t_.parent) return;
  if (parent && parent->IsChildOf(*this))
    base::fail(base::FailureKind::InvalidOperation, "'{}' cannot become a child of its own descendant",
               self->name());
  // Read while the old parent is still linked; after the move the same calls would answer relative
  // to the new one.
  const glm::vec3 world_position = position();
  const glm::quat world_rotation = rotation();
  const glm::vec3 world_scale = lossy_scale();
  // Scene and reference are taken before unlinking: the list being left may hold the only other
  // reference, and an object that becomes a root goes to this scene.
  Scene* scene = self->scene();
  reflect::Ref<SceneObject> held(self);
  if (t_.parent) {
    t_.parent->detach_child(*self);
  } else if (self->scene_) {
    self->scene_->remove_root(*self);
  }
  if (parent) {
    parent->attach_child(held, -1);
  } else if (scene) {
    scene->add_root(held);
  }
  if (world_position_stays) {
    // These setters convert through the new parent, so they must follow the relinking. World scale
    // 6 under a parent of world scale 2 is stored as 3.
    set_position(world_position);
    set_rotation(world_rotation);
    t_.scale = parent ? divide_scale(world_scale, parent->lossy_scale()) : world_scale;
  }
  // Comes last, once links and placement are final, because the object may be active or inactive
  // under its new parent. Without a current world no hooks are refreshed.
  if (World* world = World::current()) world->refresh_tree(*self, true);
}

int Transform::GetSiblingIndex() const {
  const SceneObject* self = object();
  if (!self) return 0;
  if (t_.parent) {
    const auto& list = t_.parent->t_.children;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].get() == self) return static_cast<int>(i);
    }
  } else if (self->scene_) {
    return self->scene_->root_index(*self);
  }
  return 0;
}

// Removal comes first, so the clamp uses the count without this object: moving A to 5 in [A, B, C]
// leaves [B, C], clamps to 2 and gives [B, C, A]. A negative index means first, unlike in
// attach_child.
void Transform::SetSiblingIndex(int index) {
  SceneObject* self = object();
  if (!self) return;
  if (t_.parent) {
    Transform* parent = t_.parent;
    auto held = parent->detach_child(*self);
    parent->attach_child(held, std::clamp(index, 0, parent->childCount()));
  } else if (Scene* scene = self->scene_) {
    reflect::Ref<SceneObject> held(self);
    scene->remove_root(*self);
    scene->add_root(held, std::clamp(index, 0, scene->rootCount()));
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(t_.parent ? t_.parent->childCount() : 1 << 30); }

// Takes the first child matching each part and does not backtrack: for "A/B" with two children
// named A, a B under the second is not found.
Transform* Transform::Find(std::string_view path) {
  Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Transform* next = nullptr;
    for (const auto& child : at->t_.children) {
      if (child->name() == part) {
        next = &child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

void Transform::DetachChildren() {
  // A copy, because SetParent removes entries from t_.children during the loop.
  const auto children = t_.children;
  for (const auto& child : children) child->transform().SetParent(nullptr, true);
}

void Transform::set_local_position(glm::vec3 position) { t_.position = position; }
void Transform::set_local_rotation(glm::quat rotation) { t_.rotation = glm::normalize(rotation); }
void Transform::set_local_scale(glm::vec3 scale) { t_.scale = scale; }
glm::vec3 Transform::local_euler() const { return quat_to_euler(t_.rotation); }
void Transform::set_local_euler(glm::vec3 degrees) { t_.rotation = euler_to_quat(degrees); }

glm::vec3 Transform::position() const {
  return t_.parent ? glm::vec3(t_.parent->local_to_world() * glm::vec4(t_.position, 1)) : t_.position;
}
void Transform::set_position(glm::vec3 position) {
  set_local_position(t_.parent ? glm::vec3(t_.parent->world_to_local() * glm::vec4(position, 1)) : position);
}
glm::quat Transform::rotation() const {
  return t_.parent ? t_.parent->rotation() * t_.rotation : t_.rotation;
}
// Solves parent * local = wanted for local: with the parent turned 90 degrees about y and 120
// wanted about the same axis, 30 is stored.
void Transform::set_rotation(glm::quat rotation) {
  set_local_rotation(t_.parent ? glm::inverse(t_.parent->rotation()) * rotation : rotation);
}
glm::vec3 Transform::euler() const { return quat_to_euler(rotation()); }
void Transform::set_euler(glm::vec3 degrees) { set_rotation(euler_to_quat(degrees)); }
glm::vec3 Transform::lossy_scale() const {
  return t_.parent ? t_.parent->lossy_scale() * t_.scale : t_.scale;
}

// A point is scaled, then rotated, then moved: with scale 2, no rotation and position (5, 0, 0),
// the point (1, 0, 0) maps to (7, 0, 0).
glm::mat4 Transform::local_matrix() const {
  glm::mat4 m = glm::mat4_cast(t_.rotation);
  m[0] *= t_.scale.x;
  m[1] *= t_.scale.y;
  m[2] *= t_.scale.z;
  m[3] = glm::vec4(t_.position, 1);
  return m;
}
// Nothing is cached, so a change to an ancestor shows at once and the cost grows with depth.
glm::mat4 Transform::local_to_world() const {
  return t_.parent ? t_.parent->local_to_world() * local_matrix() : local_matrix();
}
glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  return glm::vec3(local_to_world() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(world_to_local() * glm::vec4(p, 1));
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }
// A w of 0 leaves out the translation but keeps scale, whereas TransformDirection only rotates and
// so keeps the length.
glm::vec3 Transform::TransformVector(glm::vec3 v) const {
  return glm::vec3(local_to_world() * glm::vec4(v, 0));
}
glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
  return glm::vec3(world_to_local() * glm::vec4(v, 0));
}

void Transform::Translate(glm::vec3 offset, bool world_space) {
  set_position(position() + (world_space ? offset : rotation() * offset));
}

void Transform::Rotate(glm::vec3 euler_degrees, bool world_space) {
  const glm::quat turn = euler_to_quat(euler_degrees);
  // The order decides the axes: turn on the left rotates about world axes, on the right about the
  // transform's own.
  if (world_space) {
    set_rotation(turn * rotation());
  } else {
    set_local_rotation(t_.rotation * turn);
  }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  set_position(point + turn * (position() - point));
  set_rotation(turn * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
  const glm::vec3 direction = target - position();
  // At almost no distance there is no usable direction, and normalising a zero vector gives NaN,
  // so the rotation stays unchanged.
  if (glm::length(direction) < 1e-6f) return;
  set_rotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

}  // namespace engine

// Properties without a setter, lossyScale and childCount, are read-only. The defaults() values
// match the C++ ones: SetParent keeps world placement, Translate and Rotate use the transform's
// own axes.
VUSK_CLASS(engine::Transform, engine::Component) {
  type.property("localPosition", &Self::get_localPosition, &Self::put_localPosition);
  type.property("position", &Self::get_position, &Self::put_position);
  type.property("localRotation", &Self::get_localRotation, &Self::put_localRotation);
  type.property("rotation", &Self::get_rotation, &Self::put_rotation);
  type.property("localScale", &Self::get_localScale, &Self::put_localScale);
  type.property("eulerAngles", &Self::get_eulerAngles, &Self::put_eulerAngles);
  type.property("localEulerAngles", &Self::get_localEulerAngles, &Self::put_localEulerAngles);
  type.property("lossyScale", &Self::get_lossyScale);
  type.property("parent", &Self::get_parent, &Self::put_parent);
  type.property("childCount", &Self::childCount);
  type.method("SetParent", &Self::SetParent).defaults(true);
  type.method("GetChild", &Self::s_GetChild);
  type.method("Find", &Self::Find);
  type.method("GetSiblingIndex", &Self::GetSiblingIndex);
  type.method("SetSiblingIndex", &Self::SetSiblingIndex);
  type.method("SetAsFirstSibling", &Self::SetAsFirstSibling);
  type.method("SetAsLastSibling", &Self::SetAsLastSibling);
  type.method("DetachChildren", &Self::DetachChildren);
  type.method("TransformPoint", &Self::s_TransformPoint);
  type.method("InverseTransformPoint", &Self::s_InverseTransformPoint);
  type.method("TransformDirection", &Self::s_TransformDirection);
  type.method("InverseTransformDirection", &Self::s_InverseTransformDirection);
  type.method("Translate", &Self::s_Translate).defaults(false);
  type.method("Rotate", &Self::s_Rotate).defaults(false);
  type.method("RotateAround", &Self::s_RotateAround);
}
