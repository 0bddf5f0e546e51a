#pragma once
// The handle of a placed effect. A placement returns it at once; it collects what is asked of the
// effect until the template instance arrives, then drives the component that plays it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fx/ifx.h"
#include "reflect/object.h"

class CCoroutine;

class CRenderObject;

namespace VUSK::Engine {

class CBaseFX;

class CFX final : public reflect::Object, public IFX {
 public:
  uint32_t m_FxId = 0;
  uint32_t m_EndFxId = 0;  ///< reported by GetEndFxId; only scripts set it
  bool m_visible = true;
  std::shared_ptr<CCoroutine> m_Coroutine;  ///< always none
  std::string m_Path;                       ///< template path; empty for UI effects
  std::string m_OwnerId;                    ///< owner of the instance request; empty for UI effects
  reflect::Ref<CBaseFX> m_FX;               ///< the playing component once the instance is there
  /// The render objects that hold this handle in their effect table; empty outside object effects.
  std::vector<reflect::Ref<::CRenderObject>> m_ROList;
  /// Child switches asked for before the instance arrived.
  std::map<std::string, bool> m_ChangeChildActiveCmds;

  uint32_t GetFxId() const override;
  uint32_t GetEndFxId() const override;
  bool get_Visible() const override;
  /// Stores the flag and, when it changed, shows or hides the component's object.
  void set_Visible(bool visible) override;
  reflect::Ref<engine::SceneObject> get_gameObject() const override;
  void SetChildActiveCmd(const std::string& childName, bool bActive) override;
  void ApplyChildActiveCmd() override;
  void Destroy() override;

  /// For UI effects only; nothing for the others.
  void PauseAnimator(bool isPause);
  void PauseParticleSystem(bool isPause);

  /// Set by Destroy: an instance that still arrives for this handle goes straight back.
  bool IsDestroyed() const { return m_Destroyed; }

  /// The owner under which the instance was requested: m_OwnerId, or the manager's.
  std::string Owner() const;
  /// The instance has arrived for an object, world or scene-object effect.
  void Arrived(const reflect::Ref<engine::SceneObject>& instance, const reflect::Ref<CBaseFX>& fx);

 private:
  bool m_Destroyed = false;
  /// Kept apart from m_FX: the instance must go back to the pool even when it died with its target.
  reflect::Ref<engine::SceneObject> m_Instance;
};

}  // namespace VUSK::Engine
