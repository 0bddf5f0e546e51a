#pragma once
// Scratch containers: every request of one type, length or kind hands out the same container, valid
// only until the next such request. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/object.h"
#include "reflect/value.h"

class ComponentListCache {
 public:
  static ComponentListCache& Instance() {
    static ComponentListCache _instance;
    return _instance;
  }
  /// The list kept for T, emptied.
  template <class T>
  std::vector<reflect::Ref<T>>& Get() {
    auto& slot = _dict[typeid(T)];
    if (!slot) slot = std::make_shared<std::vector<reflect::Ref<T>>>();
    auto& list = *std::static_pointer_cast<std::vector<reflect::Ref<T>>>(slot);
    list.clear();
    return list;
  }
  /// The list kept for T, holding the T on `root` and its descendants in the order of
  /// GetComponentsInChildren. It keeps its capacity, so a warm query allocates nothing.
  template <class T>
  std::vector<reflect::Ref<T>>& InChildren(const engine::SceneObject& root, bool include_inactive) {
    auto& list = Get<T>();
    if (include_inactive || root.activeInHierarchy()) collect(root, include_inactive, list);
    return list;
  }

 private:
  template <class T>
  static void collect(const engine::SceneObject& object, bool include_inactive,
                      std::vector<reflect::Ref<T>>& out) {
    for (const auto& c : object.components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending()) out.emplace_back(t);
    for (const auto& child : object.transform().children())
      if (include_inactive || (child->activeSelf() && !child->destroyed()))
        collect(*child, include_inactive, out);
  }

  std::unordered_map<std::type_index, std::shared_ptr<void>> _dict;
};

class ObjectArrayPool {
 public:
  static ObjectArrayPool& Instance() {
    static ObjectArrayPool _instance;
    return _instance;
  }
  /// The array kept for `size`, every slot nil.
  std::vector<reflect::Value>& GetObjectArray(int32_t size);

 private:
  ObjectArrayPool() { _dict.reserve(10); }
  std::unordered_map<int32_t, std::vector<reflect::Value>> _dict;
};

class BufferRentManager {
 public:
  static constexpr int32_t MAX_SIZE = 4194304;
  static BufferRentManager& Instance() {
    static BufferRentManager instance;
    return instance;
  }
  /// The one MAX_SIZE array, made on first use.
  std::vector<uint8_t>& Rent();
  /// Forgets the array; the next Rent makes a new one.
  void DisposeBuffer() { _buffer.reset(); }

 private:
  std::unique_ptr<std::vector<uint8_t>> _buffer;
};

namespace VUSK::Engine {

template <class T1, class T2>
class Pair {
 public:
  Pair(T1 t1, T2 t2) : first(std::move(t1)), second(std::move(t2)) {}
  T1 first;
  T2 second;
};

}  // namespace VUSK::Engine
