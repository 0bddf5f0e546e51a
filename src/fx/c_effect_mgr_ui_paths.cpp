// The effect manager's UI placements by template path: each finds the path's entry in the effect
// table and places it as the placement by number does.
#include "fx/c_effect_mgr.h"

#include "host/config/global_switch_manager.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace VUSK::Engine {

// Looks the path up, then hands everything on to the placement by number. That one checks the
// parent, the global disable flag and the load switch, so they are not repeated here.
CEffectMgr::Handle CEffectMgr::AddUIFXByPath(const std::string& fxpath, const Object& parent,
                                             bool add_ui_notexist, uint32_t delay, uint32_t duration,
                                             float playspeed, int32_t layer, float scaleX, float scaleY,
                                             float scaleZ, bool bInactiveOnLoad, bool setPos) {
  // A placement by path passes two hooks, this one with the path and then AddUIFX's own with the
  // number.
  VUSK_HOTFIX(&CEffectMgr::AddUIFXByPath, fxpath, parent, add_ui_notexist, delay, duration, playspeed, layer,
              scaleX, scaleY, scaleZ, bInactiveOnLoad, setPos);
  const uint32_t id = GetEffectInfoId(fxpath);
  // Record ids count from 1, so 0 can stand for a path without an entry. This form returns an
  // empty handle without logging; the two CallBack forms log the path.
  if (id == 0) return {};
  return AddUIFX(id, parent, add_ui_notexist, delay, duration, playspeed, layer, scaleX, scaleY, scaleZ,
                 bInactiveOnLoad, setPos);
}

CEffectMgr::Handle CEffectMgr::AddUIFXByPathWithCallBack(const std::string& fxpath, const Object& parent,
                                                         bool add_ui_notexist, uint32_t delay,
                                                         uint32_t duration, float playspeed, int32_t layer,
                                                         float scaleX, float scaleY, float scaleZ,
                                                         bool bInactiveOnLoad, ObjectCb completeCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXByPathWithCallBack, fxpath, parent, add_ui_notexist, delay, duration,
              playspeed, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, completeCb);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) {
    // The empty handle alone does not tell the caller why nothing was placed, so the path is
    // logged.
    D::LogErrorFormat("can't find fx prefab:{0}", {reflect::Value(fxpath)});
    return {};
  }
  // AddUIFXWithCallback tells PlaceUI not to consult the switch, so it has to be tested here;
  // without this line the placement would go ahead with the switch off. Since the lookup comes
  // first, an unknown path is logged even then.
  if (!GlobalSwitchManager::TURN_ON_MODULE_FX_LOAD_SWITCHER) return {};
  // The callback is moved only at this last use, after the hook has had it. On the early returns
  // above it is dropped without being called.
  return AddUIFXWithCallback(id, parent, add_ui_notexist, delay, duration, playspeed, layer, scaleX, scaleY,
                             scaleZ, bInactiveOnLoad, std::move(completeCb));
}

CEffectMgr::Handle CEffectMgr::AddUIFXByPath2(const std::string& fxpath, const Object& parent, uint32_t delay,
                                              uint32_t duration, int32_t layer) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXByPath2, fxpath, parent, delay, duration, layer);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) return {};
  // Neither this form nor AddUIFX2 asks for the load switch; the disable flag and the parent are
  // still checked in PlaceUI.
  return AddUIFX2(id, parent, delay, duration, layer);
}

CEffectMgr::Handle CEffectMgr::AddUIFXByPath_EndPlayCb(const std::string& fxpath, const Object& parent,
                                                       bool add_ui_notexist, uint32_t duration,
                                                       float playspeed, int32_t layer, float scaleX,
                                                       float scaleY, float scaleZ, bool bInactiveOnLoad,
                                                       bool setPos, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXByPath_EndPlayCb, fxpath, parent, add_ui_notexist, duration, playspeed,
              layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, setPos, endPlayCb);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) return {};
  // The switch needs no test here, because AddUIFX_EndPlayCb has PlaceUI check it. There is no
  // delay to pass on, so the effect's start time is the moment of the call.
  return AddUIFX_EndPlayCb(id, parent, add_ui_notexist, duration, playspeed, layer, scaleX, scaleY, scaleZ,
                           bInactiveOnLoad, setPos, std::move(endPlayCb));
}

CEffectMgr::Handle CEffectMgr::AddUIFXByPathWithCallBack_EndPlayCb(
    const std::string& fxpath, const Object& parent, bool add_ui_notexist, uint32_t delay, uint32_t duration,
    float playspeed, int32_t layer, float scaleX, float scaleY, float scaleZ, bool bInactiveOnLoad,
    ObjectCb completeCb, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddUIFXByPathWithCallBack_EndPlayCb, fxpath, parent, add_ui_notexist, delay,
              duration, playspeed, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, completeCb, endPlayCb);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) {
    D::LogErrorFormat("can't find fx prefab:{0}", {reflect::Value(fxpath)});
    return {};
  }
  // Tested here for the same reason as in AddUIFXByPathWithCallBack: the placement by number skips
  // the switch.
  if (!GlobalSwitchManager::TURN_ON_MODULE_FX_LOAD_SWITCHER) return {};
  // Both callbacks are handed over: completeCb runs when the instance is loaded, just before play
  // begins, and endPlayCb goes to the component through Init.
  return AddUIFXWithCallback_EndPlayCb(id, parent, add_ui_notexist, delay, duration, playspeed, layer, scaleX,
                                       scaleY, scaleZ, bInactiveOnLoad, std::move(completeCb),
                                       std::move(endPlayCb));
}

// These defaults repeat those in describe_ui entry by entry. Change both together, or the same
// script call will act differently by path and by number.
void CEffectMgr::describe_ui_by_path(reflect::TypeBuilder<CEffectMgr>& type) {
  type.method("AddUIFXByPath", &CEffectMgr::AddUIFXByPath)
      .defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, true);
  type.method("AddUIFXByPathWithCallBack", &CEffectMgr::AddUIFXByPathWithCallBack)
      .defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, nullptr);
  type.method("AddUIFXByPath2", &CEffectMgr::AddUIFXByPath2).defaults(0, 0, -1);
  // This form has no delay, so the 0 is the duration and the 1.0 after it the speed.
  type.method("AddUIFXByPath_EndPlayCb", &CEffectMgr::AddUIFXByPath_EndPlayCb)
      .defaults(false, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, true, nullptr);
  type.method("AddUIFXByPathWithCallBack_EndPlayCb", &CEffectMgr::AddUIFXByPathWithCallBack_EndPlayCb)
      .defaults(false, 0, 0, 1.0f, -1, 1.0f, 1.0f, 1.0f, false, nullptr, nullptr);
}

}  // namespace VUSK::Engine
