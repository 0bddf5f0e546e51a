// Global lookups: by path, name, tag and class across every live scene.
#include <mutex>
#include <set>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Returning true means stop: a true from the visitor passes up through each recursion level, and
// walk_all() then drops the remaining roots and scenes.
template <class Visit>
bool walk(SceneObject& object, bool include_inactive, const Visit& visit) {
  // Skipping here drops the whole subtree, since a descendant of an inactive object cannot be
  // active in hierarchy either.
  if (!include_inactive && !object.activeInHierarchy()) return false;
  if (visit(object)) return true;
  // The loop runs over a local list, so a visitor that reparents or removes children cannot
  // invalidate it.
  const auto children = object.transform().children();
  for (const auto& child : children) {
    if (walk(*child, include_inactive, visit)) return true;
  }
  return false;
}

// Visits every object of every live scene, depth first; stops when `visit` returns true.
template <class Visit>
void walk_all(bool include_inactive, const Visit& visit) {
  World* world = World::current();
  if (!world) return;
  for (Scene* scene : world->live_scenes()) {
    const auto roots = scene->GetRootGameObjects();
    for (const auto& root : roots) {
      if (walk(*root, include_inactive, visit)) return;
    }
  }
}

}  // namespace

reflect::Ref<SceneObject> SceneObject::Find(std::string_view path) {
  reflect::Ref<SceneObject> found;
  if (path.find('/') == std::string_view::npos) {
    // The reference doubles as the stop signal: it stays empty until the first match, and alive()
    // then ends the walk.
    walk_all(false, [&](SceneObject& o) {
      if (o.name() == path) found = reflect::Ref<SceneObject>(&o);
      return found.alive();
    });
    return found;
  }
  // The path holds at least one slash here, so front() has a character to read. "/A/B" and "A/B"
  // both give first "A" and rest "B".
  if (path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  World* world = World::current();
  if (!world) return {};
  // Several roots may share the first name. When one lacks the rest of the path, or the object
  // found is inactive, the search goes on to the next root.
  for (Scene* scene : world->live_scenes()) {
    for (const auto& root : scene->GetRootGameObjects()) {
      if (root->name() != first || !root->activeInHierarchy()) continue;
      Transform* at = root->transform().Find(rest);
      if (at && at->object()->activeInHierarchy()) return at->gameObject();
    }
  }
  return {};
}

reflect::Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
  reflect::Ref<SceneObject> found;
  walk_all(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) found = reflect::Ref<SceneObject>(&o);
    return found.alive();
  });
  return found;
}

std::vector<reflect::Ref<SceneObject>> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<reflect::Ref<SceneObject>> out;
  walk_all(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) out.emplace_back(&o);
    // Returning false keeps the walk going, so all matches are gathered in depth-first order.
    return false;
  });
  return out;
}

reflect::Ref<Component> SceneObject::FindObjectOfType(const reflect::TypeInfo& type, bool include_inactive) {
  reflect::Ref<Component> found;
  walk_all(include_inactive, [&](SceneObject& o) {
    // Each visit overwrites the result, which is harmless because the walk stops at the first
    // non-empty one.
    found = o.GetComponent(type);
    return found.alive();
  });
  return found;
}

std::vector<reflect::Ref<Component>> SceneObject::FindObjectsOfType(const reflect::TypeInfo& type,
                                                                    bool include_inactive) {
  std::vector<reflect::Ref<Component>> out;
  walk_all(include_inactive, [&](SceneObject& o) {
    for (auto& c : o.GetComponents(type)) out.push_back(std::move(c));
    return false;
  });
  return out;
}

}  // namespace engine
