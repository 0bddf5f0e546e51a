#pragma once
// Animation curves: values over time through Hermite keys, optionally weighted.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/scene/instantiate.h"
#include "reflect/object.h"

namespace engine {

/// Which sides of a key use its weights; the numbers are saved in templates.
enum class WeightedMode : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

/// What a curve (and later a clip) does outside its keys. Once and Clamp are one mode; Default
/// clamps too.
enum class WrapMode : int32_t { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

/// Tangents are slopes (value per second); weights are the share of the segment's duration the
/// Bezier handle reaches, 1/3 giving the plain Hermite shape.
struct Keyframe {
  using IsReflectedValue = void;
  static constexpr float kDefaultWeight = 1.0f / 3.0f;

  Keyframe() = default;
  Keyframe(float time, float value) : time(time), value(value) {}
  Keyframe(float time, float value, float in_tangent, float out_tangent)
      : time(time), value(value), inTangent(in_tangent), outTangent(out_tangent) {}
  /// Weighted on both sides.
  Keyframe(float time, float value, float in_tangent, float out_tangent, float in_weight, float out_weight)
      : time(time),
        value(value),
        inTangent(in_tangent),
        outTangent(out_tangent),
        inWeight(in_weight),
        outWeight(out_weight),
        weightedMode(WeightedMode::Both) {}

  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  float inWeight = kDefaultWeight;
  float outWeight = kDefaultWeight;
  WeightedMode weightedMode = WeightedMode::None;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// Keys stay sorted by time. A curve is shared by handle, as scripts and components expect; a
/// copied scene object gets its own. Between two keys the value follows a cubic Hermite segment,
/// or a cubic Bezier when either side is weighted, so it may overshoot the keys' values; an
/// infinite tangent holds the left key's value up to the next key.
class AnimationCurve : public reflect::Object, public OwnedValue {
 public:
  reflect::Ref<reflect::Object> CloneOwned() const override { return Clone(); }
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  template <class... More>
  requires(std::is_same_v<More, Keyframe>&&...) explicit AnimationCurve(const Keyframe& first,
                                                                        const More&... more)
      : AnimationCurve(std::vector<Keyframe>{first, more...}) {}

  /// 0 without keys; the one key's value with one.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  /// Sorted by time; keys at equal times keep their order. Key times must be finite.
  void set_keys(const std::vector<Keyframe>& keys);
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }
  /// The key's index, or -1 when a key already sits at its time.
  int32_t AddKey(const Keyframe& key);
  /// A key whose tangents follow the slope between its neighbours.
  int32_t AddKeyAt(float time, float value);
  /// Replaces the key at `index` (IndexOutOfRange outside 0..length-1); when another key sits at the new time
  /// the old time is kept. Returns where the key ends up.
  int32_t MoveKey(int32_t index, const Keyframe& key);
  void RemoveKey(int32_t index);

  /// A straight line; one key when both times are equal.
  static reflect::Ref<AnimationCurve> Linear(float time_start, float value_start, float time_end,
                                             float value_end);
  /// Flat at both ends.
  static reflect::Ref<AnimationCurve> EaseInOut(float time_start, float value_start, float time_end,
                                                float value_end);
  static reflect::Ref<AnimationCurve> Constant(float time_start, float time_end, float value);

  /// A new curve with the same keys and wrap modes.
  reflect::Ref<AnimationCurve> Clone() const;

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  size_t check_index(int32_t index) const;
  /// `time` brought into the key range by the wrap modes.
  float wrapped(float time) const;
  std::vector<Keyframe> keys_;
};

/// One segment at `time` between `a` and `b` (a.time <= time <= b.time).
float evaluate_segment(const Keyframe& a, const Keyframe& b, float time);

}  // namespace engine
