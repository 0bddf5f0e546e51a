#pragma once
// The director: plays a timeline on its object. Each frame, after the clip players and animators and
// before the skeletons, it moves its time and evaluates its graph.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/component.h"
#include "engine/timeline/playable.h"
#include "reflect/builder.h"

namespace engine {

class PlayableDirector;

/// Told with the director that played, paused or stopped.
class DirectorEvent : public UIEvent<reflect::Ref<PlayableDirector>> {};

/// The clip instances of one timeline, made when the director builds it and torn down when it
/// stops. Hooks may call scripts, start or stop directors and load timelines: a graph torn down
/// from inside one of its own hooks ends its evaluation there and tears down after it.
class PlayableGraph {
 public:
  PlayableGraph(PlayableDirector& director, reflect::Ref<TimelineAsset> asset);
  PlayableGraph(const PlayableGraph&) = delete;
  PlayableGraph& operator=(const PlayableGraph&) = delete;

  /// The director's object for an exposed reference name, or none.
  reflect::Ref<SceneObject> GetReferenceValue(const std::string& name) const;
  PlayableDirector& director() const { return *director_; }
  /// Whether the timeline has run to its end (wrap mode none).
  bool IsDone() const { return done_; }
  void set_done(bool done) { done_ = done; }
  bool alive() const { return !torn_; }

  /// Makes the clip instances, then starts each.
  void build();
  /// Enters, leaves, prepares and processes every clip at the timeline's `time`, track by track.
  void evaluate(double time, float delta, uint64_t frame);
  /// Pauses every active clip (the timeline paused or stopped), with `delta` the last frame's.
  void pause_all(float delta, uint64_t frame);
  /// Stops and destroys every clip instance, now or when the evaluation running ends.
  void destroy();

 private:
  struct ClipSlot {
    reflect::Ref<TimelineClip> clip;
    reflect::Ref<Playable> playable;
    bool active = false;
    bool landing = false;  // left past its end this frame: an animation shows its last values
  };
  struct TrackSlot {
    reflect::Ref<TrackAsset> track;
    std::vector<ClipSlot> clips;
    Pose pose;                        // animation tracks
    reflect::Ref<SceneObject> posed;  // the object the pose was found on
    int8_t shown = -1;                // activation tracks: the state last set, -1 none yet
  };
  void enter_and_leave(TrackSlot& track, int32_t output, double time, float delta, uint64_t frame);
  void process(TrackSlot& track, int32_t output, float delta, uint64_t frame);
  void teardown();

  PlayableDirector* director_;
  reflect::Ref<TimelineAsset> asset_;
  std::vector<TrackSlot> tracks_;
  int busy_ = 0;
  bool torn_ = false;
  bool done_ = false;
  bool torn_down_ = false;
};

class PlayableDirector : public Component {
 public:
  PlayableDirector();
  ~PlayableDirector() override;

  const reflect::Ref<TimelineAsset>& playableAsset() const { return asset_; }
  /// A new asset stops what plays.
  void set_playableAsset(const reflect::Ref<TimelineAsset>& asset);
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
  bool playOnAwake = false;
  /// Where Play starts after a stop.
  double initialTime = 0;

  double time() const { return time_; }
  void set_time(double seconds);
  /// The asset's duration; 0 without one.
  double duration() const;
  PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }

  /// Builds the graph when there is none and plays from the current time.
  void Play();
  void PlayAsset(const reflect::Ref<TimelineAsset>& asset);
  void Pause();
  void Resume();
  /// Pauses every clip, tears the graph down and goes back to the initial time.
  void Stop();
  /// Evaluates the graph at the current time now, building it when needed; time does not move.
  void Evaluate();

  /// A track's object; keyed by the track.
  void SetGenericBinding(const reflect::Ref<reflect::Object>& key,
                         const reflect::Ref<reflect::Object>& value);
  reflect::Ref<reflect::Object> GetGenericBinding(const reflect::Ref<reflect::Object>& key) const;
  SceneObject* bound_object(const TrackAsset& track) const;
  void SetReferenceValue(const std::string& name, const reflect::Ref<SceneObject>& value);
  reflect::Ref<SceneObject> GetReferenceValue(const std::string& name) const;
  void ClearReferenceValue(const std::string& name);
  /// The asset's first track of that exact name, or none.
  reflect::Ref<TrackAsset> FindTrack(const std::string& name) const;

  reflect::Ref<DirectorEvent> played;
  reflect::Ref<DirectorEvent> paused;
  reflect::Ref<DirectorEvent> stopped;

  /// One frame of `seconds`; run by the frame loop.
  void advance(float seconds);
  uint64_t frame() const { return frame_; }
  /// The graph from Play or Evaluate until Stop, or null.
  const PlayableGraph* graph() const { return graph_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void drop_graph();
  VUSK_REFLECTED(PlayableDirector);
  reflect::Ref<TimelineAsset> asset_;
  std::shared_ptr<PlayableGraph> graph_;
  double time_ = 0;
  bool playing_ = false;
  bool fresh_ = false;  // played since the last frame: the next one evaluates without moving
  float last_delta_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<const reflect::Object*,
                     std::pair<reflect::Ref<reflect::Object>, reflect::Ref<reflect::Object>>>
      bindings_;
  std::unordered_map<std::string, reflect::Ref<SceneObject>> references_;
};

}  // namespace engine
