// Script-facing descriptions of the clip types; their assets are written in timeline files.
#include "fx/timeline/timeline_clips.h"
#include "reflect/builder.h"

// The quoted strings are the names by which scripts reach these members, and the member pointers
// only tie them to C++. A C++ member can be renamed as long as its string stays the same, while a
// changed string breaks whatever still uses the old one. The type has no string of its own: its
// name is the one handed to the macro.
VUSK_CLASS(EventTriggerAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("EventName", &Self::EventName);
}
VUSK_CLASS(EventTriggerBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_TargetObject", &Self::m_TargetObject);
  // EventTriggerAsset registers its counterpart as EventName, without the prefix, so one field
  // name does not work on both types.
  type.field("m_EventName", &Self::m_EventName);
}

// Three, four and five points are three separate types with one named field per point. A clip that
// needs one more point therefore changes its type, not just its data.
VUSK_CLASS(BezierMoveAsset3, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_Pos1", &Self::m_Pos1);
  type.field("m_Pos2", &Self::m_Pos2);
  type.field("m_Pos3", &Self::m_Pos3);
  type.field("m_TargetObject", &Self::m_TargetObject);
}
VUSK_CLASS(BezierMoveAsset4, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_Pos1", &Self::m_Pos1);
  type.field("m_Pos2", &Self::m_Pos2);
  type.field("m_Pos3", &Self::m_Pos3);
  type.field("m_Pos4", &Self::m_Pos4);
  type.field("m_TargetObject", &Self::m_TargetObject);
}
VUSK_CLASS(BezierMoveAsset5, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_Pos1", &Self::m_Pos1);
  type.field("m_Pos2", &Self::m_Pos2);
  type.field("m_Pos3", &Self::m_Pos3);
  type.field("m_Pos4", &Self::m_Pos4);
  type.field("m_Pos5", &Self::m_Pos5);
  type.field("m_TargetObject", &Self::m_TargetObject);
}
VUSK_CLASS(BezierMoveBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  // The behaviour takes its points as one list in place of the numbered fields, so this single
  // type is not tied to the point count of any of the three assets.
  type.field("m_PosLst", &Self::m_PosLst);
  type.field("m_TargetObject", &Self::m_TargetObject);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
  type.field("m_OutPos", &Self::m_OutPos);
  type.method("BezierCore", &Self::BezierCore);
}

VUSK_CLASS(ParticlePlayAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_NeedClip", &Self::m_NeedClip);
  type.field("m_bRelativeLayer", &Self::m_bRelativeLayer);
  type.field("m_path", &Self::m_path);
}
// All four fields of ParticlePlayAsset recur here under the same names. m_UIFx exists on the
// behaviour alone, so it is not something the asset can supply.
VUSK_CLASS(ParticlePlayBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_path", &Self::m_path);
  type.field("m_UIFx", &Self::m_UIFx);
  type.field("m_bRelativeLayer", &Self::m_bRelativeLayer);
  type.field("m_NeedClip", &Self::m_NeedClip);
  type.method("ActiveParticle", &Self::ActiveParticle);
}

VUSK_CLASS(PlayTimelineAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_Target", &Self::m_Target);
  type.field("m_Path", &Self::m_Path);
}
VUSK_CLASS(PlayTimelineBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  // Registered as static: there is one value for the whole class, and a script that sets it
  // changes it for every PlayTimelineBehaviour at once.
  type.static_field("EnableDestroyClean", &Self::EnableDestroyClean);
  type.field("m_Target", &Self::m_Target);
  type.field("m_Path", &Self::m_Path);
  type.field("m_TimelineInfo", &Self::m_TimelineInfo);
  type.field("_guid", &Self::_guid);
  type.method("InitializeGUID", &Self::InitializeGUID);
}

VUSK_CLASS(RelativeMoveAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_BeginPos", &Self::m_BeginPos);
  type.field("m_EndPos", &Self::m_EndPos);
  type.field("m_MoveCurve", &Self::m_MoveCurve);
  type.field("m_TargetObj", &Self::m_TargetObj);
}
VUSK_CLASS(RelativeMoveBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_BeginPos", &Self::m_BeginPos);
  type.field("m_EndPos", &Self::m_EndPos);
  type.field("m_MoveCurve", &Self::m_MoveCurve);
  type.field("m_TargetObj", &Self::m_TargetObj);
  // Progress belongs to the behaviour. The asset registers only the other four fields, so the
  // elapsed time is not part of its description.
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
}

VUSK_CLASS(SpineActionSwtichAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_EnterAction", &Self::m_EnterAction);
  type.field("m_LeaveAction", &Self::m_LeaveAction);
  type.field("m_IdleAction", &Self::m_IdleAction);
  type.field("m_EnterMix", &Self::m_EnterMix);
  type.field("m_LeaveMix", &Self::m_LeaveMix);
}
// The six fields match those of SpineActionSwtichAsset name for name. A field added to one type
// does not show up on the other until it is registered there as well.
VUSK_CLASS(SpineActionSwitchBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_EnterAction", &Self::m_EnterAction);
  type.field("m_LeaveAction", &Self::m_LeaveAction);
  type.field("m_IdleAction", &Self::m_IdleAction);
  type.field("m_EnterMix", &Self::m_EnterMix);
  type.field("m_LeaveMix", &Self::m_LeaveMix);
}

VUSK_CLASS(SpriteSwitchAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_SpritePath", &Self::m_SpritePath);
}
VUSK_CLASS(SpriteSwitchBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_SpritePath", &Self::m_SpritePath);
}

VUSK_CLASS(TranMoveAsset, engine::PlayableAsset) {
  type.constructor<>();
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_ToObject", &Self::m_ToObject);
  type.field("m_MyObject", &Self::m_MyObject);
  type.field("m_MoveCurve", &Self::m_MoveCurve);
}
// Names differ from the asset here: TranMoveAsset has m_MyObject and m_MoveCurve, this type has
// m_MySceneObject and m_HorizontalCurve. Code that copies fields by equal name would carry over
// only m_FromObject and m_ToObject.
VUSK_CLASS(TranMoveBehaviour, engine::PlayableBehaviour) {
  type.constructor<>();
  type.field("m_MySceneObject", &Self::m_MySceneObject);
  type.field("m_FromObject", &Self::m_FromObject);
  type.field("m_ToObject", &Self::m_ToObject);
  type.field("m_HorizontalCurve", &Self::m_HorizontalCurve);
  type.field("m_Duration", &Self::m_Duration);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
}
