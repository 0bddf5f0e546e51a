#include "engine/scene/instantiate.h"

#include <unordered_map>

#include "engine/scene/rect_transform.h"
#include "engine/scene/world.h"
#include "reflect/type.h"
#include "reflect/value_stack.h"

namespace engine {

namespace {

using Map = std::unordered_map<const reflect::Object*, reflect::Object*>;
using Pairs = std::vector<std::pair<Component*, Component*>>;

// The structure first, without hooks: the copy is inert until it is placed.
reflect::Ref<SceneObject> copy_tree(const SceneObject& from, Map& map, Pairs& pairs) {
  auto copy = reflect::make<SceneObject>(from.name());
  copy->set_tag(from.tag());
  copy->set_layer(from.layer());
  copy->SetActive(from.activeSelf());
  map[&from] = copy.get();
  const Transform& t = from.transform();
  Transform& ct = copy->transform();
  // The frame before the local position, and before any child hangs below: the local position is
  // the truth, and a frame written later would move the children to keep their anchored positions.
  if (auto* rect = t.as_rect()) ct.upgrade().copy_frame(*rect);
  ct.set_local_rotation(t.local_rotation());
  ct.set_local_scale(t.local_scale());
  ct.set_local_position(t.local_position());
  map[&t] = &ct;
  for (size_t i = 1; i < from.components().size(); ++i) {
    Component& c = *from.components()[i];
    if (c.destroy_pending()) continue;
    auto made = copy->AddComponent(c.type_info());
    made->set_enabled(c.enabled());
    map[&c] = made.get();
    pairs.emplace_back(&c, made.get());
  }
  for (const auto& child : t.children()) {
    auto child_copy = copy_tree(*child, map, pairs);
    child_copy->transform().SetParent(&ct, false);
  }
  return copy;
}

}  // namespace

namespace {

// A record copies as a block; the references inside it (a module's curves, its colliders) are mapped
// field by field afterwards, as those of the object are.
void remap_record(const reflect::TypeInfo& type, void* record, const Remap& remap, int depth) {
  if (depth > 8) return;  // records do not nest deeper in practice; this bounds a cycle of types
  for (const reflect::Member* m : type.members()) {
    if (m->kind != reflect::MemberKind::Field || !m->readable() || !m->writable()) continue;
    const reflect::ArgKind kind = m->spec.kind;
    if (kind == reflect::ArgKind::Bool || kind == reflect::ArgKind::Number ||
        kind == reflect::ArgKind::Text || kind == reflect::ArgKind::Enum)
      continue;
    reflect::ValueStack stack;
    stack.remap = remap;
    m->get(m->target, stack, record);
    if (kind == reflect::ArgKind::Value && m->spec.type)
      remap_record(*m->spec.type, stack.to_value(stack.top(), *m->spec.type), remap, depth + 1);
    m->set(m->setter, stack, record, stack.top());
  }
}

}  // namespace

void copy_fields(reflect::Object& from, reflect::Object& to, const Remap& remap) {
  const reflect::TypeInfo& type = from.type_info();
  for (const reflect::Member* m : type.members()) {
    if (m->kind != reflect::MemberKind::Field || !m->readable() || !m->writable()) continue;
    reflect::ValueStack stack;
    stack.remap = remap;
    m->get(m->target, stack, &from);
    if (m->spec.kind == reflect::ArgKind::Value && m->spec.type)
      remap_record(*m->spec.type, stack.to_value(stack.top(), *m->spec.type), remap, 0);
    m->set(m->setter, stack, &to, 1);
  }
}

reflect::Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent,
                                      bool world_position_stays) {
  if (original.destroyed()) base::fail(base::FailureKind::Destroyed, "Instantiate of a destroyed object");
  Map map;
  Pairs pairs;
  auto copy = copy_tree(original, map, pairs);
  std::vector<reflect::Ref<reflect::Object>> clones;
  const Remap remap = [&](reflect::Object* o) {
    auto it = map.find(o);
    if (it != map.end()) return it->second;
    if (auto* owned = dynamic_cast<OwnedValue*>(o)) {
      reflect::Object* clone = clones.emplace_back(owned->CloneOwned()).get();
      map[o] = clone;
      // What the value refers to inside the copied subtree (a list entry's object) is the copy's.
      copy_fields(*o, *clone, remap);
      return clone;
    }
    return o;
  };
  for (auto& [from, to] : pairs) copy_fields(*from, *to, remap);
  copy->set_name(original.name() + "(Clone)");
  const Transform& t = original.transform();
  Transform& ct = copy->transform();
  if (parent) {
    ct.SetParent(parent, false);
    if (world_position_stays) {
      ct.set_position(t.position());
      ct.set_rotation(t.rotation());
    }
  } else {
    ct.set_local_position(t.position());
    ct.set_local_rotation(t.rotation());
    ct.set_local_scale(t.lossy_scale());
    World::get().add_root(copy);
  }
  return copy;
}

reflect::Ref<Component> Instantiate(const Component& original, Transform* parent, bool world_position_stays) {
  SceneObject* object = original.object();
  if (!object) base::fail(base::FailureKind::Destroyed, "Instantiate of a detached component");
  auto copy = Instantiate(*object, parent, world_position_stays);
  const auto& from = object->components();
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].get() == &original && i < copy->components().size()) return copy->components()[i];
  }
  return {};
}

}  // namespace engine
