#pragma once
// Row objects of the recycling lists, kept between uses: pools by template name under one hidden
// root that survives scene changes, the template source a list takes its rows from, and the tag a
// row carries while it shows an item.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// The item a row shows; -1 while the row is pooled.
class LoopScrollCell : public Component {
 public:
  /// Runs whenever the row goes back to its pool.
  virtual void ResetID() { id = -1; }

  int32_t id = -1;
};

/// Pools are shared by every list: rows of one template name come from and go back to one pool.
class LoopScrollPool {
 public:
  static LoopScrollPool& Instance();

  /// A pooled row, or a new copy of `prefab` when the pool is empty. The first take of a name warms
  /// its pool with `warm` copies. The row is inactive, under the pool's root.
  reflect::Ref<SceneObject> GetObjectFromPool(const std::string& poolName, const SceneObject& prefab,
                                              int32_t warm);
  /// Deactivates the row and parks it in the pool it was taken from; a row of no pool goes to
  /// `poolName`'s.
  void ReturnObjectToPool(const std::string& poolName, SceneObject& row);
  /// Destroys the pooled rows of the name; rows in use are untouched.
  void DeletePool(const std::string& poolName);
  /// Rows waiting in the pool of the name.
  int32_t PooledCount(const std::string& poolName) const;

 private:
  struct Pool {
    std::vector<reflect::Ref<SceneObject>> idle;
  };
  Transform& root();
  Pool& pool(const std::string& name, const SceneObject* prefab, int32_t warm);
  void forget_dead();

  reflect::Ref<SceneObject> root_;
  std::unordered_map<std::string, Pool> pools_;
  /// The pool each row was made for, so that a renamed or exchanged template does not mix rows.
  std::unordered_map<const SceneObject*, std::pair<reflect::Ref<SceneObject>, std::string>> origin_;
  size_t prune_at_ = 256;
};

/// Where a list's rows come from: the template and the size its pool starts with.
class LoopScrollPrefabSource : public reflect::Object {
 public:
  reflect::Ref<SceneObject> templateGo;
  int32_t poolSize = 5;

  /// The template's name, which names its pool; empty without a template.
  std::string PoolName() const;
  /// A row from the pool, inactive; none without a template.
  reflect::Ref<SceneObject> GetObject() const;
  void ReturnObject(SceneObject& row) const;
};

}  // namespace engine
