/*
 * Keeps one flat list of tweens, moves the top-level ones on each update, and ends, pauses or
 * counts them by target or all together. Tweens nested in a sequence sit in the same list, but
 * update passes over them because their sequence drives them. A killed tween stays listed until
 * the sweep that closes update, so the other methods test killed_ before they act on or count an
 * entry.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/sequence.h"

namespace engine {

namespace {

/// A scene object stands for its transform, which transform tweens are bound to.
const reflect::Object* binding_of(const reflect::Ref<reflect::Object>& target) {
  if (auto* object = dynamic_cast<SceneObject*>(target.get())) return &object->transform();
  return target.get();
}

}  // namespace

TweenManager::~TweenManager() {
  // Moving the list out leaves tweens_ empty, so whatever reaches the manager during these kills
  // finds no tweens in it.
  const auto all = std::move(tweens_);
  for (const auto& tween : all) tween->on_kill_ = nullptr;  // first, as sequences kill their content
  for (const auto& tween : all) tween->Kill();
}

reflect::Ref<Sequence> TweenManager::create_sequence() { return create<Sequence>(TweenKey()); }

void TweenManager::update(float delta, float unscaled_delta) {
  // Tweens made or killed by callbacks change the list: walk by index over the tweens there were.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->killed_ || tween->sequence_) continue;
    // Keeps the tween alive until its step is over, whatever its callbacks release. They may also
    // grow the vector and move its storage, which is why the tween is not reached through tweens_
    // again.
    const reflect::Ref<Tween> hold(tween);
    if (tween->playing_)
      tween->advance(tween->ignore_time_scale_ ? unscaled_delta : delta);
    else if (!tween->target_alive())
      tween->Kill();  // a held tween dies with its target too
  }
  // Entries leave the list here, after the walk, so indices hold still during it. With count 3, a
  // tween added by a callback lands at index 3 and waits for the next update.
  std::erase_if(tweens_, [](const reflect::Ref<Tween>& tween) { return tween->killed_; });
}

template <class Action>
int32_t TweenManager::each_of(const reflect::Ref<reflect::Object>& target, bool top_only,
                              const Action& action) {
  const reflect::Object* binding = binding_of(target);
  if (!binding) return 0;
  // Matches are gathered before the action runs, since a callback may add tweens and so invalidate
  // iterators into tweens_.
  std::vector<reflect::Ref<Tween>> found;
  for (const auto& tween : tweens_) {
    if (!tween->killed_ && tween->target_.get() == binding && !(top_only && tween->sequence_))
      found.push_back(tween);
  }
  for (const auto& tween : found) action(*tween);
  return static_cast<int32_t>(found.size());
}

int32_t TweenManager::Kill(const reflect::Ref<reflect::Object>& target, bool complete) {
  return each_of(target, false, [&](Tween& t) { t.Kill(complete); });
}

int32_t TweenManager::Complete(const reflect::Ref<reflect::Object>& target) {
  return each_of(target, true, [](Tween& t) { t.Complete(); });
}

int32_t TweenManager::Pause(const reflect::Ref<reflect::Object>& target) {
  return each_of(target, true, [](Tween& t) { t.Pause(); });
}

int32_t TweenManager::Play(const reflect::Ref<reflect::Object>& target) {
  return each_of(target, true, [](Tween& t) { t.Play(); });
}

// A nested tween counts whatever its own playing_ says, while a top-level one must be playing, so
// a target whose sole tween is top-level and paused gives false.
bool TweenManager::IsTweening(const reflect::Ref<reflect::Object>& target) const {
  const reflect::Object* binding = binding_of(target);
  return binding && std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
           return !t->killed_ && t->target_.get() == binding && (t->sequence_ || t->playing_);
         });
}

int32_t TweenManager::CompleteAll(bool with_inner_callbacks) {
  const auto all = tweens_;
  int32_t n = 0;
  for (const auto& t : all) {
    // Tested as the loop reaches each entry, because completing an earlier tween may have killed
    // or completed this one since the list was copied.
    if (t->killed_ || t->sequence_ || t->completed_) continue;
    t->Complete(with_inner_callbacks);
    ++n;
  }
  return n;
}

int32_t TweenManager::KillAll(bool complete) {
  const auto all = tweens_;
  int32_t n = 0;
  for (const auto& t : all) {
    if (t->killed_ || t->sequence_) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int32_t TweenManager::PauseAll() {
  int32_t n = 0;
  for (const auto& t : tweens_) {
    if (!t->killed_ && !t->sequence_ && t->playing_) t->Pause(), ++n;
  }
  return n;
}

int32_t TweenManager::PlayAll() {
  int32_t n = 0;
  for (const auto& t : tweens_) {
    if (!t->killed_ && !t->sequence_ && !t->playing_) t->Play(), ++n;
  }
  return n;
}

int32_t TweenManager::TotalActive() const {
  return static_cast<int32_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed_; }));
}

// Leaves nested tweens out, unlike TotalActive: one playing sequence holding three live tweens
// gives 1 here and 4 there.
int32_t TweenManager::TotalPlaying() const {
  return static_cast<int32_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return !t->killed_ && !t->sequence_ && t->playing_;
  }));
}

}  // namespace engine
