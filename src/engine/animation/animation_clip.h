#pragma once
// Animation clips: curves that drive registered fields below a root, and events that call methods
// by name. Loaded from hand-written ".anim" files (docs/content.md) or built by code.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "reflect/object.h"

namespace engine {

class SceneObject;

/// A method called by name on the animated object when playback passes `time`. The method gets
/// the parameter its one argument asks for (text, number or the event itself), or none.
class AnimationEvent : public reflect::Object {
 public:
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;
};

/// One animated value: `property` of the component class `type` ("GameObject" for the object itself)
/// on the node `path` below the root ("" is the root). A property may name a part of a vector or
/// colour ("localPosition.x", "m_Color.a").
struct CurveBinding {
  std::string path;
  std::string type;
  std::string property;
  reflect::Ref<AnimationCurve> curve;
  /// "path|type|property": equal for bindings that drive the same value.
  std::string key() const { return path + '|' + type + '|' + property; }
};

/// Shared by every player that holds it: curves and events added at run time reach them all.
class AnimationClip : public reflect::Object {
 public:
  /// Seconds: the given length, or the last key's time when that is later.
  float length() const;
  void set_length(float seconds) { length_ = seconds; }
  float frameRate = 60;
  WrapMode wrapMode = WrapMode::Default;
  /// Meant for the clip player (Animation) rather than the state-machine animator.
  bool legacy = false;
  std::string name;

  const std::vector<CurveBinding>& bindings() const { return bindings_; }
  /// Replaces the curve of the same binding; a null curve removes it.
  void SetCurve(std::string path, std::string type, std::string property,
                const reflect::Ref<AnimationCurve>& curve);
  void ClearCurves();
  bool empty() const { return bindings_.empty(); }

  /// Sorted by time; events at one time keep the order they were added in.
  const std::vector<reflect::Ref<AnimationEvent>>& events() const { return events_; }
  void set_events(const std::vector<reflect::Ref<AnimationEvent>>& events);
  void AddEvent(const reflect::Ref<AnimationEvent>& event);

  /// Writes every curve's value at `time` (unwrapped, as curves clamp) below `root` at once. Events
  /// do not fire.
  void SampleAnimation(const reflect::Ref<SceneObject>& root, float time) const;

  /// Grows with every change of curves, so that players know to bind again.
  uint64_t version() const { return version_; }

 private:
  std::vector<CurveBinding> bindings_;
  std::vector<reflect::Ref<AnimationEvent>> events_;
  float length_ = 0;
  uint64_t version_ = 0;
};

/// Reads a ".anim" file. Throws base::Failure of kind Parse naming `file` and the field at fault.
reflect::Ref<AnimationClip> load_animation_clip(const nlohmann::ordered_json& json, std::string_view file);
reflect::Ref<AnimationClip> load_animation_clip(std::string_view text, std::string_view file);

/// Calls `event` on the components of `target`, as described for AnimationEvent. No receiver is
/// not an error; a failing receiver is logged.
void send_animation_event(SceneObject& target, const reflect::Ref<AnimationEvent>& event);

}  // namespace engine
