#pragma once
// The holds on one cache entry: per owner, the ids of its references, oldest first. The bundle
// cache and the loader-backed asset cache count their entries' holders the same way.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/pools/simple_object_pool.h"
#include "resource/resource_owner.h"

/// The ids one owner holds on one entry, oldest first. Exists only while it holds one.
struct RefData : IPoolable {
  RoviraDezeri::Engine::ResourceOwner owner;
  std::vector<int32_t> internalRefList;
  void ResetObject() override {
    owner = {};
    internalRefList.clear();
  }
};

class ReferenceList {
 public:
  using Owner = RoviraDezeri::Engine::ResourceOwner;
  enum class Removal { Removed, NoOwner, NoIds };

  void Add(const Owner& owner, int32_t id);
  RefData* Find(const Owner& owner);
  bool Contains(const Owner& owner, int32_t id);
  bool empty() const { return refs_.empty(); }
  /// Removes the owner's id that `choose` picks from its ids (the oldest when it is null); an owner
  /// left with none is dropped.
  Removal Remove(const Owner& owner,
                 std::vector<int32_t>::iterator (*choose)(std::vector<int32_t>&, const void*) = nullptr,
                 const void* context = nullptr);
  /// In the order owners first took the entry.
  const std::vector<std::shared_ptr<RefData>>& list() const { return refs_; }
  void Clear();

 private:
  static SimpleObjectPool<RefData>& pool();
  std::vector<std::shared_ptr<RefData>> refs_;
};
