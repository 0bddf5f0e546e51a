/*
 * Plays animations on numbered tracks and mixes them into a pose. Setting or queuing an animation
 * makes an entry; Update moves the entries forward, finishes mixes and starts queued entries;
 * Apply then writes their values into a Skeleton, lowest track first, leaving the tracks' times
 * alone. Starts, interrupts, ends, completions and keyed events are only recorded on the way.
 * DispatchEvents tells them later, first to the entry's listeners and then to the state's own, so
 * a listener can change tracks without disturbing an update in progress.
 */
#include "engine/skeleton/skeleton_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

// Listeners.

int32_t SkeletonListeners::Add(SkeletonEventType type, Listener listener) {
  // Ids count upwards and are not handed out again, so an old id cannot remove a newer listener.
  list_.push_back({next_id_, type, std::move(listener), true});
  return next_id_++;
}

void SkeletonListeners::compact() {
  if (firing_ > 0 || !removed_) return;
  // Only once nothing fires: a listener that removes itself is still running.
  std::erase_if(list_, [](const Item& item) { return !item.live; });
  removed_ = false;
}

// Only marks the item; compact() erases it at once, or when the outermost Fire ends. An unknown
// id, or one already removed, changes nothing.
void SkeletonListeners::Remove(int32_t id) {
  for (Item& item : list_)
    if (item.id == id && item.live) {
      item.live = false;
      removed_ = true;
    }
  compact();
}

void SkeletonListeners::Clear() {
  for (Item& item : list_) item.live = false;
  removed_ = !list_.empty();
  compact();
}

void SkeletonListeners::Fire(SkeletonEventType type, TrackEntry& entry, const SkeletonEvent* event) {
  // A count and not a flag, because a listener may cause another Fire on the same list; items are
  // erased when the outermost one is done.
  ++firing_;
  // Listeners added meanwhile wait for the next event.
  const size_t count = list_.size();
  try {
    // The live check is made just before each call, so a listener removed by an earlier one in the
    // same round is not called.
    for (size_t i = 0; i < count && i < list_.size(); ++i)
      if (list_[i].type == type && list_[i].live) list_[i].fn(entry, event);
  } catch (...) {
    // Without this an exception would leave the count above zero, and removed items would stay in
    // the list for good.
    --firing_;
    compact();
    throw;
  }
  --firing_;
  compact();
}

// Entries and mixes.

float TrackEntry::animationTime() const {
  // With a duration of 2 and a track time of 5, a looping entry is at 1 (the remainder) and any
  // other holds at 2. A track time still below zero counts as 0, and a duration of 0 returns
  // early, as fmod by zero gives NaN.
  const float d = duration();
  const float t = std::max(0.f, trackTime);
  if (d <= 0) return 0;
  return loop ? std::fmod(t, d) : std::min(t, d);
}

// The pair is ordered: a time set for walk to run does not serve run to walk. With no pair, or
// with no animation to come from, the default mix applies.
float SkeletonStateData::GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
  if (from && to && !mixes.empty())
    if (const auto it = mixes.find({from->name, to->name}); it != mixes.end()) return it->second;
  return defaultMix;
}

// Track operations.

const SkeletonAnimationData* SkeletonState::find(int32_t track, const std::string& animation) const {
  // Names both reasons for refusal in one log line; callers answer null and leave the track as it
  // was.
  const SkeletonAnimationData* found = skeleton_->FindAnimation(animation);
  if (!found || track < 0) {
    Log::write(LogType::Error,
               fmt::format("skeleton '{}': cannot play animation '{}' on track {}{}", skeleton_->name,
                           animation, track, found ? "" : ": the skeleton has no such animation"));
    return nullptr;
  }
  return found;
}

reflect::Ref<TrackEntry> SkeletonState::make_entry(int32_t track, const SkeletonAnimationData* animation,
                                                   bool loop, const reflect::Ref<TrackEntry>& last) {
  auto entry = reflect::make<TrackEntry>();
  entry->animation = animation;
  // One slot per timeline: -1 means no key found yet, and 0 that no mixing partner keys the same
  // thing. apply_entry fills both.
  entry->keys_.assign(animation->timelines.size(), -1);
  entry->shared_.assign(animation->timelines.size(), 0);
  entry->trackIndex = track;
  entry->loop = loop;
  // Looked up from the entry this one will follow, which for a queued entry is the end of the
  // queue and not what plays now.
  entry->mixDuration = data_.GetMix(last ? last->animation : nullptr, animation);
  return entry;
}

void SkeletonState::push(SkeletonEventType type, const reflect::Ref<TrackEntry>& entry, SkeletonEvent event) {
  queue_.push_back({type, entry, event});
}

void SkeletonState::end(const reflect::Ref<TrackEntry>& entry) {
  if (!entry) return;
  // What it was mixing from goes first, so the End events come oldest first.
  end(entry->mixingFrom);
  entry->mixingFrom = nullptr;
  push(SkeletonEventType::End, entry);
}

void SkeletonState::set_current(int32_t track, const reflect::Ref<TrackEntry>& entry) {
  // Tracks grow on demand. The index must not be negative, or the cast would make it huge; the
  // callers have refused that already.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  reflect::Ref<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    // One level of mixing: what the replaced entry was mixing from ends now.
    end(slot->mixingFrom);
    slot->mixingFrom = nullptr;
    // Entries queued behind the replaced one are dropped with it. Update takes the entry it is
    // about to start off the queue first, and that entry keeps its own followers.
    slot->next = nullptr;
    push(SkeletonEventType::Interrupt, slot);
    // With B mixing in from A, setting C records End for A, Interrupt for B and Start for C. B's
    // own End follows when the mix to C is over, or at once, before the Start, if C has no mix
    // time.
    if (entry->mixDuration > 0) {
      entry->mixingFrom = slot;
    } else {
      push(SkeletonEventType::End, slot);
    }
  }
  entry->mixTime = 0;
  slot = entry;
  push(SkeletonEventType::Start, entry);
}

reflect::Ref<TrackEntry> SkeletonState::SetAnimation(int32_t track, const std::string& animation, bool loop) {
  const SkeletonAnimationData* found = find(track, animation);
  if (!found) return {};
  auto entry = make_entry(track, found, loop, GetCurrent(track));
  set_current(track, entry);
  return entry;
}

reflect::Ref<TrackEntry> SkeletonState::AddAnimation(int32_t track, const std::string& animation, bool loop,
                                                     float delay) {
  const SkeletonAnimationData* found = find(track, animation);
  if (!found) return {};
  reflect::Ref<TrackEntry> last = GetCurrent(track);
  while (last && last->next) last = last->next;
  auto entry = make_entry(track, found, loop, last);
  if (!last) {
    entry->delay = std::max(0.f, delay);
    // On an empty track the entry becomes current at once and waits out its delay as negative
    // track time: advance() records nothing and Apply skips it until it reaches 0. Its Start is
    // recorded now.
    entry->trackTime = -entry->delay;
    set_current(track, entry);
    return entry;
  }
  if (delay <= 0) {
    const float d = last->duration();
    float end_time = d;
    // Delays are measured on the track time of the entry before. A delay of zero or less counts
    // back from the end of the pass it is in, less the mix: a loop of 2 seconds at track time 3
    // ends its pass at 4, so a delay of 0 with a mix of 0.2 becomes 3.8.
    if (last->loop && d > 0) end_time = d * (std::floor(std::max(0.f, last->trackTime) / d) + 1);
    delay += end_time - entry->mixDuration;
  }
  entry->delay = std::max(0.f, delay);
  last->next = entry;
  return entry;
}

reflect::Ref<TrackEntry> SkeletonState::SetEmptyAnimation(int32_t track, float mixDuration) {
  if (track < 0) return {};
  // No previous entry is passed, since the mix time found there is replaced by the caller's on the
  // next line.
  auto entry = make_entry(track, &SkeletonData::Empty(), false, {});
  entry->mixDuration = mixDuration;
  set_current(track, entry);
  return entry;
}

reflect::Ref<TrackEntry> SkeletonState::AddEmptyAnimation(int32_t track, float mixDuration, float delay) {
  if (track < 0) return {};
  reflect::Ref<TrackEntry> last = GetCurrent(track);
  while (last && last->next) last = last->next;
  if (!last) return SetEmptyAnimation(track, mixDuration);
  auto entry = make_entry(track, &SkeletonData::Empty(), false, {});
  entry->mixDuration = mixDuration;
  if (delay <= 0) delay += last->duration() - mixDuration;
  entry->delay = std::max(0.f, delay);
  last->next = entry;
  return entry;
}

void SkeletonState::SetEmptyAnimations(float mixDuration) {
  // Takes in tracks with nothing playing too; these get an empty entry of their own.
  for (size_t i = 0; i < tracks_.size(); ++i) SetEmptyAnimation(static_cast<int32_t>(i), mixDuration);
}

void SkeletonState::ClearTrack(int32_t track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  reflect::Ref<TrackEntry> entry = std::move(tracks_[static_cast<size_t>(track)]);
  tracks_[static_cast<size_t>(track)] = nullptr;
  if (!entry) return;
  entry->next = nullptr;  // queued entries never started: nothing to tell
  end(entry);
}

void SkeletonState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int32_t>(i));
}

reflect::Ref<TrackEntry> SkeletonState::GetCurrent(int32_t track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return {};
  return tracks_[static_cast<size_t>(track)];
}

// Time.

void SkeletonState::advance(TrackEntry& entry, float from, float to) {
  // Still waiting out its delay.
  if (to < 0) return;
  // A handle only for what is recorded: most advances record nothing.
  const auto self = [&] { return reflect::Ref<TrackEntry>(&entry); };
  const auto& events = entry.animation->events;
  const float d = entry.duration();
  // Events in (lo, hi] of one pass through the animation; -1 takes in a key at 0.
  const auto fire = [&](float lo, float hi) {
    for (const EventKey& key : events)
      if (lo < key.time && key.time <= hi)
        push(SkeletonEventType::Event, self(), {&skeleton_->events[static_cast<size_t>(key.event)], &key});
  };
  // Keys are taken in (from, to], so one lying on the border of two steps is told once. The first
  // advance, or one that leaves negative time, starts from -1 instead, as a key at 0 would
  // otherwise be missed.
  const float start = from < 0 || !entry.advanced_ ? -1.f : from;
  entry.advanced_ = true;
  if (!entry.loop || d <= 0) {
    // Once past the end the range is (d, d], which is empty, so a finished entry records nothing
    // more. An animation of duration 0 passes its end on its first advance and records Complete
    // that once.
    fire(start >= d ? d : start, std::min(to, d));
    if (start < d && d <= to) push(SkeletonEventType::Complete, self());
    return;
  }
  // The passes the step touches, counted from 0. With a duration of 1, going from 0.8 to 2.3
  // touches passes 0 to 2: (0.8, 1], then the whole of pass 1, then up to 0.3, with a Complete
  // after each of the first two.
  const auto first = static_cast<int64_t>(std::floor(std::max(0.f, from) / d));
  auto last = static_cast<int64_t>(std::floor(to / d));
  // A long step over a short loop tells its last few loops only.
  const int64_t begin = std::max(first, last - 8);
  for (int64_t k = begin; k <= last; ++k) {
    const float offset = static_cast<float>(k) * d;
    // Only the pass the step began in starts part way; later ones start from -1 so that their key
    // at 0 is told again on each loop.
    const float lo = k == first ? start - offset : -1.f;
    const float hi = k == last ? to - offset : d;
    fire(lo, hi);
    if (k < last) push(SkeletonEventType::Complete, self());
  }
}

void SkeletonState::Update(float seconds) {
  const float delta = seconds * timeScale;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    // The track holds the entry; one that replaces it below is held there in turn.
    TrackEntry* entry = tracks_[i].get();
    if (!entry) continue;
    const float step = delta * entry->timeScale;
    if (TrackEntry* from = entry->mixingFrom.get()) {
      const float before = from->trackTime;
      // The outgoing entry keeps moving at its own speed and still records its events, while the
      // mix runs at the speed of the incoming one.
      from->trackTime += delta * from->timeScale;
      advance(*from, before, from->trackTime);
      entry->mixTime += step;
      if (entry->mixTime >= entry->mixDuration) {
        // The End is recorded before the reference is dropped, so the queue has its own hold on
        // the entry.
        push(SkeletonEventType::End, entry->mixingFrom);
        entry->mixingFrom = nullptr;
      }
    }
    const float before = entry->trackTime;
    entry->trackTime += step;
    advance(*entry, before, entry->trackTime);
    // Queued entries whose time has come, with the time they are late by.
    while (entry->next && entry->trackTime >= entry->next->delay) {
      // Held here because the next lines take it off the old entry before the track has it.
      reflect::Ref<TrackEntry> next = entry->next;
      const float late = entry->trackTime - next->delay;
      entry->next = nullptr;
      set_current(static_cast<int32_t>(i), next);
      // set_current has set the mix time to 0, so this must follow it. An entry due at 1 and
      // reached at 1.05 starts 0.05 in, for its mix as for its keys, and playback does not drift
      // with the frame rate.
      next->mixTime = late;
      next->trackTime = late;
      // From -1, so that events from its key at 0 up to the late time are told.
      advance(*next, -1, late);
      // Goes round again with the new entry, so a long step can run through several short queued
      // ones.
      entry = next.get();
    }
  }
}

// Posing.

namespace {

// Goes the short way round: from 350 to 10 the difference of -340 wraps to 20, so halfway is 360
// and not 180.
float lerp_angle(float from, float to, float alpha) { return from + wrap_degrees(to - from) * alpha; }

// One entry's pass over its animation's timelines, a loop per kind so that each is a tight loop
// with nothing to dispatch on. What both entries of a mix key moves from the old value to the new;
// what only one keys fades in or out against the track below (the setup pose on the lowest track).
struct Pass {
  // A worked mix at 0.25 on the lowest track, with a resting angle of 0. If both entries key the
  // bone, the old at 40 and the new at 80, the old writes 40 in full and the new moves that to 50.
  // If only the old one does, it writes 40 at a weight of 0.75, giving 30.
  const SkeletonAnimationData& animation;
  const int32_t* keys;    // per timeline, the key at `time`
  const uint8_t* shared;  // per timeline, whether the entry mixed with keys it too
  float time;
  bool fading_out;
  float mix;
  bool first;  // the lowest track

  // Calls write(timeline, key, weight, from_setup) for each timeline of kind K, `key` the one at
  // `time`.
  template <Timeline::Kind K, class Write>
  void each(const Write& write) const {
    const auto [begin, end] = animation.of_kind(K);
    const Timeline* timelines = animation.timelines.data();
    for (size_t n = begin; n < end; ++n) {
      const Timeline& t = timelines[n];
      const int32_t key = keys[n];
      const bool both = shared[n] != 0;
      const float a = fading_out ? (both ? 1 : 1 - mix) : mix;
      // On the lowest track values start from the setup pose, as the skeleton still holds those of
      // the last frame. The exception is the incoming entry where both key the target: it must
      // start from what the outgoing one has just written.
      write(t, key, a, first && (fading_out || !both));
    }
  }
};

}  // namespace

// Finds the key of each timeline and the span of time in which none of them changes. With keys at
// 0 and 1 in one and 0 and 0.4 in another, time 0.5 gives the span from 0.4 up to 1, and poses
// within it need no search. A side with no key to bound it stays infinite, so an animation without
// timelines is sought at most once per reset.
void TrackEntry::seek(float time) const {
  constexpr float kEver = std::numeric_limits<float>::infinity();
  float from = -kEver, until = kEver;
  const std::vector<Timeline>& timelines = animation->timelines;
  for (size_t n = 0; n < timelines.size(); ++n) {
    const Timeline& t = timelines[n];
    const int32_t key = keys_[n] = t.key_at(time, keys_[n]);
    if (key >= 0) from = std::max(from, t.time(key));
    if (key + 1 < t.size()) until = std::min(until, t.time(key + 1));
  }
  keysFrom_ = from;
  keysUntil_ = until;
}

void SkeletonState::apply_entry(const TrackEntry& entry, const SkeletonAnimationData* other, bool fading_out,
                                float mix, bool first, Skeleton& skeleton) const {
  using Kind = Timeline::Kind;
  const SkeletonData& data = skeleton.data();
  const SkeletonAnimationData& animation = *entry.animation;
  const size_t count = animation.timelines.size();
  if (entry.keys_.size() != count) {
    entry.keys_.assign(count, -1);
    // An end of minus infinity fails the check below for any time, which forces a seek with the
    // fresh keys.
    entry.keysUntil_ = -std::numeric_limits<float>::infinity();
  }
  // Whether the partner has a timeline of the same kind and target changes only with the partner,
  // so it is worked out when a mix starts or ends and kept for the frames between.
  if (entry.shared_.size() != count || entry.sharedWith_ != other) {
    entry.shared_.resize(count);
    for (size_t n = 0; n < count; ++n) {
      const Timeline& t = animation.timelines[n];
      entry.shared_[n] = other && other->find(t.kind, t.target) ? 1 : 0;
    }
    entry.sharedWith_ = other;
  }
  const float time = entry.animationTime();
  // A loop starting over falls before the span and so seeks too.
  if (!(entry.keysFrom_ <= time && time < entry.keysUntil_)) entry.seek(time);
  const Pass pass{animation, entry.keys_.data(), entry.shared_.data(), time, fading_out, mix, first};
  Bone* bones = skeleton.bones().data();
  Slot* slots = skeleton.slots().data();
  const BoneData* setup_bones = data.bones.data();
  pass.each<Kind::Rotate>([&](const Timeline& t, int32_t key, float a, bool from_setup) {
    Bone& bone = bones[t.target];
    const float rest = setup_bones[t.target].rotation;
    const float v = t.sample<1>(key, time).x;
    // Rotation keys are offsets from the setup angle, so the target is their sum. Before the first
    // key, sample() gives that key's value.
    bone.rotation = lerp_angle(from_setup ? rest : bone.rotation, rest + v, a);
  });
  pass.each<Kind::Translate>([&](const Timeline& t, int32_t key, float a, bool from_setup) {
    Bone& bone = bones[t.target];
    const BoneData& rest = setup_bones[t.target];
    const glm::vec2 v = t.sample<2>(key, time);
    const float bx = from_setup ? rest.x : bone.x, by = from_setup ? rest.y : bone.y;
    // Offsets from the setup position, like the angles; scale keys below multiply the setup scale
    // instead, so a key of 1 leaves it as it is.
    bone.x = bx + (rest.x + v.x - bx) * a;
    bone.y = by + (rest.y + v.y - by) * a;
  });
  pass.each<Kind::Scale>([&](const Timeline& t, int32_t key, float a, bool from_setup) {
    Bone& bone = bones[t.target];
    const BoneData& rest = setup_bones[t.target];
    const glm::vec2 v = t.sample<2>(key, time);
    const float bx = from_setup ? rest.scaleX : bone.scaleX, by = from_setup ? rest.scaleY : bone.scaleY;
    bone.scaleX = bx + (rest.scaleX * v.x - bx) * a;
    bone.scaleY = by + (rest.scaleY * v.y - by) * a;
  });
  pass.each<Kind::Color>([&](const Timeline& t, int32_t key, float a, bool from_setup) {
    Slot& slot = slots[t.target];
    const glm::vec4 base = from_setup ? data.slots[static_cast<size_t>(t.target)].color.glm() : slot.color;
    // Colour keys stand for the whole colour and are not combined with the slot's setup colour,
    // which serves only as the start of a fade.
    slot.color = base + (t.sample<4>(key, time) - base) * a;
  });
  pass.each<Kind::Attachment>([&](const Timeline& t, int32_t key, float a, bool) {
    // A region cannot be blended, so it switches at half weight: where both key the slot, the
    // outgoing one shows until the mix reaches 0.5. Before the first key the slot keeps what it
    // has.
    if (key >= 0 && a >= 0.5f) slots[t.target].attachment = t.attachments[static_cast<size_t>(key)];
  });
}

void SkeletonState::Apply(Skeleton& skeleton) const {
  bool first = true;
  for (const auto& entry : tracks_) {
    if (!entry || entry->trackTime < 0) continue;
    if (const TrackEntry* from = entry->mixingFrom.get()) {
      const float mix = entry->mix();
      // The outgoing entry must be written first, since the incoming one mixes from its values
      // where both key the same target.
      apply_entry(*from, entry->animation, true, mix, first, skeleton);
      apply_entry(*entry, from->animation, false, mix, first, skeleton);
    } else {
      apply_entry(*entry, nullptr, false, 1, first, skeleton);
    }
    // Cleared only by a track that has posed, so if track 0 is empty or still delayed the next one
    // up starts from the setup pose.
    first = false;
  }
}

void SkeletonState::DispatchEvents() {
  if (dispatching_) return;  // a listener's own changes are told by the outer call
  dispatching_ = true;
  try {
    // The size is read each time, so what listeners add by changing tracks is told in this same
    // call, after what was already waiting.
    for (size_t i = 0; i < queue_.size(); ++i) {
      Pending p = queue_[i];  // the queue may grow below
      TrackEntry& entry = *p.entry;
      // Points into the local copy, so a listener may use it during the call but must not keep the
      // pointer.
      const SkeletonEvent* event = p.type == SkeletonEventType::Event ? &p.event : nullptr;
      entry.listeners.Fire(p.type, entry, event);
      listeners.Fire(p.type, entry, event);
      if (p.type == SkeletonEventType::End) entry.listeners.Clear();  // its records live as long as it plays
    }
  } catch (...) {
    // If a listener throws, the rest of the queue is dropped; the flag must be cleared too, or
    // each later call would return at once.
    queue_.clear();
    dispatching_ = false;
    throw;
  }
  queue_.clear();
  dispatching_ = false;
}

}  // namespace engine

// Registers the timing fields and the values computed from them; the key and mix caches that
// apply_entry keeps on the entry are not among them.
VUSK_CLASS(engine::TrackEntry, reflect::Object) {
  type.field("trackIndex", &Self::trackIndex);
  type.field("loop", &Self::loop);
  type.field("delay", &Self::delay);
  type.field("trackTime", &Self::trackTime);
  type.field("timeScale", &Self::timeScale);
  type.field("mixDuration", &Self::mixDuration);
  type.field("mixTime", &Self::mixTime);
  type.property("animationName", &Self::animationName);
  type.property("animationTime", &Self::animationTime);
  type.property("duration", &Self::duration);
  type.method("IsComplete", &Self::IsComplete);
}
