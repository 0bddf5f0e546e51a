#pragma once
// One clip in a clip player, with its own time, speed, weight and layer.
#include <cstdint>
#include <string>

#include "engine/animation/animation_clip.h"

namespace engine {

class Animation;

/// Made by Animation::AddClip and shared with scripts; it outlives its player as a husk.
class AnimationState : public reflect::Object {
 public:
  const std::string& name() const { return name_; }
  const reflect::Ref<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length() : 0; }

  float time() const { return time_; }
  /// A jump: events between the old and the new time do not fire.
  void set_time(float seconds);
  /// Time over length; 0 for a clip of no length.
  float normalizedTime() const;
  void set_normalizedTime(float share);

  bool enabled() const { return enabled_; }
  /// Turning a state on or off does not change its weight.
  void set_enabled(bool enabled);

  float speed = 1;
  float weight = 1;
  /// Higher layers take their weight first; lower ones get what is left.
  int32_t layer = 0;
  WrapMode wrapMode = WrapMode::Default;

 private:
  friend class Animation;
  std::string name_;
  reflect::Ref<AnimationClip> clip_;
  float time_ = 0;
  bool enabled_ = false;
  bool fresh_ = true;  // the next step starts a play: its first moment fires events
  // A running fade: the weight moves towards `fade_to_` at `fade_rate_` a second.
  float fade_to_ = 1, fade_rate_ = 0;
  bool stop_when_faded_ = false;
};

}  // namespace engine
