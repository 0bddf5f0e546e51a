#pragma once
// Playback of a skeleton's animations: numbered tracks, each playing one entry with a queue of
// further entries, mixing from the entry it replaced. Update advances time and records what
// happened (starts, interruptions, ends, completions, events); DispatchEvents tells the listeners,
// so that a listener never runs inside the call that caused it. Main thread only.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.h"

namespace engine {

enum class SkeletonEventType : int32_t { Start = 0, Interrupt = 1, End = 2, Complete = 3, Event = 4 };

/// A keyed event as it fired: its definition and this key's values.
struct SkeletonEvent {
  const EventData* data = nullptr;
  const EventKey* key = nullptr;
};

class TrackEntry;

/// Listeners removable while firing, by the id Add returned.
class SkeletonListeners {
 public:
  using Listener = std::function<void(TrackEntry&, const SkeletonEvent*)>;
  int32_t Add(SkeletonEventType type, Listener listener);
  void Remove(int32_t id);
  void Clear();
  void Fire(SkeletonEventType type, TrackEntry& entry, const SkeletonEvent* event);
  bool empty() const { return list_.empty(); }

 private:
  struct Item {
    int32_t id;
    SkeletonEventType type;
    Listener fn;
    bool live;
  };
  void compact();
  std::deque<Item> list_;  // a deque keeps items in place while a listener adds another
  int32_t next_id_ = 1;
  int32_t firing_ = 0;
  bool removed_ = false;
};

class TrackEntry : public reflect::Object {
 public:
  const SkeletonAnimationData* animation = nullptr;
  int32_t trackIndex = 0;
  bool loop = false;
  /// Seconds after the previous entry's start at which this queued entry starts.
  float delay = 0;
  /// Seconds played; negative while an entry on an empty track waits out its delay.
  float trackTime = 0;
  float timeScale = 1;
  float mixDuration = 0;
  float mixTime = 0;

  std::string animationName() const { return animation ? animation->name : std::string(); }
  float duration() const { return animation ? animation->duration : 0; }
  /// The time within the animation: looped, or held at the end.
  float animationTime() const;
  bool IsComplete() const { return trackTime >= duration(); }
  /// The mix in 0..1: 1 once the entry it replaced has faded out.
  float mix() const { return mixDuration > 0 ? std::min(1.f, mixTime / mixDuration) : 1.f; }

 private:
  friend class SkeletonState;
  reflect::Ref<TrackEntry> mixingFrom;
  reflect::Ref<TrackEntry> next;
  bool advanced_ = false;  // keys at 0 fire on the first advance
  // Per timeline of the animation, the key last posed from, and the times between which every one
  // of them stays the key to pose from: a pose within them searches no timeline.
  mutable std::vector<int32_t> keys_;
  mutable float keysFrom_ = std::numeric_limits<float>::infinity();
  mutable float keysUntil_ = -std::numeric_limits<float>::infinity();
  // The keys at `time`, searched from the last ones.
  void seek(float time) const;
  // Per timeline, whether the animation this entry last mixed with keys the same; looked up again
  // only when that animation changes.
  mutable std::vector<uint8_t> shared_;
  mutable const SkeletonAnimationData* sharedWith_ = nullptr;

 public:
  // Last, so that what each frame reads of an entry, above, shares as few cache lines as can be.
  SkeletonListeners listeners;
};

/// The mix durations: a default, and per pair of animation names.
struct SkeletonStateData {
  float defaultMix = 0;
  std::map<std::pair<std::string, std::string>, float> mixes;
  void SetMix(const std::string& from, const std::string& to, float duration) {
    mixes[{from, to}] = duration;
  }
  float GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;
};

class SkeletonState {
 public:
  explicit SkeletonState(reflect::Ref<SkeletonData> skeleton) : skeleton_(std::move(skeleton)) {}

  SkeletonStateData& data() { return data_; }
  const SkeletonData& skeleton_data() const { return *skeleton_; }

  /// Replaces the track's entry (mixing from it) and drops its queue. An unknown animation or a
  /// negative track logs an error and makes no entry (null).
  reflect::Ref<TrackEntry> SetAnimation(int32_t track, const std::string& animation, bool loop);
  /// Queues after the track's last entry: a delay above 0 counts from that entry's start; 0 or less
  /// from its end (a looping one's current loop), less the mix, plus the delay. On an empty track,
  /// from now.
  reflect::Ref<TrackEntry> AddAnimation(int32_t track, const std::string& animation, bool loop, float delay);
  reflect::Ref<TrackEntry> SetEmptyAnimation(int32_t track, float mixDuration);
  reflect::Ref<TrackEntry> AddEmptyAnimation(int32_t track, float mixDuration, float delay);
  /// The empty animation on every track there has been.
  void SetEmptyAnimations(float mixDuration);
  void ClearTrack(int32_t track);
  void ClearTracks();
  reflect::Ref<TrackEntry> GetCurrent(int32_t track) const;
  int32_t trackCount() const { return static_cast<int32_t>(tracks_.size()); }

  float timeScale = 1;
  SkeletonListeners listeners;

  void Update(float seconds);
  /// Poses `skeleton` from the tracks, lowest first; a higher track overrides what it keys.
  void Apply(Skeleton& skeleton) const;
  /// Tells listeners what Update and the track operations recorded: the entry's first, then the
  /// state's. What the listeners cause is told in the same call.
  void DispatchEvents();
  bool HasPendingEvents() const { return !queue_.empty(); }

 private:
  struct Pending {
    SkeletonEventType type;
    reflect::Ref<TrackEntry> entry;
    SkeletonEvent event;
  };
  reflect::Ref<TrackEntry> make_entry(int32_t track, const SkeletonAnimationData* animation, bool loop,
                                      const reflect::Ref<TrackEntry>& last);
  const SkeletonAnimationData* find(int32_t track, const std::string& animation) const;
  void set_current(int32_t track, const reflect::Ref<TrackEntry>& entry);
  void end(const reflect::Ref<TrackEntry>& entry);
  void advance(TrackEntry& entry, float from, float to);
  void push(SkeletonEventType type, const reflect::Ref<TrackEntry>& entry, SkeletonEvent event = {});
  void apply_entry(const TrackEntry& entry, const SkeletonAnimationData* other, bool fading_out, float mix,
                   bool first, Skeleton& skeleton) const;

  reflect::Ref<SkeletonData> skeleton_;
  SkeletonStateData data_;
  std::vector<reflect::Ref<TrackEntry>> tracks_;
  std::vector<Pending> queue_;
  bool dispatching_ = false;
};

}  // namespace engine
