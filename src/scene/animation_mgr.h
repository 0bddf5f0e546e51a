#pragma once
// Script helpers over the clip player: play with an end callback, stop or reset to a sampled pose,
// durations, bulk plays by clip name, and a clip loaded onto an object.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/animation/animation.h"
#include "engine/scene/scene_object.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

/// Static only; main thread only. Errors are logged and the call returns without effect.
class AnimationMgr {
 public:
  using Animation = reflect::Ref<engine::Animation>;
  using Object = reflect::Ref<engine::SceneObject>;
  using Callback = reflect::Delegate<void()>;

  /// Stops the default clip, then plays `clipName` from `startTime` at `speed`. The callback comes
  /// from the timer wheel once the clip has run its length, unless the clip loops, the speed is 0,
  /// or that clip is stopped or played again on this component meanwhile.
  static void Play(const Animation& animation, const std::string& clipName, const Callback& endPlayCb,
                   float speed, float startTime);
  /// The same on the first clip player of the object or a descendant, inactive ones included.
  static void PlayOn(const Object& goPrefab, const std::string& clipName, const Callback& endPlayCb,
                     float speed, float startTime);
  /// Cancels the clip's pending callback on this component, shows its first moment and stops it;
  /// an empty name means the default clip.
  static void Stop(const Animation& animation, const std::string& clipName);
  static void StopOn(const Object& goPrefab, const std::string& clipName);
  /// Stop, showing the moment one second into the clip instead.
  static void Reset(const Animation& animation, const std::string& clipName);
  /// Seconds; 0 after a logged error.
  static float GetDuration(const Animation& animation, const std::string& clipName);
  static float GetDurationOn(const Object& goPrefab, const std::string& clipName);
  /// Plays the clip (the default one for "") from its start; its length, or 0.
  static float PlayAnimation(const Object& go, const std::string& clipName);
  /// Loop, PingPong and ClampForever never end by themselves.
  static bool IsLoop(const reflect::Ref<engine::AnimationClip>& clip);

  // Over every clip player of the object and its active descendants, every state whose clip's name
  // contains (or, for ByStr, equals) `str`.
  static void SetAnimationStateWithStr(const Object& o, const std::string& str, float stateFill);
  static void PlayAllAnimationWithStr(const Object& o, const std::string& str);
  static void PlayAllAnimationByStr(const Object& o, const std::string& str);
  /// Leaves each matching clip idle with its first moment shown.
  static void ResetAllAnimationWithStr(const Object& o, const std::string& str);

  /// Loads the clip for `owner` and makes it the object's default clip (adding a clip player when
  /// there is none), playing it; `completeCb` learns whether it was applied. A later load onto the
  /// same object wins: the earlier one reports false.
  static void Vello_LoadAnimationClip(const Object& o, const std::string& path, const std::string& owner,
                                      const reflect::Delegate<void(bool)>& completeCb);

  /// The pending end callbacks: the token of the latest play by component and clip.
  static std::map<std::pair<uint64_t, uint64_t>, uint64_t> waitForExcuteList;

 private:
  static Animation player_of(const Object& o);
  static engine::AnimationState* state_of(const Animation& animation, const std::string& clipName);
  static void stop_at(const Animation& animation, const std::string& clipName, float time);
};

}  // namespace VUSK::Engine
