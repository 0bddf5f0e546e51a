/*
 * Manages an object's components, its active state and its lookups through the hierarchy. The
 * object owns its components by handle, and each component points back to it; attaching and
 * releasing keep both sides in step. Parent links live in the transforms, so questions about
 * activity, scene or ancestors walk upwards through them. Changes that affect whether components
 * run are passed to the current world, which also carries out the destruction of objects and
 * components.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/layer_mask.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Climbs the base classes, so asking for a base class by its short or full name also finds derived
// components.
bool named(const reflect::TypeInfo& type, std::string_view name) {
  for (const reflect::TypeInfo* t = &type; t; t = t->base()) {
    if (t->name() == name || t->full_name() == name) return true;
  }
  return false;
}

}  // namespace

// The transform is the first component, and transform_ is a plain pointer to it; the entry in
// components_ keeps it alive.
SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
  auto transform = reflect::make<Transform>();
  transform_ = transform.get();
  transform->life_.object = this;
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() { release_parts(); }

reflect::Ref<SceneObject> SceneObject::Create(std::string name) {
  return World::get().create_object(std::move(name));
}

// Back pointers are cleared before the handles are dropped, because a component held elsewhere
// would otherwise point to an object that is gone. Runs on destruction and again in the
// destructor, where the list is then already empty.
void SceneObject::release_parts() {
  for (auto& c : components_) c->life_.object = nullptr;
  components_.clear();
  transform_ = nullptr;
}

void SceneObject::on_destroyed() { release_parts(); }

Transform& SceneObject::transform() const {
  // The pointer is null once the parts are released, so a destroyed object fails here with its
  // name instead of being dereferenced.
  if (!transform_) base::fail(base::FailureKind::Destroyed, "object '{}' has been destroyed", name_);
  return *transform_;
}

void SceneObject::set_layer(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayers)
    base::fail(base::FailureKind::Argument, "layer {} is outside 0..{}", layer, LayerMask::kLayers - 1);
  layer_ = layer;
}

// One inactive ancestor is enough for false, whatever the object's own flag says.
bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->transform_ ? o->transform_->parent_object() : nullptr) {
    if (!o->active_) return false;
  }
  return !destroyed();
}

// Stricter than activeInHierarchy: no object on the way up may be inactive, being torn down or
// destroyed, and the topmost must belong to a loaded scene.
bool SceneObject::live() const {
  const SceneObject* o = this;
  for (;;) {
    if (!o->active_ || o->tearing_down_ || o->destroyed() || !o->transform_) return false;
    const SceneObject* up = o->transform_->parent_object();
    if (!up) break;
    o = up;
  }
  return o->scene_ && o->scene_->isLoaded();
}

// The scene pointer is set on roots, so a child has to ask its topmost ancestor.
Scene* SceneObject::scene() const {
  const SceneObject* o = this;
  while (o->transform_ && o->transform_->parent_object()) o = o->transform_->parent_object();
  return o->scene_;
}

void SceneObject::SetActive(bool active) {
  if (destroyed()) base::fail(base::FailureKind::Destroyed, "SetActive on destroyed object '{}'", name_);
  // Setting the same state again must not trigger another refresh.
  if (active_ == active) return;
  active_ = active;
  // The whole subtree is refreshed, since the children's effective state depends on this flag.
  // Without a current world only the flag changes.
  if (World* world = World::current()) world->refresh_tree(*this, true);
}

// A component belongs to one object at a time. Its back pointer and list entry are in place before
// the world refreshes it, so code run from there finds it attached.
void SceneObject::attach(reflect::Ref<Component> component) {
  if (destroyed()) base::fail(base::FailureKind::Destroyed, "AddComponent on destroyed object '{}'", name_);
  if (component->life_.object) base::fail(base::FailureKind::InvalidOperation, "component already attached");
  component->life_.object = this;
  components_.push_back(component);
  if (World* world = World::current()) world->refresh(*component, false);
}

reflect::Ref<Component> SceneObject::AddComponent(const reflect::TypeInfo& type) {
  if (destroyed()) base::fail(base::FailureKind::Destroyed, "AddComponent on destroyed object '{}'", name_);
  // Tested before the plain Transform, from which it derives and whose branch would refuse it. The
  // object's existing transform is upgraded, so the count of transforms stays at one.
  if (type.is_a(reflect::type_of<RectTransform>())) return reflect::Ref<Component>(&transform_->upgrade());
  if (type.is_a(reflect::type_of<Transform>()))
    base::fail(base::FailureKind::InvalidOperation, "'{}' already has a transform", name_);
  if (!type.is_a(reflect::type_of<Component>()))
    base::fail(base::FailureKind::Argument, "{} is not a component", type.full_name());
  reflect::Ref<Object> made = type.create();
  auto component = made.as<Component>();
  if (!component) base::fail(base::FailureKind::InvalidOperation, "{} cannot be created", type.full_name());
  attach(component);
  return component;
}

// Returns the first match in list order. Components waiting to be destroyed are still in the list
// but are passed over, as in the other lookups here.
reflect::Ref<Component> SceneObject::GetComponent(const reflect::TypeInfo& type) const {
  for (const auto& c : components_) {
    if (!c->destroy_pending() && c->type_info().is_a(type)) return c;
  }
  return {};
}

reflect::Ref<Component> SceneObject::GetComponentByName(std::string_view class_name) const {
  for (const auto& c : components_) {
    if (!c->destroy_pending() && named(c->type_info(), class_name)) return c;
  }
  return {};
}

std::vector<reflect::Ref<Component>> SceneObject::GetComponents(const reflect::TypeInfo& type) const {
  std::vector<reflect::Ref<Component>> out;
  for (const auto& c : components_) {
    if (!c->destroy_pending() && c->type_info().is_a(type)) out.push_back(c);
  }
  return out;
}

// Gives the first collected match, or an empty handle when there is none.
reflect::Ref<Component> SceneObject::GetComponentInChildren(const reflect::TypeInfo& type,
                                                            bool include_inactive) const {
  std::vector<reflect::Ref<Component>> out;
  collect([&](const Component& c) { return c.type_info().is_a(type); }, include_inactive, out, true);
  return out.empty() ? reflect::Ref<Component>() : out.front();
}

std::vector<reflect::Ref<Component>> SceneObject::GetComponentsInChildren(const reflect::TypeInfo& type,
                                                                          bool include_inactive) const {
  std::vector<reflect::Ref<Component>> out;
  GetComponentsInChildren(type, include_inactive, out);
  return out;
}

void SceneObject::GetComponentsInChildren(const reflect::TypeInfo& type, bool include_inactive,
                                          std::vector<reflect::Ref<Component>>& out) const {
  // Earlier contents are dropped, so a caller can reuse one vector over many calls and keep its
  // capacity.
  out.clear();
  collect([&](const Component& c) { return c.type_info().is_a(type); }, include_inactive, out, false);
}

// The search begins with this object itself. An inactive one is passed over without ending the
// walk, since its parent may still be active.
reflect::Ref<Component> SceneObject::GetComponentInParent(const reflect::TypeInfo& type,
                                                          bool include_inactive) const {
  for (const SceneObject* o = this; o; o = o->transform().parent_object()) {
    if (!include_inactive && !o->activeInHierarchy()) continue;
    if (auto found = o->GetComponent(type)) return found;
  }
  return {};
}

// The nearest object's components come first, each object's own in list order.
std::vector<reflect::Ref<Component>> SceneObject::GetComponentsInParent(const reflect::TypeInfo& type,
                                                                        bool include_inactive) const {
  std::vector<reflect::Ref<Component>> out;
  for (const SceneObject* o = this; o; o = o->transform().parent_object()) {
    if (!include_inactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->GetComponents(type)) out.push_back(std::move(c));
  }
  return out;
}

// An empty handle is an error, but a target already destroyed is ignored, so a second Destroy does
// no harm. The rest is queued with the world instead of being destroyed in this call.
void Destroy(const reflect::Ref<reflect::Object>& target) {
  if (target.none()) base::fail(base::FailureKind::NullReference, "Destroy of a none handle");
  if (target.destroyed()) return;
  World::get().queue_destroy(*target);
}

// Objects and components go through the world, which destroys them during this call; any other
// kind is destroyed directly.
void DestroyImmediate(const reflect::Ref<reflect::Object>& target) {
  if (target.none()) base::fail(base::FailureKind::NullReference, "DestroyImmediate of a none handle");
  if (target.destroyed()) return;
  if (auto* object = dynamic_cast<SceneObject*>(target.get())) {
    World::get().destroy_now(*object);
  } else if (auto* component = dynamic_cast<Component*>(target.get())) {
    World::get().destroy_now(*component);
  } else {
    target->destroy();
  }
}

}  // namespace engine
