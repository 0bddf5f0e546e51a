#pragma once
// Tells the scripts when an animator clip ends: an event at the clip's end calls back the action kept
// for that clip name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "reflect/delegate.h"

namespace engine {
class Animator;
class AnimationClip;
}  // namespace engine

class AutoAnimator final : public engine::Component {
 public:
  using EndAction = reflect::Delegate<void()>;

  /// The end action runs in the frame after the clip's end event, not inside the animation step.
  static inline bool DELAY_OnAnimationEnd_ONE_FRAME = true;

  /// Keeps `endAction` for `clipName`, replacing an earlier one, and adds once to the shared clip an
  /// end event that reaches OnAnimationEnd. A clip that cannot be found is logged; the action is kept.
  void AddEndEvent(const std::string& clipName, EndAction endAction);
  /// Forgets every kept action; the events already on the clips find none.
  void ClearEvents();
  /// The last of the controller's clips with that name; none, logged, without animator, controller or clip.
  reflect::Ref<engine::AnimationClip> GetClip(const std::string& clipName);
  /// The controller's clips; none, logged, without animator or controller.
  std::vector<reflect::Ref<engine::AnimationClip>> GetClips();
  /// Called by the clip's end event.
  void OnAnimationEnd(const std::string& clipName);

  void Awake() override;

  reflect::Ref<engine::Animator> mAnimator;

 private:
  /// An event nearly at `time` with that function and parameter is already on the clip.
  static bool ContainEvent(const engine::AnimationClip& clip, float time, const std::string& functionName,
                           const std::string& stringParameter);
  bool find_controller();
  void run_end(const std::string& clipName);
  std::unique_ptr<std::map<std::string, EndAction>> OnEndCbDic;  // made on first use
};
