#pragma once
// Loading timelines onto scene objects: the asset that binds a timeline's tracks and exposed
// references to nodes by path, the listener that plays, stops and reports the end of the director
// on the target, the manager that keeps one timeline per target, and a loop-back helper.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"
#include "engine/timeline/playable_director.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"

/// The asset a timeline is loaded by: the timeline itself and where its bindings go.
class TimelineScriptObject : public engine::DataAsset {
 public:
  /// A track binding. A file names the track by `Track`; `Key` is that track once loaded.
  struct Refs {
    using IsReflectedValue = void;
    reflect::Ref<reflect::Object> Key;
    std::string Track;
    std::string NodePath;
  };
  struct ExposedRef {
    using IsReflectedValue = void;
    std::string Name;
    std::string NodePath;
  };

  std::vector<Refs> m_ObjLst;
  std::vector<ExposedRef> m_ExpLst;
  reflect::Ref<engine::TimelineAsset> m_Playable;
  engine::DirectorWrapMode m_WrapMode = engine::DirectorWrapMode::Hold;

  void OnLoaded() override;
  /// Sets the director on `obj` to this timeline and binds what the paths find below `obj`.
  void Restore(const reflect::Ref<engine::SceneObject>& obj);
  /// The same, adding a director when there is none, and plays it.
  void RestoreForEditor(const reflect::Ref<engine::SceneObject>& obj);
  /// "-" for no node, "" for the root itself, else the names below the root joined by "/".
  static std::string GetNodePath(const reflect::Ref<engine::SceneObject>& root,
                                 const reflect::Ref<engine::SceneObject>& node);

 private:
  void bind(engine::PlayableDirector& director, engine::SceneObject& obj);
};

/// Watches the director on its object: plays it, stops it at its first or last frame, unbinds it,
/// and calls the end action of the timeline now playing once.
class PlayableDirectorListener : public engine::Component {
 public:
  using Action = reflect::Delegate<void()>;

  reflect::Delegate<void()> m_OnPlayEnd;
  reflect::Ref<engine::StepHandle> m_Coroutine;
  reflect::Ref<engine::PlayableDirector> m_Director;
  float m_ElapsedTime = 0;

  void Awake() override;
  void OnDestroy() override;
  void Init();
  void Restore(const reflect::Ref<TimelineScriptObject>& asset, const Action& endCb);
  void Play();
  void Stop(bool firstFrame);
  void Destroy();
  void ClearCoroutine();

  void OnPlayed(reflect::Ref<engine::PlayableDirector> director);
  void OnStopped(reflect::Ref<engine::PlayableDirector> director);
  void OnPaused(reflect::Ref<engine::PlayableDirector> director);

 private:
  static engine::Step WaitTimelineEnd(reflect::Ref<PlayableDirectorListener> self,
                                      reflect::Ref<engine::PlayableDirector> director);
  void subscribe();
  void unsubscribe();
  reflect::Ref<engine::PlayableDirector> subscribed_;
};

class TimelineLoadManager : public reflect::Object {
 public:
  using Action = reflect::Delegate<void()>;

  /// One load onto one target.
  class TimelineInfo : public reflect::Object {
   public:
    int32_t m_UniqueID = 0;
    reflect::Ref<engine::SceneObject> m_Target;
    std::string m_OwnerId;
    std::string resPath;
    void Stop(bool firstFrame);
    void Destroy();
  };

  static reflect::Ref<TimelineLoadManager> Inst();
  static inline reflect::Ref<TimelineLoadManager> m_Inst;

  static reflect::Ref<TimelineInfo> LoadPlayableDirector(const std::string& ownerId,
                                                         const reflect::Ref<engine::SceneObject>& obj,
                                                         const std::string& path, const Action& afterLoadCb,
                                                         const Action& endCb,
                                                         const Action& afterRestoreCb = {},
                                                         const Action& cancelCb = {});
  reflect::Ref<TimelineInfo> LoadPlayable(const std::string& ownerId,
                                          const reflect::Ref<engine::SceneObject>& obj,
                                          const std::string& path, const Action& afterLoadCb,
                                          const Action& endCb, const Action& afterRestoreCb = {},
                                          const Action& cancelCb = {});
  static void CleanResource(const std::string& ownerId);
  static void RePlayTimeline(const reflect::Ref<engine::SceneObject>& obj);
  static void ClearTimeline(const reflect::Ref<engine::SceneObject>& obj, bool firstFrame = false);
  static reflect::Ref<engine::TrackAsset> GetTimelineTrackAssetByName(
      const reflect::Ref<engine::SceneObject>& directorGo, const std::string& trackName,
      bool printErrorLog = true);
  static reflect::Ref<engine::PlayableDirector> Vello_GetPlayableDirector(
      const reflect::Ref<engine::SceneObject>& directorGo, const std::optional<std::string>& path,
      bool printErrorLog = true);

  /// The record of a target, or none.
  reflect::Ref<TimelineInfo> record_of(const engine::SceneObject& obj) const;

  std::map<const engine::SceneObject*, reflect::Ref<TimelineInfo>> m_CoLst;
  int32_t m_Count = 0;

 private:
  void _LoadPlayableDirector(const std::string& ownerId, const std::string& path,
                             std::function<void(const reflect::Ref<TimelineScriptObject>&)> arrival);
};

/// Loops a director back to a frame (30 a second) whenever it reaches its end.
class TimelinePlayCircle : public engine::Component {
 public:
  reflect::Ref<engine::PlayableDirector> m_Director;
  int32_t m_ReInitialFrame = 0;
  void Awake() override;
  void Update() override;
};
