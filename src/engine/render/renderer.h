#pragma once
// What a drawn object carries before any drawing exists: its materials, each with a render queue and
// float properties by id. The drawing itself reads these.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "reflect/object.h"

namespace engine {

class Material final : public reflect::Object {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;
  int32_t renderQueue = 2000;  ///< opaque geometry

  void SetFloat(int32_t id, float value) { floats_[id] = value; }
  /// 0 for a property never set.
  float GetFloat(int32_t id) const;
  bool HasFloat(int32_t id) const { return floats_.count(id) != 0; }

 private:
  std::map<int32_t, float> floats_;
};

/// The renderer's own material instances; the enabled flag is the component's.
class Renderer : public Component {
 public:
  std::vector<reflect::Ref<Material>> materials;
};

}  // namespace engine
