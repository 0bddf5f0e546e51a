/*
 * Declares pairs of asset and behaviour in which the asset is the authored side and the behaviour
 * holds the running state of one clip. CreatePlayable copies plain settings across and turns
 * exposed references into object references, which may come out null; the behaviours check for
 * that when they run. Behaviours keep no link to their asset, so a new setting has to be added to
 * both classes and to the copying in CreatePlayable. The timeline_clip helpers hold the timing
 * rules that several behaviours share.
 */
#pragma once
// The clip types that timelines place on their playable tracks: each asset holds the settings as
// authored and makes one behaviour per clip instance, with its exposed references resolved then.
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/timeline/playable.h"
#include "fx/c_effect_mgr.h"
#include "fx/timeline/timeline_load_manager.h"

namespace timeline_clip {

/// Whether the pause that is running ends the clip: paused by the frame with the clip's local time
/// plus the frame's delta past its duration, or the whole timeline done.
bool ended(const engine::Playable& playable, const engine::FrameData& info);

/// Progress t / d as 32-bit floats; a clip of length 0 or less is at its end.
float progress(double time, double duration);

/// |a - b| below a millionth of the larger, or near the smallest normal float.
bool nearly_equal(float a, float b);

}  // namespace timeline_clip

// Reports the clip's start and end to the notify handler as one event name with a true or false
// flag. If the handler or its callback is not set, nothing is sent.
class EventTriggerBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_TargetObject;
  std::string m_EventName;
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;
};

class EventTriggerAsset : public engine::PlayableAsset {
 public:
  std::string EventName;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Moves the target along a Bezier curve of any number of control points; one class serves the
// assets with three, four and five.
class BezierMoveBehaviour : public engine::PlayableBehaviour {
 public:
  // World positions in curve order, fixed when the playable is made. The first is the start and
  // the last the end; the ones between only pull the curve.
  std::vector<engine::Vector3> m_PosLst;
  reflect::Ref<engine::SceneObject> m_TargetObject;
  float m_ElapsedTime = 0;
  // The position last computed by PrepareFrame; a pause moves the target without updating it.
  engine::Vector3 m_OutPos;

  // Recursive and free of state; an empty list gives a default vector, a single point gives that
  // point.
  static engine::Vector3 BezierCore(const std::vector<engine::Vector3>& points, float p);
  void PrepareFrame(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;
  /// The behaviour of an asset with these control references.
  static reflect::Ref<engine::Playable> made(engine::PlayableGraph& graph,
                                             std::initializer_list<const engine::ExposedReference*> points,
                                             const engine::ExposedReference& target);
};

// The order of the references is the order along the curve, and the same holds for the larger
// assets below.
class BezierMoveAsset3 : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_Pos1, m_Pos2, m_Pos3, m_TargetObject;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

class BezierMoveAsset4 : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_Pos1, m_Pos2, m_Pos3, m_Pos4, m_TargetObject;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

class BezierMoveAsset5 : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_Pos1, m_Pos2, m_Pos3, m_Pos4, m_Pos5, m_TargetObject;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Shows an effect on an object while the clip plays. Play asks the effect manager to load it,
// ActiveParticle finishes the set-up once the object arrives, and a pause takes it away.
class ParticlePlayBehaviour : public engine::PlayableBehaviour {
 public:
  // The object the effect is attached to; without it neither play nor pause does anything.
  reflect::Ref<engine::SceneObject> m_FromObject;
  std::string m_path;
  // The effect of the latest play, held so that it can be destroyed; empty when none is held.
  VUSK::Engine::CEffectMgr::Handle m_UIFx;
  // Asks for the layer offset on the loaded effect; some paths get it regardless of this flag.
  bool m_bRelativeLayer = false;
  bool m_NeedClip = false;

  // Load callback; a null object is ignored, and the listener is then not told either.
  void ActiveParticle(const reflect::Ref<engine::SceneObject>& go);
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;

 private:
  // Destroys the held effect, if there is one, and leaves the handle empty, so a second call does
  // nothing.
  void forget_effect();
};

class ParticlePlayAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_FromObject;
  bool m_NeedClip = false;
  bool m_bRelativeLayer = false;
  std::string m_path;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Loads another timeline onto the target when the clip plays, and cleans up its resources when the
// playable is destroyed, not when it pauses.
class PlayTimelineBehaviour : public engine::PlayableBehaviour {
 public:
  // Shared by all instances: setting it to false stops every behaviour of this class from cleaning
  // up on destroy.
  static inline bool EnableDestroyClean = true;
  reflect::Ref<engine::SceneObject> m_Target;
  std::string m_Path;
  reflect::Ref<TimelineLoadManager::TimelineInfo> m_TimelineInfo;
  // Key that ties the load to its later clean-up. Made on the first play and empty before that, in
  // which case destroy has nothing to clean.
  std::string _guid;

  void InitializeGUID();
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnPlayableDestroy(engine::Playable&) override;
};

class PlayTimelineAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_Target;
  std::string m_Path;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Moves a UI object between two authored anchored positions, eased by a curve over the clip's
// progress.
class RelativeMoveBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Vector3 m_BeginPos;
  engine::Vector3 m_EndPos;
  // Maps progress 0 to 1 to the share of the way; null means linear.
  reflect::Ref<engine::AnimationCurve> m_MoveCurve;
  reflect::Ref<engine::SceneObject> m_TargetObj;
  float m_ElapsedTime = 0;

  void PrepareFrame(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;

 private:
  // Sets the position for share k of the way, where 0 is m_BeginPos and 1 is m_EndPos.
  void place(float k) const;
};

class RelativeMoveAsset : public engine::PlayableAsset {
 public:
  // Starts the curve as a straight line from (0, 0) to (1, 1), so an unedited clip moves at an
  // even speed.
  RelativeMoveAsset();
  engine::Vector3 m_BeginPos;
  engine::Vector3 m_EndPos;
  reflect::Ref<engine::AnimationCurve> m_MoveCurve;
  engine::ExposedReference m_TargetObj;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Plays an enter action followed by the idle action, and a leave action followed by idle if the
// clip is interrupted. An empty enter or leave name skips that pair, idle included.
class SpineActionSwitchBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_FromObject;
  std::string m_EnterAction, m_LeaveAction, m_IdleAction;
  // Each mix value is passed for both actions of its pair, so the change into idle uses it too.
  float m_EnterMix = 0, m_LeaveMix = 0;
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;
};

/// Spelt as the timelines name it.
class SpineActionSwtichAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_FromObject;
  std::string m_EnterAction, m_LeaveAction, m_IdleAction;
  float m_EnterMix = 0, m_LeaveMix = 0;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Swaps the image's sprite once per play; does nothing while there is no UIManager.
class SpriteSwitchBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_FromObject;
  std::string m_SpritePath;
  void OnBehaviourPlay(engine::Playable&, const engine::FrameData&) override;
};

class SpriteSwitchAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_FromObject;
  std::string m_SpritePath;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};

// Moves one object from the place of a second to that of a third. It writes local positions, so
// the two ends are converted into the moving object's parent space first.
class TranMoveBehaviour : public engine::PlayableBehaviour {
 public:
  reflect::Ref<engine::SceneObject> m_MySceneObject, m_FromObject, m_ToObject;
  // Eases all three axes alike, despite its name; filled from the asset's m_MoveCurve.
  reflect::Ref<engine::AnimationCurve> m_HorizontalCurve;
  float m_Duration = 0;
  float m_ElapsedTime = 0;

  void OnPlayableCreate(engine::Playable&) override;
  void ProcessFrame(engine::Playable&, const engine::FrameData&, engine::SceneObject*) override;
  void OnBehaviourPause(engine::Playable&, const engine::FrameData&) override;
  void OnPlayableDestroy(engine::Playable&) override;

 private:
  /// `world` in the moving object's parent space.
  glm::vec3 parent_local(const engine::SceneObject& world) const;
  // Callers check m_MySceneObject and m_ToObject first; both are dereferenced here.
  void land_on_end() const;
};

// Unlike RelativeMoveAsset it creates no default curve; a clip without one moves linearly.
class TranMoveAsset : public engine::PlayableAsset {
 public:
  engine::ExposedReference m_FromObject, m_ToObject, m_MyObject;
  reflect::Ref<engine::AnimationCurve> m_MoveCurve;
  reflect::Ref<engine::Playable> CreatePlayable(engine::PlayableGraph&,
                                                const reflect::Ref<engine::SceneObject>&) override;
};
