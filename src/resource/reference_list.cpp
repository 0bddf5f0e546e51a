/*
 * Keeps one RefData per owner in a vector that is searched linearly, and borrows those records
 * from one pool shared by all lists. Add takes a record for an owner's first id, Remove gives it
 * back with the last one, and Clear returns whatever is left.
 */
#include "resource/reference_list.h"

#include <algorithm>

SimpleObjectPool<RefData>& ReferenceList::pool() {
  static auto* pool =
      new SimpleObjectPool<RefData>([] { return std::make_shared<RefData>(); });  // for the process
  return *pool;
}

void ReferenceList::Add(const Owner& owner, int32_t id) {
  RefData* data = Find(owner);
  if (!data) {
    auto fresh = pool().Get();
    fresh->owner = owner;
    data = fresh.get();
    refs_.push_back(std::move(fresh));
  }
  // Ids are not checked for duplicates: an id added twice takes two removals.
  data->internalRefList.push_back(id);
}

RefData* ReferenceList::Find(const Owner& owner) {
  for (auto& data : refs_)
    if (data->owner == owner) return data.get();
  return nullptr;
}

bool ReferenceList::Contains(const Owner& owner, int32_t id) {
  const RefData* data = Find(owner);
  return data && std::find(data->internalRefList.begin(), data->internalRefList.end(), id) !=
                     data->internalRefList.end();
}

ReferenceList::Removal ReferenceList::Remove(const Owner& owner,
                                             std::vector<int32_t>::iterator (*choose)(std::vector<int32_t>&,
                                                                                      const void*),
                                             const void* context) {
  const auto found =
      std::find_if(refs_.begin(), refs_.end(), [&](const auto& r) { return r->owner == owner; });
  if (found == refs_.end()) return Removal::NoOwner;
  auto& ids = (*found)->internalRefList;
  if (ids.empty()) return Removal::NoIds;
  // choose must return an iterator to an element of ids, because erase does not accept end().
  ids.erase(choose ? choose(ids, context) : ids.begin());
  if (ids.empty()) {
    // Moved out first, since the erase destroys the slot; the remaining owners keep their order.
    auto data = std::move(*found);
    refs_.erase(found);
    pool().Return(std::move(data));
  }
  return Removal::Removed;
}

void ReferenceList::Clear() {
  for (auto& data : refs_) pool().Return(std::move(data));
  refs_.clear();
}
