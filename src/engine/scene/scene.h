/*
 * Holds handles to its root objects only; deeper objects are reached through the roots'
 * transforms. Scripts and other callers can read the list, while changes are reserved to the
 * world, the objects and the transforms, which are friends.
 */
#pragma once
// A scene: a name and its ordered roots.
#include <string>
#include <vector>

#include "reflect/object.h"

namespace engine {

class SceneObject;
class World;

class Scene final : public reflect::Object {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene() override;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  const std::vector<reflect::Ref<SceneObject>>& GetRootGameObjects() const { return roots_; }

 protected:
  void on_destroyed() override;

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;
  // The default index of -1 appends.
  void add_root(const reflect::Ref<SceneObject>& object, int index = -1);
  void remove_root(const SceneObject& object);
  int root_index(const SceneObject& object) const;

  std::string name_;
  // True from construction; on_destroyed turns it off and empties the roots.
  bool loaded_ = true;
  std::vector<reflect::Ref<SceneObject>> roots_;
};

}  // namespace engine
