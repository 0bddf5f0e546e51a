#pragma once
// The trail part: scales the trail's widths with the effect and starts every play without the trail
// the instance left behind when it was last used.
#include "fx/parts/c_effect.h"
#include "reflect/delegate.h"

namespace engine {
class TrailRenderer;
}  // namespace engine

namespace VUSK::Engine {

class CTrailEffect : public CEffect {
 public:
  reflect::Ref<engine::TrailRenderer> m_Trail;
  float m_Scale = 1;
  float m_OriginalStartWidth = 0;
  float m_OriginalEndWidth = 0;
  float m_Time = 0;
  /// Cancels the pending frame callback that restores the trail time.
  reflect::Delegate<void()> m_TrailTick;

  /// Scales the widths, enables the renderer and erases the trail, which regains its time next frame.
  void Apply(const reflect::Ref<CBaseFX>& fx) override;
  void Unload() override;
  float get_Duration() const override { return 0; }
  bool get_IsImportant() const override { return false; }
  /// The frame callback: the recorded trail time again. The elapsed time is not used.
  void ResetTrail(uint32_t elapsedMs);

  void Awake() override;
  void OnDestroy() override;

 private:
  void cancel_tick();
};

}  // namespace VUSK::Engine
