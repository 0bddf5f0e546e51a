#pragma once
// One reusable list per component type, for queries that would otherwise allocate a list per call.
#include <any>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "reflect/object.h"

/// A list handed out is valid only until the next Get of the same type, and is never kept.
class ComponentListCache {
 public:
  static ComponentListCache& Instance() {
    static ComponentListCache instance;
    return instance;
  }

  /// The list kept for T, emptied.
  template <class T>
  std::vector<reflect::Ref<T>>& Get() {
    auto [it, added] = _dict.try_emplace(typeid(T));
    if (added) it->second = std::vector<reflect::Ref<T>>();
    auto& list = std::any_cast<std::vector<reflect::Ref<T>>&>(it->second);
    list.clear();
    return list;
  }

 private:
  std::unordered_map<std::type_index, std::any> _dict;
};
