#pragma once
// The tweens that run: advanced once a frame by the world, found and ended by target.
#include <cstdint>
#include <vector>

#include "engine/current.h"
#include "engine/tween/tween.h"

namespace engine {

/// The process's one is Current<TweenManager>; a test installs its own. Defaults apply to tweens
/// made afterwards.
class TweenManager {
 public:
  static TweenManager& current() { return Current<TweenManager>::get(); }
  TweenManager() = default;
  /// Kills what is left without callbacks, releasing script functions.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;

  /// Made and run by this manager; new tweens first move on the update after the one they were
  /// made in (or on the next one when made outside an update).
  template <class T, class... A>
  reflect::Ref<T> create(A&&... args) {
    auto tween = reflect::make<T>(std::forward<A>(args)...);
    tween->playing_ = default_auto_play;
    tween->auto_kill_ = default_auto_kill;
    tween->loop_type_ = default_loop_type;
    tweens_.push_back(tween);
    return tween;
  }

  reflect::Ref<Sequence> create_sequence();

  /// One frame: each running tween moves by the scaled or unscaled time, as it is set.
  void update(float delta, float unscaled_delta);

  /// Tweens bound to `target` (or, for a scene object, to its transform), nested ones included.
  /// Returns how many were affected.
  int32_t Kill(const reflect::Ref<reflect::Object>& target, bool complete = false);
  int32_t Complete(const reflect::Ref<reflect::Object>& target);
  int32_t Pause(const reflect::Ref<reflect::Object>& target);
  int32_t Play(const reflect::Ref<reflect::Object>& target);
  bool IsTweening(const reflect::Ref<reflect::Object>& target) const;
  /// Every top-level tween; with `with_inner_callbacks` false the tweens and callbacks inside
  /// sequences stay silent while their sequence jumps to its end.
  int32_t CompleteAll(bool with_inner_callbacks = true);
  int32_t KillAll(bool complete = false);
  int32_t PauseAll();
  int32_t PlayAll();
  /// Live tweens, nested ones included.
  int32_t TotalActive() const;
  int32_t TotalPlaying() const;

  Ease default_ease = Ease::OutQuad;
  bool default_auto_play = true;
  bool default_auto_kill = true;
  LoopType default_loop_type = LoopType::Restart;

 private:
  template <class Action>
  int32_t each_of(const reflect::Ref<reflect::Object>& target, bool top_only, const Action& action);
  std::vector<reflect::Ref<Tween>> tweens_;
};

}  // namespace engine
