#pragma once
// An effect part: a component on an effect template that adapts one engine element (particles, a
// sound, a trail, an animated model) to the placed effect that plays it. The placed effect applies
// every part when it plays and unloads them when it ends.
#include "engine/scene/component.h"
#include "reflect/object.h"

namespace VUSK::Engine {

class CBaseFX;

class CEffect : public engine::Component {
 public:
  /// The play speed of the effect that applied the part last.
  float m_PlaySpeed = 1;

  /// Takes the effect's play speed (1 without an effect). Kinds extend it with what they change.
  virtual void Apply(const reflect::Ref<CBaseFX>& fx);
  /// Restores what Apply changed.
  virtual void Unload() {}
  /// Seconds; a negative value means the part loops. A part that does not say otherwise loops.
  virtual float get_Duration() const { return -1; }
  /// Unimportant parts may be skipped when many are playing.
  virtual bool get_IsImportant() const { return true; }
};

}  // namespace VUSK::Engine
