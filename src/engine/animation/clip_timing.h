#pragma once
// Playback time against a clip: where a wrap mode puts it, and which events a step passes.
#include "engine/animation/animation_clip.h"

namespace engine {

class SceneObject;

/// Loop and PingPong repeat; every other mode plays once and holds the ends.
bool repeats(WrapMode mode);

/// The clip's own time at playback time `time`.
float clip_time(float time, float length, WrapMode mode);

/// One step of playback from `from` to `to` (backwards too), to fire the clip's events on.
/// `from` itself counts only at the start of a play, so that an event is never fired twice.
struct EventWindow {
  reflect::Ref<AnimationClip> clip;
  WrapMode mode = WrapMode::Default;
  float from = 0, to = 0;
  bool include_from = false;
};

/// Fires the events the window passes, in the order it passes them, on `target`. A repeating clip
/// fires them once a cycle, at most a few dozen cycles a step. Events added meanwhile wait for the
/// next step.
void fire_events(const EventWindow& window, SceneObject& target);

}  // namespace engine
