// Script-facing descriptions of timelines, their clips and the director.
#include "engine/canvas/ui_event_members.h"
#include "engine/timeline/playable_director.h"
#include "reflect/builder.h"

// A PlayableDirector's state() answers Playing or Paused; Delayed can be named by scripts, but
// that getter does not return it.
VUSK_ENUM(engine::PlayState) {
  type.value("Paused", engine::PlayState::Paused);
  type.value("Playing", engine::PlayState::Playing);
  type.value("Delayed", engine::PlayState::Delayed);
}

// Hold is what a director starts with in extrapolationMode. Under None a graph can run to its end,
// which PlayableGraph::IsDone reports.
VUSK_ENUM(engine::DirectorWrapMode) {
  type.value("Hold", engine::DirectorWrapMode::Hold);
  type.value("Loop", engine::DirectorWrapMode::Loop);
  type.value("None", engine::DirectorWrapMode::None);
}

// The type decides which part of a clip the ".playable" loader fills: animationClip on an
// Animation track, asset on a Playable track, neither on an Activation track.
VUSK_ENUM(engine::TrackType) {
  type.value("Animation", engine::TrackType::Animation);
  type.value("Activation", engine::TrackType::Activation);
  type.value("Playable", engine::TrackType::Playable);
}

VUSK_CLASS(engine::FrameData, void) {
  type.constructor<>();
  type.field("deltaTime", &Self::deltaTime);
  type.field("effectivePlayState", &Self::effectivePlayState);
  type.field("frameId", &Self::frameId);
  type.field("output", &Self::output);
}

// The loader turns {"exposed": "Door"} into {"exposedName": "Door"} and leaves the object loader
// to set this field by its name, so a rename here must be matched in with_exposed_references().
VUSK_CLASS(engine::ExposedReference, void) {
  type.constructor<>();
  type.field("exposedName", &Self::exposedName);
}

// No constructor is registered: the instances come from a graph, which makes them when it is
// built.
VUSK_CLASS(engine::Playable, reflect::Object) {
  type.method("GetTime", &Self::GetTime);
  type.method("GetDuration", &Self::GetDuration);
  type.method("GetBehaviour", &Self::GetBehaviour);
}

VUSK_CLASS(engine::PlayableBehaviour, reflect::Object) { type.constructor<>(); }

VUSK_CLASS(engine::PlayableAsset, reflect::Object) { type.constructor<>(); }

VUSK_CLASS(engine::TimelineClip, reflect::Object) {
  type.field("displayName", &Self::displayName);
  type.field("start", &Self::start);
  type.field("duration", &Self::duration);
  type.field("clipIn", &Self::clipIn);
  type.field("timeScale", &Self::timeScale);
  type.field("animationClip", &Self::animationClip);
  type.field("asset", &Self::asset);
  // Start and duration are plain fields, while the end is registered with a getter alone, so there
  // is no setter to go through.
  type.property("end", &Self::end);
}

VUSK_CLASS(engine::TrackAsset, reflect::Object) {
  type.field("name", &Self::name);
  type.field("type", &Self::type);
  type.method("GetClips", &Self::GetClips);
}

VUSK_CLASS(engine::TimelineAsset, reflect::Object) {
  type.field("name", &Self::name);
  // When the file names no duration, the loader stores the latest clip end here.
  type.field("duration", &Self::duration);
  type.property("outputTrackCount", &Self::outputTrackCount);
  type.method("GetOutputTracks", &Self::GetOutputTracks);
  type.method("GetOutputTrack", &Self::GetOutputTrack);
  type.method("FindTrack", &Self::FindTrack);
}

VUSK_CLASS(engine::DirectorEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::PlayableDirector, engine::Component) {
  // The asset goes through a setter because a new one must stop what plays; a plain field would
  // swap it under a live graph.
  type.property("playableAsset", &Self::playableAsset, &Self::set_playableAsset);
  type.field("extrapolationMode", &Self::extrapolationMode);
  type.field("playOnAwake", &Self::playOnAwake);
  type.field("initialTime", &Self::initialTime);
  type.property("time", &Self::time, &Self::set_time);
  type.property("duration", &Self::duration);
  type.property("state", &Self::state);
  type.field("played", &Self::played);
  type.field("paused", &Self::paused);
  type.field("stopped", &Self::stopped);
  type.method("Play", &Self::Play);
  // Both C++ methods share one script name and differ in their arguments: none plays the current
  // asset, one asset plays that.
  type.method("Play", &Self::PlayAsset);
  type.method("Pause", &Self::Pause);
  type.method("Resume", &Self::Resume);
  type.method("Stop", &Self::Stop);
  type.method("Evaluate", &Self::Evaluate);
  // The key is the track object itself, such as FindTrack returns, and not the track's name.
  type.method("SetGenericBinding", &Self::SetGenericBinding);
  type.method("GetGenericBinding", &Self::GetGenericBinding);
  type.method("SetReferenceValue", &Self::SetReferenceValue);
  type.method("GetReferenceValue", &Self::GetReferenceValue);
  type.method("ClearReferenceValue", &Self::ClearReferenceValue);
  type.method("FindTrack", &Self::FindTrack);
}
