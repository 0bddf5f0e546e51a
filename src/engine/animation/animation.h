#pragma once
// The clip player: named clips, each with a state, played, stopped, cross-faded and sampled.
#include <string>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/animation/pose.h"
#include "engine/scene/component.h"
#include "reflect/builder.h"

namespace engine {

/// Clips animate the object's own tree; names are case-sensitive. The player advances once a
/// frame after Update and the tweens and before LateUpdate, so that late readers, the canvas and
/// rendering see this frame's values. Events fire after the frame's values are written.
class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  /// The default clip: what Play() plays, added under its name when it is not listed.
  reflect::Ref<AnimationClip> clip;
  /// Plays the default clip when the component turns on.
  bool playAutomatically = true;
  /// For clips whose own wrap mode is Default.
  WrapMode wrapMode = WrapMode::Default;

  /// Adds or replaces the clip under `name`; the clip's own name when `name` is empty.
  void AddClip(const reflect::Ref<AnimationClip>& clip, const std::string& name);
  void RemoveClip(const std::string& name);
  reflect::Ref<AnimationClip> GetClip(const std::string& name) const;
  int32_t GetClipCount() const { return static_cast<int32_t>(states_.size()); }
  /// The state of `name`, or null.
  reflect::Ref<AnimationState> get_Item(const std::string& name) const;
  const std::vector<reflect::Ref<AnimationState>>& states() const { return states_; }
  /// The clips in order, as templates list them; setting adds each under its name.
  std::vector<reflect::Ref<AnimationClip>> clips() const;
  void set_clips(const std::vector<reflect::Ref<AnimationClip>>& clips);

  /// Plays the default clip; false when there is none.
  bool Play();
  /// Stops the others of the clip's layer at once; a clip that is playing goes on from where it is.
  /// False for an unknown name.
  bool Play(const std::string& name);
  /// Fades the clip in over `fade_seconds` and the others of its layer out, stopping them when they
  /// reach 0. A clip that was stopped starts from its beginning.
  void CrossFade(const std::string& name, float fade_seconds);
  void Stop();
  void Stop(const std::string& name);
  /// Back to the start, without stopping.
  void Rewind();
  void Rewind(const std::string& name);
  /// Writes the values of the playing clips now, without advancing them or firing events.
  void Sample();
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  /// One step of `seconds` (the frame's scaled time); run by the frame loop.
  void advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimationState* find(const std::string& name) const;
  /// Makes the states of listed clips that have none (a copy's lists).
  void ensure();
  void list();
  void pose_now();
  static void stop(AnimationState& s);
  VUSK_REFLECTED(Animation);
  Pose pose_;
  std::vector<reflect::Ref<AnimationState>> states_;
  std::vector<reflect::Ref<AnimationClip>> listed_;  // the states' clips and names, in order
  std::vector<std::string> listed_names_;
};

}  // namespace engine
