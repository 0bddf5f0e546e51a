#pragma once
// Plays an effect template instance attached to a render object, optionally following one of its
// slots. Pooled with its instance: the parts and durations are collected once per instance.
#include <cstdint>
#include <string>
#include <vector>

#include "fx/c_base_fx.h"
#include "reflect/delegate.h"

class CRenderObject;

namespace VUSK::Engine {

class CEffect;
class IFX;

class CObjectFX : public CBaseFX {
 public:
  std::string m_Slot;  ///< slot of the render object to follow; set in the template
  bool m_TraceRotation = false;
  bool m_Inited = false;
  bool m_IsLoop = false;
  double m_MaxDuration = 0;  ///< seconds
  std::vector<reflect::Ref<CEffect>> m_Effects;
  bool m_bImportantFx = false;
  bool m_bSkipFxEffect = false;
  /// Unimportant parts applied by object effects and not unloaded yet.
  static inline int32_t s_UnimportantEffectCount = 0;
  reflect::Ref<reflect::Object> m_FX;  ///< the handle (an IFX)
  reflect::Ref<CRenderObject> m_RO;
  reflect::Delegate<void()> m_UnregTickHandle;  ///< cancels the pending start or end timer

  /// Hides the instance and plays it at `start` (wheel milliseconds): now, or through a timer.
  void Init(const reflect::Ref<reflect::Object>& fx, const reflect::Ref<CRenderObject>& ro, uint64_t start,
            float scale = 1, float playspeed = 1, reflect::Delegate<void()> endPlayCb = {});
  reflect::Ref<CRenderObject> GetRenderObject() const;
  void SetFxImportant(bool important) { m_bImportantFx = important; }
  void Unload() override;

  void Update() override;

  /// Torn down with its target while placed: the handle ends too.
  void OnDestroy() override;

 private:
  void Play();
  /// Unimportant parts the current play counted; Unload gives back exactly these.
  int32_t m_CountedUnimportant = 0;
  /// The parts the current play applied.
  std::vector<reflect::Ref<CEffect>> m_Applied;
};

}  // namespace VUSK::Engine
