#pragma once
// Timelines: tracks of clips over a duration, played on a director. A clip asset makes one clip
// instance (a Playable carrying a PlayableBehaviour) when the director builds its graph; the graph
// calls the behaviour's hooks as the play head enters, crosses and leaves the clip.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/template_loader.h"
#include "reflect/object.h"

namespace engine {

class PlayableGraph;
class PlayableBehaviour;
class SceneObject;

/// The numbers are the ones scripts and assets use.
enum class PlayState : int32_t { Paused = 0, Playing = 1, Delayed = 2 };
/// What a director does at the end of its timeline.
enum class DirectorWrapMode : int32_t { Hold = 0, Loop = 1, None = 2 };

/// What a frame or play-state hook is told about the frame.
struct FrameData {
  using IsReflectedValue = void;
  float deltaTime = 0;
  PlayState effectivePlayState = PlayState::Playing;
  uint64_t frameId = 0;
  int32_t output = 0;  ///< the index of the track being evaluated
};

/// A scene object named in an asset and mapped to one by the director that plays it: written
/// `{"exposed": "name"}` in a timeline file.
struct ExposedReference {
  using IsReflectedValue = void;
  std::string exposedName;
  /// The director's object for the name, or none when the name is not mapped.
  reflect::Ref<SceneObject> Resolve(const PlayableGraph& graph) const;
};

/// One clip instance: its local time and duration in seconds, and the behaviour it carries.
class Playable : public reflect::Object {
 public:
  double GetTime() const { return time_; }
  double GetDuration() const { return duration_; }
  const reflect::Ref<PlayableBehaviour>& GetBehaviour() const { return behaviour_; }
  std::string text() const override;

  void set_time(double seconds) { time_ = seconds; }
  void set_duration(double seconds) { duration_ = seconds; }
  void set_behaviour(reflect::Ref<PlayableBehaviour> b) { behaviour_ = std::move(b); }
  /// The graph while it is alive; hooks run only then.
  PlayableGraph* graph() const { return graph_; }
  void set_graph(PlayableGraph* graph) { graph_ = graph; }
  std::string name;

 private:
  double time_ = 0;
  double duration_ = 0;
  reflect::Ref<PlayableBehaviour> behaviour_;
  PlayableGraph* graph_ = nullptr;
};

/// The run-time side of a clip. Every hook does nothing unless a clip type says otherwise.
class PlayableBehaviour : public reflect::Object {
 public:
  virtual void OnGraphStart(Playable&) {}
  virtual void OnGraphStop(Playable&) {}
  virtual void OnPlayableCreate(Playable&) {}
  virtual void OnPlayableDestroy(Playable&) {}
  /// The clip became active.
  virtual void OnBehaviourPlay(Playable&, const FrameData&) {}
  /// The clip became inactive: the play head left it, or the timeline paused or stopped.
  virtual void OnBehaviourPause(Playable&, const FrameData&) {}
  virtual void PrepareFrame(Playable&, const FrameData&) {}
  /// `bound` is the track's bound object, or null.
  virtual void ProcessFrame(Playable&, const FrameData&, SceneObject* bound) { (void)bound; }
};

/// A registered clip asset of a playable track; its fields are written in the timeline file.
class PlayableAsset : public reflect::Object {
 public:
  /// A new clip instance carrying a new behaviour. `owner` is the object whose director plays
  /// the graph. The default carries a behaviour that does nothing.
  virtual reflect::Ref<Playable> CreatePlayable(PlayableGraph& graph, const reflect::Ref<SceneObject>& owner);

 protected:
  static reflect::Ref<Playable> carrying(reflect::Ref<PlayableBehaviour> behaviour);
};

class TimelineClip : public reflect::Object {
 public:
  std::string displayName;
  double start = 0;
  double duration = 0;
  /// Local seconds skipped at the clip's start.
  double clipIn = 0;
  double timeScale = 1;
  /// On an animation track.
  reflect::Ref<AnimationClip> animationClip;
  /// On a playable track.
  reflect::Ref<PlayableAsset> asset;

  double end() const { return start + duration; }
  /// The clip's own time at the timeline's `time`.
  double ToLocalTime(double time) const { return clipIn + (time - start) * timeScale; }
  /// Its instance's duration in local seconds.
  double local_duration() const { return clipIn + duration * timeScale; }
};

enum class TrackType : int32_t { Animation = 0, Activation = 1, Playable = 2 };

class TrackAsset : public reflect::Object {
 public:
  std::string name;
  TrackType type = TrackType::Playable;
  std::vector<reflect::Ref<TimelineClip>> clips;
  std::vector<reflect::Ref<TimelineClip>> GetClips() const { return clips; }
  std::string text() const override { return name + " (TrackAsset)"; }
};

class TimelineAsset : public reflect::Object {
 public:
  std::string name;
  /// Seconds; the end of the last clip when the file gives none.
  double duration = 0;
  std::vector<reflect::Ref<TrackAsset>> tracks;

  std::vector<reflect::Ref<TrackAsset>> GetOutputTracks() const { return tracks; }
  int32_t outputTrackCount() const { return static_cast<int32_t>(tracks.size()); }
  reflect::Ref<TrackAsset> GetOutputTrack(int32_t index) const;
  /// The first track of that exact name, or none.
  reflect::Ref<TrackAsset> FindTrack(const std::string& name) const;
};

/// Reads a ".playable" file. `assets` supplies the animation clips it names. Throws base::Failure
/// of kind Parse naming `file` and the field at fault.
reflect::Ref<TimelineAsset> load_timeline_asset(const nlohmann::ordered_json& json, std::string_view file,
                                                const AssetResolver& assets = {});
reflect::Ref<TimelineAsset> load_timeline_asset(std::string_view text, std::string_view file,
                                                const AssetResolver& assets = {});

}  // namespace engine
