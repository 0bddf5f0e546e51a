/*
 * Plays a timeline by building a graph of clip instances and moving a play head over it. While
 * enabled, the director is joined to AnimationStage with a callback to advance, which moves time_,
 * applies the wrap mode and has the graph evaluate: clips enter or leave, then prepare, then
 * process. Hooks run inside these calls and may stop the director, so the graph puts off its
 * teardown until busy_ falls to zero. Bindings and named references live in the director and
 * outlast a graph.
 */
#include "engine/timeline/playable_director.h"

#include <cmath>

#include "engine/animation/animation_stage.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The graph.

PlayableGraph::PlayableGraph(PlayableDirector& director, reflect::Ref<TimelineAsset> asset)
    : director_(&director), asset_(std::move(asset)) {}

reflect::Ref<SceneObject> PlayableGraph::GetReferenceValue(const std::string& name) const {
  return director_->GetReferenceValue(name);
}

// Makes the clip instances of the whole timeline before the first create hook, and finishes the
// OnPlayableCreate pass before OnGraphStart, so a start hook finds the other clips created.
void PlayableGraph::build() {
  const reflect::Ref<SceneObject> owner(director_->object());
  for (const auto& track : asset_->tracks) {
    if (!track) continue;
    TrackSlot& slot = tracks_.emplace_back();
    slot.track = track;
    for (const auto& clip : track->clips) {
      if (!clip) continue;
      reflect::Ref<Playable> playable;
      if (clip->asset) {
        playable = clip->asset->CreatePlayable(*this, owner);
      } else {
        playable = reflect::make<Playable>();
      }
      if (!playable) continue;
      playable->name = clip->displayName;
      // With clipIn 0.5, duration 3 and timeScale 2 the local duration is 6.5, and local time
      // starts at 0.5 rather than zero.
      playable->set_duration(clip->local_duration());
      playable->set_time(clip->clipIn);
      playable->set_graph(this);
      slot.clips.push_back({clip, playable, false});
    }
  }
  // While busy_ is above zero, destroy() only sets torn_, so a hook that stops the director
  // doesn't empty the lists these loops walk; the outermost call tears down when it ends.
  ++busy_;
  for (TrackSlot& track : tracks_)
    for (ClipSlot& c : track.clips)
      if (!torn_ && c.playable->GetBehaviour()) c.playable->GetBehaviour()->OnPlayableCreate(*c.playable);
  for (TrackSlot& track : tracks_)
    for (ClipSlot& c : track.clips)
      if (!torn_ && c.playable->GetBehaviour()) c.playable->GetBehaviour()->OnGraphStart(*c.playable);
  if (--busy_ == 0 && torn_) teardown();
}

void PlayableGraph::enter_and_leave(TrackSlot& track, int32_t output, double time, float delta,
                                    uint64_t frame) {
  bool any = false;
  for (ClipSlot& c : track.clips) {
    if (torn_) return;
    const TimelineClip& clip = *c.clip;
    // The end is exclusive: a clip from 2 to 5 is active at 2 and not at 5, so of two clips that
    // meet at 5 only the later one is active there.
    const bool now = clip.start <= time && time < clip.end();
    any = any || now;
    Playable& p = *c.playable;
    if (c.active && !now) {
      // Cleared before the hook runs, so that a hook that calls Stop doesn't get this clip paused
      // twice.
      c.active = false;
      // A clip the head ran past has run to its end, whatever the frame's rounding.
      if (time >= clip.end()) {
        p.set_time(p.GetDuration());
        // Lets process pose an animation clip once more at its exact end, though it is no longer
        // active. A head that moved back before the start gets no such last pose.
        c.landing = true;
      }
      if (const auto& b = p.GetBehaviour()) b->OnBehaviourPause(p, {delta, PlayState::Paused, frame, output});
    } else if (!c.active && now) {
      c.active = true;
      p.set_time(clip.ToLocalTime(time));
      if (const auto& b = p.GetBehaviour()) b->OnBehaviourPlay(p, {delta, PlayState::Playing, frame, output});
    } else if (now) {
      p.set_time(clip.ToLocalTime(time));
    }
  }
  if (track.track->type != TrackType::Activation || torn_) return;
  SceneObject* bound = director_->bound_object(*track.track);
  // SetActive is called only when the track's state changes, so an object that something else
  // switched is left alone until the next change.
  if (bound && track.shown != static_cast<int8_t>(any)) {
    track.shown = static_cast<int8_t>(any);
    bound->SetActive(any);
  }
}

void PlayableGraph::process(TrackSlot& track, int32_t output, float delta, uint64_t frame) {
  const FrameData info{delta, PlayState::Playing, frame, output};
  if (track.track->type == TrackType::Animation) {
    SceneObject* bound = director_->bound_object(*track.track);
    if (!bound) return;
    if (track.posed.get() != bound) {
      track.posed = reflect::Ref<SceneObject>(bound);
      track.pose.set_root(bound);
    }
    int active = 0;
    // Landing clips count too, so that the weights of the clips added below sum to 1: two clips
    // get 0.5 each.
    for (const ClipSlot& c : track.clips) active += (c.active || c.landing) && c.clip->animationClip ? 1 : 0;
    if (active == 0) return;
    // Clips that overlap share the track equally.
    const float weight = 1.0f / static_cast<float>(active);
    track.pose.begin_frame();
    track.pose.begin_layer(1);
    for (ClipSlot& c : track.clips) {
      if ((c.active || c.landing) && c.clip->animationClip)
        track.pose.add(*c.clip->animationClip, static_cast<float>(c.playable->GetTime()), weight);
      c.landing = false;
    }
    track.pose.end_layer();
    track.pose.apply();
    return;
  }
  SceneObject* bound = nullptr;
  bool looked = false;
  for (ClipSlot& c : track.clips) {
    if (torn_) return;
    if (!c.active) continue;
    const auto& b = c.playable->GetBehaviour();
    if (!b) continue;
    if (!looked) {
      bound = director_->bound_object(*track.track);
      looked = true;
    }
    b->ProcessFrame(*c.playable, info, bound);
  }
}

void PlayableGraph::evaluate(double time, float delta, uint64_t frame) {
  if (torn_) return;
  ++busy_;
  const int32_t count = static_cast<int32_t>(tracks_.size());
  // Entering and leaving finishes on all tracks before PrepareFrame, and PrepareFrame before
  // processing, so those later hooks see clips already moved to this time.
  for (int32_t i = 0; i < count && !torn_; ++i)
    enter_and_leave(tracks_[static_cast<size_t>(i)], i, time, delta, frame);
  for (int32_t i = 0; i < count && !torn_; ++i) {
    const FrameData info{delta, PlayState::Playing, frame, i};
    for (ClipSlot& c : tracks_[static_cast<size_t>(i)].clips) {
      if (torn_) break;
      if (c.active && c.playable->GetBehaviour()) c.playable->GetBehaviour()->PrepareFrame(*c.playable, info);
    }
  }
  for (int32_t i = 0; i < count && !torn_; ++i) process(tracks_[static_cast<size_t>(i)], i, delta, frame);
  if (--busy_ == 0 && torn_) teardown();
}

void PlayableGraph::pause_all(float delta, uint64_t frame) {
  if (torn_) return;
  ++busy_;
  const int32_t count = static_cast<int32_t>(tracks_.size());
  for (int32_t i = 0; i < count && !torn_; ++i) {
    for (ClipSlot& c : tracks_[static_cast<size_t>(i)].clips) {
      if (torn_) break;
      if (!c.active) continue;
      // Marking the clip inactive makes the next evaluate enter it afresh, which calls
      // OnBehaviourPlay again after a resume.
      c.active = false;
      if (const auto& b = c.playable->GetBehaviour())
        b->OnBehaviourPause(*c.playable, {delta, PlayState::Paused, frame, i});
    }
  }
  if (--busy_ == 0 && torn_) teardown();
}

void PlayableGraph::destroy() {
  torn_ = true;
  if (busy_ == 0) teardown();
}

void PlayableGraph::teardown() {
  if (torn_down_) return;
  torn_down_ = true;
  // The hooks may reach the director, which no longer holds this graph: work on our own list.
  std::vector<TrackSlot> tracks = std::move(tracks_);
  tracks_.clear();
  for (TrackSlot& track : tracks)
    for (ClipSlot& c : track.clips)
      if (const auto& b = c.playable->GetBehaviour()) b->OnGraphStop(*c.playable);
  for (TrackSlot& track : tracks)
    for (ClipSlot& c : track.clips) {
      if (const auto& b = c.playable->GetBehaviour()) b->OnPlayableDestroy(*c.playable);
      // Cleared last, so OnPlayableDestroy can still reach the graph; whoever keeps the Playable
      // afterwards sees null instead of a dangling pointer.
      c.playable->set_graph(nullptr);
    }
}

// The director.

PlayableDirector::PlayableDirector()
    : played(reflect::make<DirectorEvent>()),
      paused(reflect::make<DirectorEvent>()),
      stopped(reflect::make<DirectorEvent>()) {}

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::set_playableAsset(const reflect::Ref<TimelineAsset>& asset) {
  if (asset == asset_) return;
  // Stopping first lets the old graph's hooks run while its asset is still set, and puts time_
  // back to initialTime. Without a graph, time_ is kept.
  if (graph_) Stop();
  asset_ = asset;
}

void PlayableDirector::set_time(double seconds) { time_ = std::isfinite(seconds) ? seconds : 0; }

double PlayableDirector::duration() const { return asset_ ? asset_->duration : 0; }

void PlayableDirector::Play() {
  if (!asset_ || playing_) return;
  if (!graph_) {
    graph_ = std::make_shared<PlayableGraph>(*this, asset_);
    const auto keep = graph_;
    keep->build();
    if (!keep->alive()) return;  // a clip's hook stopped it again
  }
  playing_ = true;
  // The next advance shows the frame at time_ without moving on, so the starting moment isn't
  // skipped.
  fresh_ = true;
  played->Invoke(reflect::Ref<PlayableDirector>(this));
}

void PlayableDirector::PlayAsset(const reflect::Ref<TimelineAsset>& asset) {
  set_playableAsset(asset);
  Play();
}

void PlayableDirector::Pause() {
  if (!playing_) return;
  playing_ = false;
  if (const auto keep = graph_) keep->pause_all(last_delta_, frame_);
  paused->Invoke(reflect::Ref<PlayableDirector>(this));
}

void PlayableDirector::Resume() {
  if (playing_ || !graph_) return;
  playing_ = true;
  fresh_ = true;
}

void PlayableDirector::Stop() {
  const bool had = graph_ != nullptr || playing_;
  playing_ = false;
  if (const auto keep = graph_) {
    keep->pause_all(last_delta_, frame_);
    // Let go after the pause hooks but before destroy, so that the stop hooks find the director
    // without this graph. A pause hook may already have dropped or replaced it, hence the check.
    if (graph_ == keep) graph_.reset();
    keep->destroy();
  }
  time_ = initialTime;
  if (had) stopped->Invoke(reflect::Ref<PlayableDirector>(this));
}

// Unlike Stop, tears down without the pause hooks or the stopped event.
void PlayableDirector::drop_graph() {
  playing_ = false;
  if (auto keep = std::move(graph_)) keep->destroy();
}

// Shows time_ without starting play: delta is zero and frame_ doesn't rise. Clip hooks still fire,
// and the graph stays for a later Play.
void PlayableDirector::Evaluate() {
  if (!asset_) return;
  if (!graph_) {
    graph_ = std::make_shared<PlayableGraph>(*this, asset_);
    graph_->build();
  }
  if (const auto keep = graph_) keep->evaluate(time_, 0, frame_);
}

void PlayableDirector::advance(float seconds) {
  if (!playing_ || !graph_) return;
  // Hooks may drop the last other reference to the director or its graph; these two hold both
  // until the end.
  const reflect::Ref<PlayableDirector> self(this);
  const auto keep = graph_;
  ++frame_;
  const double length = duration();
  if (fresh_) {
    fresh_ = false;
    seconds = 0;
  } else {
    time_ += seconds;
  }
  last_delta_ = seconds;
  const bool ended = time_ >= length;
  if (ended) {
    switch (extrapolationMode) {
      case DirectorWrapMode::Hold:
        time_ = length;
        break;
      case DirectorWrapMode::Loop:
        // Keeps the overshoot: 5.3 s on a 5 s timeline becomes 0.3. A zero length would make fmod
        // return NaN.
        time_ = length > 0 ? std::fmod(time_, length) : 0;
        break;
      case DirectorWrapMode::None:
        time_ = length;
        keep->set_done(true);
        break;
    }
  }
  keep->evaluate(time_, seconds, frame_);
  // The end itself is evaluated first, so clips that reach it leave in the normal way. A hook may
  // have stopped or replaced the graph meanwhile.
  if (ended && extrapolationMode == DirectorWrapMode::None && graph_ == keep) Stop();
}

void PlayableDirector::SetGenericBinding(const reflect::Ref<reflect::Object>& key,
                                         const reflect::Ref<reflect::Object>& value) {
  if (!key) return;
  if (!value) {
    bindings_.erase(key.get());
    return;
  }
  bindings_[key.get()] = {key, value};
}

reflect::Ref<reflect::Object> PlayableDirector::GetGenericBinding(
    const reflect::Ref<reflect::Object>& key) const {
  if (!key) return {};
  const auto it = bindings_.find(key.get());
  return it == bindings_.end() ? reflect::Ref<reflect::Object>() : it->second.second;
}

// A binding to a component gives the object it belongs to; a missing, destroyed or unrelated value
// gives null.
SceneObject* PlayableDirector::bound_object(const TrackAsset& track) const {
  const auto it = bindings_.find(&track);
  if (it == bindings_.end()) return nullptr;
  reflect::Object* value = it->second.second.get();
  if (!value || value->destroyed()) return nullptr;
  if (auto* object = dynamic_cast<SceneObject*>(value)) return object;
  if (auto* component = dynamic_cast<Component*>(value)) return component->object();
  return nullptr;
}

void PlayableDirector::SetReferenceValue(const std::string& name, const reflect::Ref<SceneObject>& value) {
  if (!value) {
    references_.erase(name);
    return;
  }
  references_[name] = value;
}

reflect::Ref<SceneObject> PlayableDirector::GetReferenceValue(const std::string& name) const {
  const auto it = references_.find(name);
  if (it == references_.end() || !it->second || it->second->destroyed()) return {};
  return it->second;
}

void PlayableDirector::ClearReferenceValue(const std::string& name) { references_.erase(name); }

reflect::Ref<TrackAsset> PlayableDirector::FindTrack(const std::string& name) const {
  return asset_ ? asset_->FindTrack(name) : reflect::Ref<TrackAsset>();
}

void PlayableDirector::Awake() {
  if (playOnAwake && asset_) Play();
}

// Only an enabled director is advanced. Disabling keeps playing_ and the graph, so play goes on
// from the same time once enabled again.
void PlayableDirector::OnEnable() {
  AnimationStage::join(
      *this, [](Component& c, float seconds) { static_cast<PlayableDirector&>(c).advance(seconds); },
      AnimationBand::Directors);
}

void PlayableDirector::OnDisable() { AnimationStage::leave(*this); }

void PlayableDirector::OnDestroy() {
  AnimationStage::leave(*this);
  drop_graph();
}

}  // namespace engine
