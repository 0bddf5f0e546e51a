#pragma once
// Where clips write: registered fields found by path, class and name, blended by weight and written
// once a frame. Shared by the clip player and the animator.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "reflect/type.h"

namespace engine {

class SceneObject;

/// One field that a binding names, found through the registry: the same description scripts and
/// templates use. The kind of the value (number, integer, bool) decides how a float is written.
class AnimatedProperty {
 public:
  /// Empty, with a reason logged once by the caller, when the node, class or field is missing.
  static std::optional<AnimatedProperty> find(SceneObject& root, const CurveBinding& binding,
                                              std::string& why);

  bool alive() const { return owner_.alive(); }
  float read() const;
  void write(float value) const;

 private:
  enum class Leaf : uint8_t { Number, Integer, Bool, Active };
  reflect::Ref<reflect::Object> owner_;
  const reflect::Member* member_ = nullptr;
  const reflect::Member* part_ = nullptr;  ///< a field of the member's value ("x", "r"), or null
  Leaf leaf_ = Leaf::Number;
};

/// The values that players add up during one frame. Contributions come from the highest layer
/// down: each layer takes its weight of what is left of a value, and what no layer takes keeps the
/// value as it was.
class Pose {
 public:
  explicit Pose(SceneObject* root = nullptr) : root_(root) {}

  /// The tree the bindings' paths start from; a new one forgets every property.
  void set_root(SceneObject* root);

  /// Forgets every property, so that the next frame finds them again (new children, say).
  void rebind();
  void begin_frame();
  /// Starts a layer that takes `layer_weight` (0..1) of what higher layers left.
  void begin_layer(float layer_weight);
  /// Adds `clip` at `clip_time` (already wrapped) with `weight` inside the layer; the weights of one
  /// layer add up to at most 1.
  void add(const AnimationClip& clip, float clip_time, float weight);
  /// Ends the layer: what it took of each value is no longer left to lower layers.
  void end_layer();
  /// Writes every value a clip touched this frame.
  void apply();

 private:
  struct Slot {
    std::optional<AnimatedProperty> property;
    float sum = 0;       // weighted values so far
    float left = 1;      // share not yet taken by a layer
    float in_layer = 0;  // weight taken inside the current layer
    bool touched = false;
  };
  struct Bound {
    reflect::Ref<AnimationClip> clip;  // kept, so that its address names it
    uint64_t version = ~uint64_t{0};
    std::vector<int> slots;  // per binding of the clip
  };
  const Bound& bound(const AnimationClip& clip);

  SceneObject* root_;  // the player's object, which outlives its components
  std::vector<Slot> slots_;
  std::unordered_map<std::string, int> by_key_;
  std::unordered_map<const AnimationClip*, Bound> clips_;  // each holds its clip
  std::vector<int> layer_touched_;
  float layer_weight_ = 1;
};

}  // namespace engine
