/*
 * Keeps a tween's clock and turns it into the cycle and position that render() shows. Time arrives
 * through advance(), through render_nested() from a sequence, or by control calls such as Goto(),
 * and they all end in move_to(). Start values are read once, by ensure_started(), before the first
 * move. Callbacks can kill or restart the tween, so the code looks at killed_ again after running
 * them. Standard exceptions from callbacks, begin() and render() are logged and kill the tween.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animation_curve.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Tween::Tween() = default;
Tween::~Tween() = default;

Tween* Tween::SetLoops(int32_t loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loop_type_ = type;
  return this;
}

Tween* Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
  return this;
}

Tween* Tween::SetAutoKill(bool auto_kill) {
  auto_kill_ = auto_kill;
  return this;
}

Tween* Tween::SetUpdate(bool ignore_time_scale) {
  ignore_time_scale_ = ignore_time_scale;
  return this;
}

Tween* Tween::SetTarget(const reflect::Ref<reflect::Object>& target) {
  if (!killed_ && target.get() != this) target_ = target;  // itself would keep it alive
  return this;
}

Tween* Tween::SetEase(Ease ease, float overshoot, float period) {
  ease_ = ease;
  overshoot_ = overshoot;
  period_ = period;
  // eased() prefers a curve over the named ease, so an old curve has to go for this one to count.
  curve_ = nullptr;
  return this;
}

Tween* Tween::SetEase(EaseCurve curve) {
  curve_ = std::move(curve);
  // An empty curve goes back to Unset, which eased() resolves to the manager's default at each
  // evaluation.
  ease_ = curve_ ? Ease::INTERNAL_Custom : Ease::Unset;
  return this;
}

Tween* Tween::SetEaseFunction(const reflect::Delegate<float(float)>& function) {
  if (function.empty()) return SetEase(EaseCurve());
  return SetEase(EaseCurve([function](float t) { return function(t); }));
}

Tween* Tween::SetEase(const reflect::Ref<AnimationCurve>& curve) {
  if (curve.none()) return SetEase(EaseCurve());
  return SetEase(EaseCurve([curve](float t) {
    // The keys are read at each evaluation. With the last key at time 2, progress 0.5 evaluates
    // the curve at 1.
    const auto& keys = curve->keys();
    const float end = keys.empty() ? 0 : keys.back().time;
    return curve->Evaluate(end > 0 ? t * end : t);
  }));
}

Tween* Tween::OnStart(Callback callback) {
  // Kill() empties the callbacks to release what they hold, so a killed tween takes no new ones.
  if (!killed_) on_start_ = std::move(callback);
  return this;
}
Tween* Tween::OnUpdate(Callback callback) {
  if (!killed_) on_update_ = std::move(callback);
  return this;
}
Tween* Tween::OnComplete(Callback callback) {
  if (!killed_) on_complete_ = std::move(callback);
  return this;
}
Tween* Tween::OnKill(Callback callback) {
  if (!killed_) on_kill_ = std::move(callback);
  return this;
}

void Tween::Play() {
  if (!killed_) playing_ = true;
}
void Tween::Pause() { playing_ = false; }
void Tween::TogglePause() { playing_ ? Pause() : Play(); }
void Tween::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  Play();
}
void Tween::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  Play();
}

// Start values are kept, so started_ stays set. A tween that has not started has nothing to put
// back.
void Tween::Rewind(bool include_delay) {
  if (killed_ || sequence_) return;
  playing_ = false;
  backwards_ = false;
  if (include_delay) delay_elapsed_ = 0;
  if (started_) move_to(0, false, false);
  // A tween without duration counts as being at its end even at 0, so the flag is cleared after
  // the move.
  completed_ = false;
}

void Tween::Restart(bool include_delay) {
  if (killed_ || sequence_) return;
  Rewind(include_delay);
  Play();
}

void Tween::Complete(bool with_callbacks) {
  if (killed_ || sequence_) return;
  ensure_started(true);
  if (killed_) return;
  float end = Duration(true);
  if (loops_ < 0) end = static_cast<float>(CompletedLoops() + 1) * duration_;
  // Marks the delay as served, or a later advance() would still wait for it.
  delay_elapsed_ = delay_;
  backwards_ = false;
  move_to(end, true, with_callbacks);
}

// The killed flag is set before any hook or callback runs, so a nested Kill() returns at once and
// the kill callback runs once.
void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !completed_ && !sequence_) {
    Complete(true);
    // Completing may already have killed the tween, through auto-kill or a callback.
    if (killed_) return;
  }
  killed_ = true;
  playing_ = false;
  on_killed();
  fire(on_kill_);
  on_start_ = on_update_ = on_complete_ = on_kill_ = nullptr;
  curve_ = nullptr;
  target_ = nullptr;
  drop_targets();
}

void Tween::Goto(float seconds, bool and_play) {
  if (killed_ || sequence_) return;
  ensure_started(true);
  if (killed_) return;
  delay_elapsed_ = delay_;
  move_to(seconds, true, true);
  // move_to() may have completed the tween, and a completed one must not be set playing again.
  if (!killed_) playing_ = and_play && !completed_;
}

bool Tween::IsComplete() const { return completed_; }

float Tween::Duration(bool include_loops) const {
  if (!include_loops || duration_ <= 0) return duration_;
  return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool include_loops) const {
  if (include_loops || duration_ <= 0) return elapsed_;
  return elapsed_ - static_cast<float>(std::min(CompletedLoops(), std::max(0, loops_ - 1))) * duration_;
}

int32_t Tween::CompletedLoops() const {
  if (duration_ <= 0) return completed_ ? std::max(1, loops_) : 0;
  const auto done = static_cast<int32_t>(std::floor(elapsed_ / duration_));
  return loops_ < 0 ? done : std::min(done, loops_);
}

// Endless loops count as one, giving a finite length. A delay of 0.5 and three loops of 2 seconds
// make 6.5.
float Tween::span() const { return delay_ + duration_ * static_cast<float>(std::max(1, loops_)); }

bool Tween::target_alive() const { return target_.none() || target_.alive(); }

float Tween::eased(float position) const {
  // Without a duration there is nothing to divide by, so progress is 1, the end.
  const float t = duration_ > 0 ? position / duration_ : 1.0f;
  if (curve_) return curve_(t);
  const Ease ease = ease_ == Ease::Unset ? TweenManager::current().default_ease : ease_;
  return evaluate_ease(ease, t, overshoot_, period_);
}

bool Tween::fire(Callback callback) {
  if (!callback) return !killed_;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::write(LogType::Exception, e.what());
    Kill();
  }
  return !killed_;
}

void Tween::ensure_started(bool callbacks) {
  if (started_ || killed_) return;
  if (!target_alive()) {
    Kill();
    return;
  }
  // Set before begin(), so that start values are not read again if the tween is moved from within
  // it.
  started_ = true;
  try {
    begin();
  } catch (const std::exception& e) {
    Log::write(LogType::Exception, e.what());
    Kill();
    return;
  }
  if (callbacks) fire(on_start_);
}

void Tween::advance(float seconds) {
  if (killed_ || sequence_ || !playing_) return;
  if (!target_alive()) {
    Kill();
    return;
  }
  float step = seconds * timeScale;
  // A negative or non-finite step counts as no time passing.
  if (!std::isfinite(step) || step < 0) step = 0;
  if (delay_elapsed_ < delay_) {
    delay_elapsed_ += step;
    if (delay_elapsed_ < delay_) return;
    // Time left over from the delay goes to the tween: with a delay of 0.5, 0.4 already waited and
    // a step of 0.3, it moves by 0.2.
    step = delay_elapsed_ - delay_;
    delay_elapsed_ = delay_;
  }
  ensure_started(true);
  if (killed_) return;
  move_to(elapsed_ + (backwards_ ? -step : step), true, true);
}

void Tween::render_nested(float local, bool callbacks) {
  if (killed_) return;
  if (local < delay_) {
    // Going back before the delay restores the start pose, but a tween not yet reached stays
    // unstarted, so its start values are read only when its turn comes.
    if (started_ && elapsed_ > 0) move_to(0, callbacks, callbacks);
    return;
  }
  ensure_started(callbacks);
  if (!killed_) move_to(local - delay_, callbacks, callbacks);
}

void Tween::move_to(float elapsed, bool own_callbacks, bool inner_callbacks) {
  const float full = Duration(true);
  elapsed = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0f, 0.0f, full);
  elapsed_ = elapsed;
  int32_t cycle = 0;
  float position = duration_;
  if (duration_ > 0) {
    cycle = static_cast<int32_t>(std::floor(elapsed / duration_));
    position = elapsed - static_cast<float>(cycle) * duration_;
    // The exact end belongs to the last cycle. With three loops of 2 seconds, 6 would give cycle 3
    // at position 0; it becomes cycle 2 at position 2.
    if (loops_ > 0 && cycle >= loops_) cycle = loops_ - 1, position = duration_;
  } else if (loops_ > 0) {
    cycle = loops_ - 1;
  }
  // Odd cycles run mirrored, so a yoyo with two loops ends on its start pose.
  if (loop_type_ == LoopType::Yoyo && cycle % 2 == 1) position = duration_ - position;
  try {
    render(cycle, position, inner_callbacks);
  } catch (const std::exception& e) {
    Log::write(LogType::Exception, e.what());
    Kill();
  }
  if (killed_) return;
  if (own_callbacks && !fire(on_update_)) return;
  if (elapsed >= full && !backwards_) {
    if (!completed_) finish(own_callbacks);
  } else {
    // Leaving the end clears the flag, so reaching it again completes again. Arriving at the start
    // backwards only pauses the tween and does not complete it.
    completed_ = false;
    if (backwards_ && elapsed <= 0 && !sequence_) playing_ = false;
  }
}

void Tween::finish(bool callbacks) {
  completed_ = true;
  if (!sequence_) playing_ = false;
  if (callbacks && !fire(on_complete_)) return;
  // The flag is tested again because the completion callback may have restarted the tween, which
  // must then live on. Nested tweens are kept so that their sequence can replay them.
  if (auto_kill_ && !sequence_ && completed_) Kill();
}

}  // namespace engine
