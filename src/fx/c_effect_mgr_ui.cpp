// The effect manager's UI placements by number: each adds a CUIFx to the hosting UI object, which
// fetches and plays the template itself.
#include <utility>

#include "engine/scene/scene_object.h"
#include "fx/c_effect_mgr.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/c_ui_fx.h"
#include "host/config/global_switch_manager.h"
#include "host/config/layer_define.h"
#include "host/coroutine/waitable.h"
#include "host/logging/d.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/render_object.h"

namespace VUSK::Engine {

using VUSK::UI::CUIFx;

namespace {

// Read afresh at each call, so a change of the switch takes effect with the next placement.
bool fx_load_switch() { return GlobalSwitchManager::TURN_ON_MODULE_FX_LOAD_SWITCHER; }

}  // namespace

/// The steps every UI placement shares; `load` loads the template and begins play.
template <class Load>
CEffectMgr::Handle CEffectMgr::PlaceUI(uint32_t fxId, const Object& parent, bool needsSwitch, uint64_t start,
                                       uint32_t duration, float playspeed, EndCb endPlayCb, Load&& load) {
  // Each refusal here returns an empty handle and leaves the parent untouched, because the checks
  // come before AddComponent. Callers must test the handle before using it.
  if (DisableAllFX || !parent.alive()) return {};
  const auto info = GetEffectInfo(fxId);
  // AddUIFX and AddUIFX_EndPlayCb pass needsSwitch as true. The other placements pass false and go
  // ahead even with the switch off, unless their caller tests it first.
  if (!info || (needsSwitch && !fx_load_switch())) return {};
  // A component is added for each placement, so one parent can carry several; ClearUIFX therefore
  // walks a list.
  const auto component = parent->AddComponent<CUIFx>();
  if (!component) return {};
  auto fx = reflect::make<CFX>();
  fx->m_FxId = fxId;
  // The component exists from the start, so it is linked here rather than through CFX::Arrived.
  // Destroy on the handle can thus reach it while the template is still loading.
  fx->m_FX = component;
  // Init must come before load: it hands over the start time, duration, speed and end callback,
  // and the load step may call BeginPlay straight away.
  component->Init(fx, start, duration, playspeed, std::move(endPlayCb));
  // The load step runs inside this call, so the callers' lambdas may capture their arguments by
  // reference. Whatever they leave behind for later must capture by value.
  load(*component, info->Path);
  return fx;
}

// Only -1 selects the configured UI effect layer; any other number passes through, 0 included. So
// -1 becomes LayerDefine's UIFX, while 5 stays 5.
int32_t CEffectMgr::UILayer(int32_t layer) { return layer == -1 ? LayerDefine::Get().UIFX : layer; }

CEffectMgr::Handle CEffectMgr::AddUIFX(uint32_t fxId, const Object& parent, bool add_ui_notexist,
                                       uint32_t delay, uint32_t duration, float playspeed, int32_t layer,
                                       float scaleX, float scaleY, float scaleZ, bool bInactiveOnLoad,
                                       bool setPos) {
  // The hook comes before UILayer, so it sees the layer as the caller gave it, -1 included.
  VUSK_HOTFIX(&CEffectMgr::AddUIFX, fxId, parent, add_ui_notexist, delay, duration, playspeed, layer, scaleX,
              scaleY, scaleZ, bInactiveOnLoad, setPos);
  layer = UILayer(layer);
  // The delay becomes an absolute start time: with Now at 10000 and a delay of 500, Init receives
  // 10500. The empty braces mean that no end callback is set.
  return PlaceUI(fxId, parent, true, CTickMgr::get_Now() + delay, duration, playspeed, {},
                 [&](CUIFx& ui, const std::string& path) {
                   ui.LoadFx(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, setPos);
                   // Play is begun right after the request, without waiting for a completion
                   // callback; the start time given to Init carries the delay.
                   ui.BeginPlay();
                 });
}

CEffectMgr::Handle CEffectMgr::AddUIFXWithCallback(uint32_t fxId, const Object& parent, bool add_ui_notexist,
                                                   uint32_t delay, uint32_t duration, float playspeed,
                                                   int32_t layer, float scaleX, float scaleY, float scaleZ,
                                                   bool bInactiveOnLoad, ObjectCb completeCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXWithCallback, fxId, parent, add_ui_notexist, delay, duration, playspeed,
              layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, completeCb);
  layer = UILayer(layer);
  // The load switch is not consulted on this route; AddUIFXByPathWithCallBack tests it before
  // coming here.
  return PlaceUI(fxId, parent, false, CTickMgr::get_Now() + delay, duration, playspeed, {},
                 [&](CUIFx& ui, const std::string& path) {
                   // The caller's callback goes to the component as it is, and BeginPlay below
                   // does not depend on it.
                   ui.LoadFxWithCallback(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, completeCb);
                   ui.BeginPlay();
                 });
}

CEffectMgr::Handle CEffectMgr::AddUIFX2(uint32_t fxId, const Object& parent, uint32_t delay,
                                        uint32_t duration, int32_t layer) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFX2, fxId, parent, delay, duration, layer);
  layer = UILayer(layer);
  // The short form fixes the speed and all three scales at 1. It also passes setPos as false,
  // where AddUIFX defaults to true for scripts.
  return PlaceUI(fxId, parent, false, CTickMgr::get_Now() + delay, duration, 1, {},
                 [&](CUIFx& ui, const std::string& path) {
                   ui.LoadFx(path, layer, 1, 1, 1, false, false);
                   ui.BeginPlay();
                 });
}

CEffectMgr::Handle CEffectMgr::AddUIFX_EndPlayCb(uint32_t fxId, const Object& parent, bool add_ui_notexist,
                                                 uint32_t duration, float playspeed, int32_t layer,
                                                 float scaleX, float scaleY, float scaleZ,
                                                 bool bInactiveOnLoad, bool setPos, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFX_EndPlayCb, fxId, parent, add_ui_notexist, duration, playspeed, layer,
              scaleX, scaleY, scaleZ, bInactiveOnLoad, setPos, endPlayCb);
  layer = UILayer(layer);
  // There is no delay in this form, so the start time is the current time.
  return PlaceUI(fxId, parent, true, CTickMgr::get_Now(), duration, playspeed, std::move(endPlayCb),
                 [&](CUIFx& ui, const std::string& path) {
                   // The completion callback can run after this call has returned, so it holds a
                   // Ref by value instead of the local reference `ui`.
                   const reflect::Ref<CUIFx> self(&ui);
                   // Here play begins from the load callback, not directly after the request as in
                   // AddUIFX.
                   ui.LoadFxNew(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, setPos,
                                CUIFx::LoadCompleteCb::from([self](const Object&) { self->BeginPlay(); }));
                 });
}

CEffectMgr::Handle CEffectMgr::AddUIFXWithCallback_EndPlayCb(uint32_t fxId, const Object& parent,
                                                             bool add_ui_notexist, uint32_t delay,
                                                             uint32_t duration, float playspeed,
                                                             int32_t layer, float scaleX, float scaleY,
                                                             float scaleZ, bool bInactiveOnLoad,
                                                             ObjectCb completeCb, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXWithCallback_EndPlayCb, fxId, parent, add_ui_notexist, delay, duration,
              playspeed, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, completeCb, endPlayCb);
  layer = UILayer(layer);
  return PlaceUI(fxId, parent, false, CTickMgr::get_Now() + delay, duration, playspeed, std::move(endPlayCb),
                 [&](CUIFx& ui, const std::string& path) {
                   const reflect::Ref<CUIFx> self(&ui);
                   ui.LoadFxWithCallback(
                       path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad,
                       CUIFx::LoadCompleteCb::from([self, completeCb](const Object& instance) {
                         // The caller's callback runs first, so it can adjust the instance before
                         // play begins. When none was given, play still begins. completeCb is
                         // copied into this lambda because the enclosing one captures only by
                         // reference.
                         if (completeCb) completeCb(instance);
                         self->BeginPlay();
                       }));
                 });
}

void CEffectMgr::ClearUIFX(const Object& parent) {
  VUSK_HOTFIX(&CEffectMgr::ClearUIFX, parent);
  if (!parent.alive()) return;
  // This loop unloads the components and does not call Destroy on the CFX handles that the
  // placements returned.
  for (const auto& ui : parent->GetComponents<CUIFx>()) ui->Unload();
}

void CEffectMgr::describe_ui(reflect::TypeBuilder<CEffectMgr>& type) {
  // The defaults fill the trailing parameters: ten values for twelve parameters leave fxId and
  // parent required. The -1 is the layer, which UILayer resolves.
  type.method("AddUIFX", &CEffectMgr::AddUIFX).defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, true);
  type.method("AddUIFXWithCallback", &CEffectMgr::AddUIFXWithCallback)
      .defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, nullptr);
  type.method("AddUIFX2", &CEffectMgr::AddUIFX2).defaults(0, 0, -1);
  // With no delay parameter, the single 0 after false is the duration.
  type.method("AddUIFX_EndPlayCb", &CEffectMgr::AddUIFX_EndPlayCb)
      .defaults(false, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, true, nullptr);
  type.method("AddUIFXWithCallback_EndPlayCb", &CEffectMgr::AddUIFXWithCallback_EndPlayCb)
      .defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, nullptr, nullptr);
}

}  // namespace VUSK::Engine
