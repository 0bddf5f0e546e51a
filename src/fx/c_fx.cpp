#include "fx/c_fx.h"

#include <utility>

#include "engine/scene/transform.h"
#include "fx/c_effect_mgr.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/c_ui_fx.h"
#include "host/coroutine/waitable.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/effect_pool_manager.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"

namespace VUSK::Engine {

namespace {

VUSK::UI::CUIFx* as_ui(const reflect::Ref<CBaseFX>& fx) {
  return fx.alive() ? dynamic_cast<VUSK::UI::CUIFx*>(fx.get()) : nullptr;
}

}  // namespace

std::string CFX::Owner() const { return m_OwnerId.empty() ? CEffectMgr::CEffectMgr_OWNER : m_OwnerId; }

uint32_t CFX::GetFxId() const {
  VUSK_HOTFIX(&CFX::GetFxId);
  return m_FxId;
}

uint32_t CFX::GetEndFxId() const {
  VUSK_HOTFIX(&CFX::GetEndFxId);
  return m_EndFxId;
}

bool CFX::get_Visible() const {
  VUSK_HOTFIX(&CFX::get_Visible);
  return m_visible;
}

void CFX::set_Visible(bool visible) {
  VUSK_HOTFIX(&CFX::set_Visible, visible);
  const bool changed = m_visible != visible;
  m_visible = visible;
  if (!changed || !m_FX.alive() || !m_FX->object()) return;
  m_FX->object()->SetActive(visible);
}

reflect::Ref<engine::SceneObject> CFX::get_gameObject() const {
  VUSK_HOTFIX(&CFX::get_gameObject);
  if (!m_FX.alive() || !m_FX->object()) return {};
  return reflect::Ref<engine::SceneObject>(m_FX->object());
}

void CFX::SetChildActiveCmd(const std::string& childName, bool bActive) {
  VUSK_HOTFIX(&CFX::SetChildActiveCmd, childName, bActive);
  m_ChangeChildActiveCmds[childName] = bActive;
}

void CFX::ApplyChildActiveCmd() {
  VUSK_HOTFIX(&CFX::ApplyChildActiveCmd);
  // Out of the handle first: a command may run script code that queues again.
  const auto commands = std::exchange(m_ChangeChildActiveCmds, {});
  for (const auto& [child, active] : commands)
    CEffectMgr::Inst().ChangeIFxChildActive(reflect::Ref<reflect::Object>(this), child, active, false);
}

void CFX::Arrived(const reflect::Ref<engine::SceneObject>& instance, const reflect::Ref<CBaseFX>& fx) {
  m_Coroutine = nullptr;
  m_Instance = instance;
  m_FX = fx;
}

void CFX::Destroy() {
  VUSK_HOTFIX(&CFX::Destroy);
  const reflect::Ref<CFX> self(this);  // render objects may hold the last reference
  m_Destroyed = true;
  const reflect::Ref<CBaseFX> fx = std::exchange(m_FX, {});
  const reflect::Ref<engine::SceneObject> instance = std::exchange(m_Instance, {});
  const bool torn = fx.alive() && fx->TearingDown();
  if (fx.alive()) fx->Unload();  // a UI effect gives its instance back itself
  if (!instance.none()) {
    auto& pool = EffectPoolManager::Instance();
    if (torn) {
      // The instance is being torn down with its target: give it back once it is gone, so that the
      // pool lets go of its records instead of parking a dying object.
      CTickMgr::RegisterUpdate(reflect::Delegate<void(uint32_t)>::from([instance, owner = Owner()](uint32_t) {
                                 EffectPoolManager::Instance().New_DespawnEffect(instance, owner);
                               }),
                               ETickType::Once);
    } else {
      pool.New_DespawnEffect(instance, Owner());
    }
  }
  // A request still under way is not cancelled through the resource manager: the owner may have
  // other requests of the same path, and a cancel would hit the oldest of them. This handle's own
  // instance goes straight back when it arrives.
  m_Path.clear();
  for (const auto& ro : std::exchange(m_ROList, {}))
    if (ro) ro->UnRefFX(self);
  m_ChangeChildActiveCmds.clear();
}

void CFX::PauseAnimator(bool isPause) {
  VUSK_HOTFIX(&CFX::PauseAnimator, isPause);
  if (auto* ui = as_ui(m_FX)) ui->PauseAnimator(isPause);
}

void CFX::PauseParticleSystem(bool isPause) {
  VUSK_HOTFIX(&CFX::PauseParticleSystem, isPause);
  if (auto* ui = as_ui(m_FX)) ui->PauseParticleSystem(isPause);
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CFX, reflect::Object) {
  type.field("m_FxId", &Self::m_FxId);
  type.field("m_EndFxId", &Self::m_EndFxId);
  type.field("m_visible", &Self::m_visible);
  type.field("m_Path", &Self::m_Path);
  type.field("m_OwnerId", &Self::m_OwnerId);
  type.field("m_FX", &Self::m_FX);
  type.field("m_ROList", &Self::m_ROList);
  type.field("m_ChangeChildActiveCmds", &Self::m_ChangeChildActiveCmds);
  type.method("GetFxId", &Self::GetFxId);
  type.method("GetEndFxId", &Self::GetEndFxId);
  type.property("Visible", &Self::get_Visible, &Self::set_Visible);
  type.property("gameObject", &Self::get_gameObject);
  type.method("SetChildActiveCmd", &Self::SetChildActiveCmd);
  type.method("ApplyChildActiveCmd", &Self::ApplyChildActiveCmd);
  type.method("Destroy", &Self::Destroy);
  type.method("PauseAnimator", &Self::PauseAnimator);
  type.method("PauseParticleSystem", &Self::PauseParticleSystem);
}
