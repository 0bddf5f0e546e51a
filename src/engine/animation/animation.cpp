/*
 * Keeps a set of named clip states and turns them into written poses and fired events, frame by
 * frame. Playing, fading and stopping only change fields of the states; nothing reaches the scene
 * until advance or Sample runs pose_now. OnEnable registers advance with AnimationStage, and each
 * step then moves fades and times, writes the pose, stops what has ended and fires events last.
 * The states are the working data, while listed_ and listed_names_ mirror them so that ensure can
 * rebuild missing states from the lists.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/animation_stage.h"
#include "engine/animation/clip_timing.h"
#include "engine/scene/scene_object.h"

namespace engine {

void AnimationState::set_time(float seconds) {
  time_ = seconds;
  fresh_ = true;
}

// Not wrapped to 0..1: time_ keeps growing while a clip loops, so 2.5 s into a clip of 1 s gives
// 2.5. A clip without length gives 0 instead of dividing by zero.
float AnimationState::normalizedTime() const {
  const float l = length();
  return l > 0 ? time_ / l : 0;
}

void AnimationState::set_normalizedTime(float share) { set_time(share * length()); }

void AnimationState::set_enabled(bool enabled) {
  // Only a change from off to on marks the state fresh; enabling a running state again must not,
  // as its next event window continues from the last one.
  if (enabled && !enabled_) fresh_ = true;
  enabled_ = enabled;
}

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::list() {
  listed_.clear();
  listed_names_.clear();
  for (const auto& s : states_) {
    listed_.push_back(s->clip_);
    listed_names_.push_back(s->name_);
  }
}

// Equal sizes mean the lists already mirror the states, so the usual call ends at once.
void Animation::ensure() {
  if (listed_.size() == states_.size()) return;
  // Copies are needed because AddClip calls list(), which clears and refills both members during
  // the loop.
  const auto clips = listed_;
  const auto names = listed_names_;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i] && !find(i < names.size() ? names[i] : clips[i]->name))
      AddClip(clips[i], i < names.size() ? names[i] : clips[i]->name);
  }
  list();
}

AnimationState* Animation::find(const std::string& name) const {
  for (const auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

void Animation::AddClip(const reflect::Ref<AnimationClip>& added, const std::string& asked) {
  if (!added) base::fail(base::FailureKind::NullReference, "AddClip: no clip");
  const std::string& name = asked.empty() ? added->name : asked;
  // An existing state is kept and only its clip and wrap mode change, so handles to it stay valid
  // and its time, weight and enabled flag carry over.
  AnimationState* state = find(name);
  if (!state) {
    auto made = reflect::make<AnimationState>();
    made->name_ = name;
    states_.push_back(made);
    state = made.get();
  }
  state->clip_ = added;
  // The player's wrap mode is read here once; changing it later does not reach states that already
  // exist.
  state->wrapMode = added->wrapMode != WrapMode::Default ? added->wrapMode : wrapMode;
  list();
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
  list();
}

reflect::Ref<AnimationClip> Animation::GetClip(const std::string& name) const {
  const AnimationState* s = find(name);
  return s ? s->clip_ : reflect::Ref<AnimationClip>();
}

reflect::Ref<AnimationState> Animation::get_Item(const std::string& name) const {
  return reflect::Ref<AnimationState>(find(name));
}

std::vector<reflect::Ref<AnimationClip>> Animation::clips() const {
  std::vector<reflect::Ref<AnimationClip>> out;
  for (const auto& s : states_) out.push_back(s->clip_);
  return out;
}

void Animation::set_clips(const std::vector<reflect::Ref<AnimationClip>>& clips) {
  states_.clear();
  for (const auto& c : clips) {
    if (c) AddClip(c, c->name);
  }
  // Needed when `clips` is empty or holds only nulls: AddClip never runs then, and the old lists
  // would let ensure bring the removed states back.
  list();
}

// Weight is left alone because both ways of starting a stopped state set it: Play to 1, CrossFade
// to 0 before fading in.
void Animation::stop(AnimationState& s) {
  s.enabled_ = false;
  s.time_ = 0;
  s.fade_rate_ = 0;
  s.stop_when_faded_ = false;
}

bool Animation::Play() {
  ensure();
  if (!clip) return false;
  // Matches the clip itself rather than its name, so a default clip listed under another name
  // plays through that state.
  for (const auto& s : states_) {
    if (s->clip_ == clip) return Play(s->name_);
  }
  AddClip(clip, clip->name);
  return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
  ensure();
  AnimationState* target = find(name);
  if (!target) return false;
  for (const auto& s : states_) {
    if (s.get() != target && s->layer == target->layer) stop(*s);
  }
  // time_ is not touched, so a paused or repositioned state resumes there. One that was stopped
  // starts at 0, since stop has reset its time.
  target->set_enabled(true);
  target->weight = 1;
  target->fade_rate_ = 0;
  target->stop_when_faded_ = false;
  return true;
}

void Animation::CrossFade(const std::string& name, float fade_seconds) {
  ensure();
  AnimationState* target = find(name);
  if (!target) return;
  // Written as a negation so that NaN also takes the immediate path, along with zero and negative
  // durations; the division below needs a positive value.
  if (!(fade_seconds > 0)) {
    Play(name);
    return;
  }
  if (!target->enabled_) {
    target->set_enabled(true);
    target->time_ = 0;
    target->weight = 0;
  }
  const auto fade = [&](AnimationState& s, float to) {
    s.fade_to_ = to;
    // The rate is the distance left over the duration, so all fades end together: weight 0.4 going
    // to 0 in 2 s loses 0.2 per second. The floor keeps the rate above 0 when the weight is
    // already at its goal; advance skips a rate of 0 and would never stop such a state.
    s.fade_rate_ = std::max(std::fabs(to - s.weight), 1e-6f) / fade_seconds;
    s.stop_when_faded_ = to == 0;
  };
  fade(*target, 1);
  for (const auto& s : states_) {
    if (s.get() != target && s->layer == target->layer && s->enabled_) fade(*s, 0);
  }
}

void Animation::Stop() {
  for (const auto& s : states_) stop(*s);
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = find(name)) stop(*s);
}

void Animation::Rewind() {
  for (const auto& s : states_) s->set_time(0);
}

void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = find(name)) s->set_time(0);
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* s = find(name);
  return s && s->enabled_;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::pose_now() {
  pose_.set_root(object());
  pose_.begin_frame();
  // Highest layer first; inside a layer, weights above 1 in sum are scaled down to 1.
  std::map<int32_t, std::vector<AnimationState*>, std::greater<>> layers;
  for (const auto& s : states_) {
    if (s->enabled_ && s->clip_ && s->weight > 0) layers[s->layer].push_back(s.get());
  }
  for (const auto& [layer, list] : layers) {
    float total = 0;
    for (const AnimationState* s : list) total += s->weight;
    // Weights 1 and 1 become 0.5 each, while 0.3 and 0.4 stay as they are and leave the layer only
    // partly weighted.
    const float scale = total > 1 ? 1 / total : 1;
    pose_.begin_layer(1);
    for (const AnimationState* s : list) {
      const float length = s->length();
      pose_.add(*s->clip_, clip_time(s->time_, length, s->wrapMode), s->weight * scale);
    }
    pose_.end_layer();
  }
  pose_.apply();
}

void Animation::Sample() {
  if (object()) pose_now();
}

void Animation::advance(float seconds) {
  std::vector<EventWindow> windows;
  std::vector<AnimationState*> finished;
  // Holding references here keeps the raw pointers in `finished` valid until they are used after
  // pose_now.
  const auto states = states_;
  for (const auto& s : states) {
    if (!s->enabled_ || !s->clip_) continue;
    if (s->fade_rate_ > 0) {
      const float step = s->fade_rate_ * seconds;
      s->weight = s->weight < s->fade_to_ ? std::min(s->fade_to_, s->weight + step)
                                          : std::max(s->fade_to_, s->weight - step);
      // Exact comparison works because min and max return fade_to_ itself on arrival: 0.95 plus a
      // step of 0.1 towards 1 gives exactly 1.
      if (s->weight == s->fade_to_) {
        s->fade_rate_ = 0;
        if (s->stop_when_faded_) {
          stop(*s);
          // A state that has faded out adds no event window for this step, and pose_now passes
          // over it because it is disabled.
          continue;
        }
      }
    }
    const float from = s->time_, length = s->length();
    s->time_ += seconds * s->speed;
    windows.push_back({s->clip_, s->wrapMode, from, s->time_, s->fresh_});
    s->fresh_ = false;
    // Playing once ends at either end, after the end has been shown.
    const bool once = !repeats(s->wrapMode) && s->wrapMode != WrapMode::ClampForever;
    // Stopping waits until after pose_now, since stop resets the time and the end would never be
    // written. Playing backwards ends at 0, so such a clip needs its time set above 0 first or it
    // ends on its first step.
    if (once && (s->speed >= 0 ? s->time_ >= length : s->time_ <= 0)) finished.push_back(s.get());
  }
  pose_now();
  for (AnimationState* s : finished) stop(*s);
  reflect::Ref<SceneObject> target(object());
  for (const EventWindow& w : windows) {
    // Checked before each window because a receiver may destroy the object. The loop reads only
    // locals, so receivers may also play, stop or remove clips.
    if (!target || target->destroyed()) break;
    fire_events(w, *target);
  }
}

void Animation::OnEnable() {
  ensure();
  AnimationStage::join(*this,
                       [](Component& c, float seconds) { static_cast<Animation&>(c).advance(seconds); });
  // States keep their enabled flag and time while the component is off, so one that was playing
  // goes on and the default clip does not replace it.
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnDisable() { AnimationStage::leave(*this); }

}  // namespace engine
