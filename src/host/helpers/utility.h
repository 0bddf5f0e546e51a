#pragma once
// Value and scene helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"

class TimeWatcher;

namespace VUSK::Engine {

class Utility {
 public:
  static inline const float Float_Epsilon = 1e-6f;

  /// The first four UTF-16 units, big-endian and or-ed; fewer than four throws Argument.
  static int32_t INTSTRING(const std::string& s);
  static engine::Vector2 RadianToVector2(float radian);
  /// Lower-case copies are kept for good: resource names repeat on every effect lookup.
  static std::optional<std::string> GetLower(const std::optional<std::string>& str);
  static bool Equals(const engine::Vector2& f, const engine::Vector2& s);
  static bool Equals(const engine::Vector3& f, const engine::Vector3& s);
  static bool Equals(const engine::Bounds& f, const engine::Bounds& s);
  /// The largest finite float for an empty array.
  static float GetMinValue(const std::vector<engine::Vector3>& arr, int32_t asix);
  /// The most negative finite float for an empty array.
  static float GetMaxValue(const std::vector<engine::Vector3>& arr, int32_t asix);
  /// Whole seconds since 1970-01-01 UTC, reading the value as UTC whatever its kind.
  static int64_t TotalSeconds(const base::DateTime& dateTime);
  template <class T>
  static reflect::Ref<T> AddComponentIfNotExist(const reflect::Ref<engine::Component>& goCom);
  static void SetComponentEnable(const reflect::Ref<engine::Component>& goCom, bool isEnable);
  static reflect::Ref<TimeWatcher> CreateTimeWatcher();
  static void BeginProfileSample(const std::string& name);
  static void EndProfileSample();

 private:
  static inline std::unordered_map<std::string, std::string> LowerResNames;
};

template <class T>
reflect::Ref<T> Utility::AddComponentIfNotExist(const reflect::Ref<engine::Component>& goCom) {
  if (!goCom) return {};
  auto& object = *goCom->gameObject();
  if (auto found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

}  // namespace VUSK::Engine
