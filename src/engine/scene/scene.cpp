/*
 * Keeps a scene's ordered list of root objects in step with each root's pointer back to its scene.
 * Adding sets the pointer and removing clears it; destruction clears it for the remaining roots,
 * which other holders may keep alive after the scene.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

Scene::~Scene() {
  for (auto& root : roots_) root->scene_ = nullptr;
}

void Scene::on_destroyed() {
  for (auto& root : roots_) root->scene_ = nullptr;
  roots_.clear();
  loaded_ = false;
}

// An index outside the list appends: with three roots, -1 and 4 both add at the end.
void Scene::add_root(const reflect::Ref<SceneObject>& object, int index) {
  const auto at = index < 0 || index > rootCount() ? roots_.end() : roots_.begin() + index;
  roots_.insert(at, object);
  object->scene_ = this;
}

// An object that is not a root here is left untouched, including its scene pointer.
void Scene::remove_root(const SceneObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return;
  (*it)->scene_ = nullptr;
  roots_.erase(it);
}

int Scene::root_index(const SceneObject& object) const {
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].get() == &object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine

VUSK_CLASS(engine::Scene, reflect::Object) {
  type.property("name", &Self::name);
  type.property("isLoaded", &Self::isLoaded);
  type.property("rootCount", &Self::rootCount);
  type.method("GetRootGameObjects", &Self::GetRootGameObjects);
}
