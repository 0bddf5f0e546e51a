#pragma once
// The timing every tween shares: delay, duration, loops, direction, play state, callbacks.
#include <cstdint>

#include "engine/tween/ease.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

namespace engine {

class AnimationCurve;
class Sequence;
class TweenManager;

/// Only a manager passes one; classes that would otherwise be made without arguments ask for it.
class TweenKey {
  friend class TweenManager;
  TweenKey() = default;
};

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

/// A tween starts by itself on the manager's next update unless it is paused first; its options may
/// be set until then. Start values are read when it starts, after its delay, and kept: rewinding
/// and replaying return to them. It is killed when it completes (unless auto-kill is off), when its
/// target is destroyed, or on request; the kill callback runs once, and a killed tween ignores
/// every further call. Inside a sequence, the sequence alone drives it.
class Tween : public reflect::Object {
 public:
  using Callback = reflect::Delegate<void()>;
  ~Tween() override;

  // Options, each returning the tween so that calls chain.
  /// -1 loops for ever; 0 counts as 1.
  Tween* SetLoops(int32_t loops, LoopType type = LoopType::Restart);
  Tween* SetDelay(float seconds);
  Tween* SetAutoKill(bool auto_kill = true);
  /// Runs on unscaled time when `ignore_time_scale`.
  Tween* SetUpdate(bool ignore_time_scale);
  /// What kill-by-target finds it by. Transform tweens are bound to their transform already.
  Tween* SetTarget(const reflect::Ref<reflect::Object>& target);
  Tween* SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
  /// A curve or script function as the ease.
  Tween* SetEase(EaseCurve curve);
  Tween* SetEaseFunction(const reflect::Delegate<float(float)>& function);
  /// The curve over the tween's progress, stretched so that its last key's time (when above 0) is
  /// the end. Later edits of the curve show; none restores the default ease.
  Tween* SetEase(const reflect::Ref<AnimationCurve>& curve);

  // Callbacks; setting one replaces the previous one, and an empty one removes it.
  Tween* OnStart(Callback callback);
  Tween* OnUpdate(Callback callback);
  Tween* OnComplete(Callback callback);
  Tween* OnKill(Callback callback);

  // Control.
  void Play();
  void Pause();
  void TogglePause();
  void PlayForward();
  void PlayBackwards();
  /// Back to the start pose, paused. The delay runs again unless `include_delay` is false.
  void Rewind(bool include_delay = true);
  /// Rewound and playing.
  void Restart(bool include_delay = true);
  /// Jumps to the end (of the current cycle when loops are endless), starting first if needed.
  void Complete(bool with_callbacks = true);
  /// With `complete`, completes first (its completion callback runs).
  void Kill(bool complete = false);
  /// Moves to `seconds` into the tween, loops included, and plays when `and_play`.
  void Goto(float seconds, bool and_play = false);

  // State.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsComplete() const;
  bool IsBackwards() const { return backwards_; }
  bool IsInitialized() const { return started_; }
  bool IsNested() const { return sequence_ != nullptr; }
  float Duration(bool include_loops = true) const;
  float Elapsed(bool include_loops = true) const;
  float Delay() const { return delay_; }
  int32_t Loops() const { return loops_; }
  int32_t CompletedLoops() const;
  const reflect::Ref<reflect::Object>& target() const { return target_; }

  float timeScale = 1;

  /// Plays with the manager's time: the delay first, then the tween, forwards or backwards.
  void advance(float seconds);
  /// Duration including delay and loops, as a sequence places it; endless counts as one loop.
  float span() const;
  /// Moves a nested tween to `local` seconds into its span (delay included), as its sequence does.
  void render_nested(float local, bool callbacks);

 protected:
  Tween();
  /// Reads start values; called once.
  virtual void begin() {}
  /// Shows `position` seconds into cycle `cycle` (already mirrored for yoyo cycles).
  virtual void render(int32_t cycle, float position, bool callbacks) = 0;
  /// False once what it animates is gone.
  virtual bool target_alive() const;
  /// Releases what it animates, once killed.
  virtual void drop_targets() {}
  virtual void on_killed() {}

  float eased(float position) const;
  /// Runs a callback; a failing one is logged and kills the tween. False when the tween died.
  bool fire(Callback callback);  // a copy: the callback may replace itself

  float duration_ = 0;
  Ease ease_ = Ease::Unset;
  float overshoot_ = kDefaultOvershoot, period_ = 0;
  EaseCurve curve_;
  LoopType loop_type_ = LoopType::Restart;

 private:
  friend class Sequence;
  friend class TweenManager;
  void ensure_started(bool callbacks);
  /// Moves to `elapsed` seconds past the delay, loops included, and handles the ends. Own callbacks
  /// are this tween's update and completion; inner ones those of a sequence's content.
  void move_to(float elapsed, bool own_callbacks, bool inner_callbacks);
  void finish(bool callbacks);

  reflect::Ref<reflect::Object> target_;
  Sequence* sequence_ = nullptr;
  Callback on_start_, on_update_, on_complete_, on_kill_;
  float delay_ = 0, delay_elapsed_ = 0, elapsed_ = 0;
  int32_t loops_ = 1;
  bool playing_ = true, backwards_ = false, started_ = false, auto_kill_ = true, killed_ = false;
  bool ignore_time_scale_ = false, completed_ = false;
};

}  // namespace engine
