#pragma once
// What the two pooled placed effects (on a render object, in the world) do alike: play at the start
// time, collect their parts once per instance, and end their handle by a timer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/scene_object.h"
#include "fx/ifx.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/once_timer.h"
#include "host/tick/tick_mgr.h"

namespace VUSK::Engine {

/// Ends the placed effect through its handle, which unloads the component and returns the instance.
inline void DestroyHandleOf(const reflect::Ref<reflect::Object>& fx) {
  if (IFX* handle = dynamic_cast<IFX*>(fx.get())) handle->Destroy();
}

/// Calls `play` now when `start` has come, else keeps in m_UnregTickHandle the cancel of a once-timer
/// that calls it then (while the component lives). A play now sets the handle itself.
template <class Fx, class Play>
void PlayAtStart(const reflect::Ref<Fx>& self, uint64_t start, Play play) {
  const uint64_t now = CTickMgr::get_Now();
  if (now >= start) {
    play(*self);
    return;
  }
  self->m_UnregTickHandle = ScheduleOnce(
      [self, play] {
        self->m_UnregTickHandle = {};
        if (self.alive() && self->object()) play(*self);
      },
      start - now);
}

/// The parts under an instance and the effect's duration: the longest of `own` and the parts' own
/// durations; a part with a negative one loops.
struct CollectedParts {
  std::vector<reflect::Ref<CEffect>> parts;
  double duration = 0;
  bool loops = false;
};
inline CollectedParts CollectParts(engine::SceneObject& instance, double own) {
  CollectedParts found{instance.GetComponentsInChildren<CEffect>(), own, false};
  for (const auto& part : found.parts) {
    const float duration = part->get_Duration();
    if (duration < 0)
      found.loops = true;
    else
      found.duration = std::max(found.duration, static_cast<double>(duration));
  }
  return found;
}

/// After max(1, ceil(seconds x 1000)) ms, in double precision: the end callback, then the handle ends.
template <class Fx>
reflect::Delegate<void()> EndAfter(const reflect::Ref<Fx>& self, double seconds) {
  return ScheduleOnce(
      [self] {
        self->m_UnregTickHandle = {};
        if (!self.alive() || !self->object()) return;
        self->OnEndPlay();
        DestroyHandleOf(self->m_FX);
      },
      static_cast<uint64_t>(std::max(1.0, std::ceil(seconds * 1000.0))));
}

}  // namespace VUSK::Engine
