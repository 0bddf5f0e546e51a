#pragma once
// Plays an effect template instance at a position in the world. A looping one ends after 10 s
// unless the template turns automatic removal off. Pooled with its instance.
#include <cstdint>
#include <vector>

#include "engine/scene/maths.h"
#include "fx/c_base_fx.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class CEffect;

class CWorldPositionFX : public CBaseFX {
 public:
  bool m_AutoRemoveIfLoop = true;  ///< the template may clear it
  bool m_Inited = false;
  bool m_IsLoop = false;
  double m_MaxDuration = 0;  ///< seconds, at the current play speed
  std::vector<reflect::Ref<CEffect>> m_Effects;
  /// Read at creation from the script global g_InsideGameEffectMgr.openTestAdjust: place the
  /// instance by its local position instead of its world position.
  bool openTestAdjust = false;
  engine::Vector3 m_TransformPos;
  reflect::Delegate<void()> m_UnregTickHandle;
  reflect::Ref<reflect::Object> m_FX;  ///< the handle (an IFX)

  /// The fly values are accepted and not used.
  void Init(const reflect::Ref<reflect::Object>& fx, engine::Vector3 pos, uint64_t start, float playspeed = 1,
            float flyHeight = 0, float flyDist = 0, float flyDuration = 0,
            reflect::Delegate<void()> endPlayCb = {});
  void Unload() override;

  void Awake() override;

  /// Torn down with its target while placed: the handle ends too.
  void OnDestroy() override;

 private:
  void Play();
  /// The effect's own duration in seconds at play speed 1, collected once.
  double m_BaseDuration = 0;
};

}  // namespace VUSK::Engine
