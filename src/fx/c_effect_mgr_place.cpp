// The effect manager's placements on render objects, at world positions and on scene objects, and
// the helpers they share with the UI placements.
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/c_effect_mgr.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/c_object_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "host/config/layer_define.h"
#include "host/coroutine/waitable.h"
#include "host/logging/d.h"
#include "host/pools/scratch.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/effect_pool_manager.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"

namespace VUSK::Engine {

using RoviraDezeri::Engine::ResourceManager;

int32_t CEffectMgr::EffectLayer(int32_t layer) { return layer == -1 ? LayerDefine::Get().Effect_3D : layer; }

void CEffectMgr::SetLayer(const Object& obj, int32_t layerindex) {
  VUSK_HOTFIX_STATIC(&CEffectMgr::SetLayer, obj, layerindex);
  if (!obj.alive()) return;
  auto& transforms = ComponentListCache::Instance().Get<engine::Transform>();
  // Inactive children are included, so a child that is switched on later by a child command
  // already has the right layer.
  transforms = obj->GetComponentsInChildren<engine::Transform>(true);
  for (const auto& transform : transforms)
    if (transform->object()) transform->object()->set_layer(layerindex);
}

// Shared by the placements, with T naming the component that the template must carry. An arriving
// instance goes one of three ways: back to the pool a tick later if the handle was destroyed
// meanwhile, back at once if it has no T, or under the root and on to onLoaded. A failed load is
// only logged: onLoaded does not run and the handle stays without an instance.
template <class T>
void CEffectMgr::LoadFX(const Handle& fx, const std::string& path, const std::string& ownerId,
                        std::function<void(const reflect::Ref<T>&)> onLoaded) {
  // Held by the callback below, which needs m_Root when the instance arrives.
  const reflect::Ref<CEffectMgr> self(this);
  EffectPoolManager::Instance()
      .New_SpawnEffect(path, ownerId)
      ->OnPromiseEvent(
          [self, fx, path, ownerId, onLoaded = std::move(onLoaded)](const Object& instance) {
            auto& pool = EffectPoolManager::Instance();
            // The handle was destroyed while its own request was under way. Given back once the
            // requests settling with it have settled: giving a reference back for an owner cancels
            // that owner's loads of the same template still in flight.
            if (fx->IsDestroyed()) {
              // The delegate carries its own copies of the instance reference and the owner, so
              // giving back does not depend on the destroyed handle.
              CTickMgr::RegisterUpdate(reflect::Delegate<void(uint32_t)>::from([instance, ownerId](uint32_t) {
                                         EffectPoolManager::Instance().New_DespawnEffect(instance, ownerId);
                                       }),
                                       ETickType::Once);
              return;
            }
            // An instance that is no longer alive yields no component and so takes the same way
            // out as a template of the wrong type.
            const auto component = instance.alive() ? instance->GetComponent<T>() : reflect::Ref<T>();
            if (!component) {
              D::LogErrorFormat(
                  "特效：{0} 上的特效类型与预期的不匹配, type: {1}",
                  {reflect::Value(path), reflect::Value(std::string(reflect::type_of<T>().name()))});
              // Given back here, once: the handle holds nothing more to release.
              pool.New_DespawnEffect(instance, ownerId);
              fx->m_Path.clear();
              return;
            }
            const auto& root = self->m_Root;
            // Without a live root the parent passed is null, and the instance hangs under nothing
            // instead of a dead object.
            instance->transform().SetParent(root.alive() ? &root->transform() : nullptr, true);
            // The handle learns of its instance before onLoaded runs, because onLoaded may destroy
            // the handle right away, as it does when the target has died.
            fx->Arrived(instance, component);
            onLoaded(component);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

// ---- on render objects ----

CEffectMgr::Handle CEffectMgr::AddObjectFX(uint32_t fxId, const reflect::Ref<CRenderObject>& ro,
                                           uint32_t delay, float scale, float playspeed, int32_t layer,
                                           ObjectCb completeCb, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddObjectFX, fxId, ro, delay, scale, playspeed, layer, completeCb, endPlayCb);
  // All refusals come before a handle is made or the pool is asked, so an empty result leaves
  // nothing to undo.
  if (DisableAllFX || !ro.alive() || !ro->object()) return {};
  const auto info = GetEffectInfo(fxId);
  if (!info) return {};
  // The layer is settled at the call, and the callback below captures the final value.
  layer = EffectLayer(layer);
  auto fx = reflect::make<CFX>();
  fx->m_FxId = fxId;
  fx->m_ROList = {ro};
  fx->m_visible = ro->m_visible;
  fx->m_Path = info->Path;
  fx->m_OwnerId = CEffectMgr_OWNER;
  // The render object gets the handle before the instance is requested, so it also knows of
  // effects that are still loading.
  ro->RefFX(fx);
  // The start is a fixed point in time taken at the call, so loading uses up the delay. With a
  // clock of 10000 and a delay of 500 the start is 10500: an instance arriving at 10300 has 200
  // left to wait, and one arriving at 10800 is already past its start.
  const uint64_t start = CTickMgr::get_Now() + delay;
  LoadFX<CObjectFX>(fx, info->Path, fx->m_OwnerId,
                    [fx, ro, info, start, scale, playspeed, layer, completeCb,
                     endPlayCb](const reflect::Ref<CObjectFX>& component) {
                      // The target died before the instance arrived.
                      if (!ro.alive() || !ro->object()) {
                        fx->Destroy();
                        // Init and completeCb are both skipped here: a caller waiting for
                        // completeCb gets no call when the target has died.
                        return;
                      }
                      // Taken before Init, which may end the effect; the steps after it use this
                      // reference instead of asking the component again.
                      const Object instance(component->object());
                      // Importance is set before Init, so it is already in place when the play
                      // begins.
                      component->SetFxImportant(info->IsImportant);
                      component->Init(fx, ro, start, scale, playspeed, endPlayCb);
                      // Going on would change the layer and children of an instance this effect
                      // has given up, and would report it as complete.
                      if (fx->IsDestroyed()) return;  // the play found the model culled
                      // The order matters to the caller: the layer first, then the child switches
                      // asked for during loading, and completeCb last, so that it sees the
                      // instance in its finished state.
                      SetLayer(instance, layer);
                      fx->ApplyChildActiveCmd();
                      if (completeCb) completeCb(instance);
                    });
  return fx;
}

CEffectMgr::Handle CEffectMgr::AddObjectFXByPath(const std::string& fxpath,
                                                 const reflect::Ref<CRenderObject>& ro, uint32_t delay,
                                                 float scale, float playspeed, int32_t layer,
                                                 ObjectCb completeCb, EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddObjectFXByPath, fxpath, ro, delay, scale, playspeed, layer, completeCb,
              endPlayCb);
  // The forms that take a path only turn it into an id and pass the rest on; the other checks are
  // left to the id form. An unknown path gives an empty handle.
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) return {};
  return AddObjectFX(id, ro, delay, scale, playspeed, layer, std::move(completeCb), std::move(endPlayCb));
}

CEffectMgr::Handle CEffectMgr::AddObjectFXByPathIfNotExist(const std::string& fxpath,
                                                           const reflect::Ref<CRenderObject>& ro,
                                                           uint32_t delay, float scale, float playspeed,
                                                           int32_t layer) {
  VUSK_HOTFIX(&CEffectMgr::AddObjectFXByPathIfNotExist, fxpath, ro, delay, scale, playspeed, layer);
  if (!ro.alive()) return {};
  const uint32_t id = GetEffectInfoId(fxpath);
  // The test goes by id, not by the path text. An empty handle can therefore mean an unknown path,
  // an effect already present or a refusal by AddObjectFX below.
  if (id == 0 || ro->IsFXExists(id)) return {};
  return AddObjectFX(id, ro, delay, scale, playspeed, layer);
}

void CEffectMgr::RemoveObjectFXByPath(const std::string& fxpath, const reflect::Ref<CRenderObject>& ro) {
  VUSK_HOTFIX(&CEffectMgr::RemoveObjectFXByPath, fxpath, ro);
  if (!ro.alive()) return;
  // Id 0, for an unknown path, is not passed on to the render object.
  if (const uint32_t id = GetEffectInfoId(fxpath)) ro->RemoveFXById(id);
}

// ---- at world positions ----

CEffectMgr::Handle CEffectMgr::AddWorldAbsPosistionFX(uint32_t fxId, float x, float y, float z, float rx,
                                                      float ry, float rz, float scale, uint32_t delay,
                                                      float playspeed, int32_t layer, float flyHeight,
                                                      float flyDist, float flyDuration, ObjectCb callback,
                                                      EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddWorldAbsPosistionFX, fxId, x, y, z, rx, ry, rz, scale, delay, playspeed, layer,
              flyHeight, flyDist, flyDuration, callback, endPlayCb);
  // There is no target that could die here, so only the switch and the table entry can refuse the
  // placement.
  if (DisableAllFX) return {};
  const auto info = GetEffectInfo(fxId);
  if (!info) return {};
  layer = EffectLayer(layer);
  auto fx = reflect::make<CFX>();
  fx->m_FxId = fxId;
  fx->m_Path = info->Path;
  fx->m_OwnerId = CEffectMgr_OWNER;
  // As for render objects, the delay counts from the call and not from the arrival of the
  // instance.
  const uint64_t start = CTickMgr::get_Now() + delay;
  LoadFX<CWorldPositionFX>(fx, info->Path, fx->m_OwnerId,
                           [=](const reflect::Ref<CWorldPositionFX>& component) {
                             const Object instance(component->object());
                             // The speed is on the component before Init starts the play, so parts
                             // that read it there find the requested value.
                             component->m_PlaySpeed = playspeed;
                             component->Init(fx, engine::Vector3(x, y, z), start, playspeed, flyHeight,
                                             flyDist, flyDuration, endPlayCb);
                             // Init may already have ended the effect; the instance is then no
                             // longer this placement's to turn, scale or report.
                             if (fx->IsDestroyed()) return;
                             if (instance.alive()) {
                               // The position went in through Init, while rotation and scale are
                               // set on the instance itself. A scale of 2 becomes (2, 2, 2) on the
                               // transform and is not written to m_Scale.
                               instance->transform().set_local_euler({rx, ry, rz});
                               instance->transform().set_local_scale({scale, scale, scale});
                             }
                             // The same closing order as on render objects: layer, kept child
                             // commands, then the callback.
                             SetLayer(instance, layer);
                             fx->ApplyChildActiveCmd();
                             if (callback) callback(instance);
                           });
  return fx;
}

CEffectMgr::Handle CEffectMgr::AddWorldAbsPosistionFXByPath(const std::string& fxpath, float x, float y,
                                                            float z, float rx, float ry, float rz,
                                                            float scale, uint32_t delay, float playspeed,
                                                            int32_t layer, float flyHeight, float flyDist,
                                                            float flyDuration, ObjectCb callback,
                                                            EndCb endPlayCb) {
  VUSK_HOTFIX(&CEffectMgr::AddWorldAbsPosistionFXByPath, fxpath, x, y, z, rx, ry, rz, scale, delay, playspeed,
              layer, flyHeight, flyDist, flyDuration, callback, endPlayCb);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) return {};
  return AddWorldAbsPosistionFX(id, x, y, z, rx, ry, rz, scale, delay, playspeed, layer, flyHeight, flyDist,
                                flyDuration, std::move(callback), std::move(endPlayCb));
}

// ---- on scene objects ----

CEffectMgr::Handle CEffectMgr::AddGameObjectFX(uint32_t fxId, const Object& targetGo,
                                               const std::string& ownerId, float x, float y, float z,
                                               float dir, float scale, uint32_t delay, float playspeed) {
  VUSK_HOTFIX(&CEffectMgr::AddGameObjectFX, fxId, targetGo, ownerId, x, y, z, dir, scale, delay, playspeed);
  // The target is not checked at the call, only when the instance arrives. A dead target therefore
  // still returns a handle, which is destroyed later.
  if (DisableAllFX) return {};
  const auto info = GetEffectInfo(fxId);
  if (!info) return {};
  auto fx = reflect::make<CFX>();
  fx->m_FxId = fxId;
  fx->m_Path = info->Path;
  // The caller's owner is stored in place of the manager's own, so the instance is accounted to
  // whoever asked for it.
  fx->m_OwnerId = ownerId;
  const uint64_t start = CTickMgr::get_Now() + delay;
  LoadFX<CObjectFX>(fx, info->Path, fx->Owner(), [=](const reflect::Ref<CObjectFX>& component) {
    const Object instance(component->object());
    component->m_PlaySpeed = playspeed;
    if (!targetGo.alive()) {
      // The target died before the instance arrived.
      fx->Destroy();
      return;
    }
    // Effects placed this way count as important whatever their table entry says; IsImportant is
    // not read here.
    component->SetFxImportant(true);
    // The render object is looked up on the target at arrival, so one added during loading is
    // found. The end callback is empty because this placement takes none.
    component->Init(fx, targetGo->GetComponent<CRenderObject>(), start, scale, playspeed, {});
    // Init may have ended the effect already; its instance is back in the pool then.
    if (fx->IsDestroyed()) return;
    engine::Transform& transform = instance->transform();
    // LoadFX left the instance under the root, so it moves to the target here. Parent first, then
    // local values: they are relative to the parent, and (0, 2, 0) is meant as 2 along the
    // target's own y axis, not the root's.
    transform.SetParent(&targetGo->transform(), true);
    transform.set_local_scale({scale, scale, scale});
    transform.set_local_position({x, y, z});
    // The placement ends with the kept child commands. It makes no SetLayer call and has no
    // completion callback, unlike the two above.
    fx->ApplyChildActiveCmd();
  });
  return fx;
}

CEffectMgr::Handle CEffectMgr::AddGameObjectFXByPath(const std::string& fxpath, const Object& targetGo,
                                                     const std::string& ownerId, float x, float y, float z,
                                                     float dir, float scale, uint32_t delay,
                                                     float playspeed) {
  VUSK_HOTFIX(&CEffectMgr::AddGameObjectFXByPath, fxpath, targetGo, ownerId, x, y, z, dir, scale, delay,
              playspeed);
  const uint32_t id = GetEffectInfoId(fxpath);
  if (id == 0) return {};
  return AddGameObjectFX(id, targetGo, ownerId, x, y, z, dir, scale, delay, playspeed);
}

// ---- child commands ----

void CEffectMgr::ChangeIFxChildActive(const reflect::Ref<reflect::Object>& ifx, const std::string& childName,
                                      bool bActive, bool bKeepCmd) {
  VUSK_HOTFIX(&CEffectMgr::ChangeIFxChildActive, ifx, childName, bActive, bKeepCmd);
  // A dead reference and an object that is no IFX both end up as null and are ignored, so scripts
  // may pass any handle they still hold.
  IFX* handle = ifx.alive() ? dynamic_cast<IFX*>(ifx.get()) : nullptr;
  if (!handle) return;
  const Object go = handle->get_gameObject();
  // No instance yet: the command is kept for ApplyChildActiveCmd, which the placements call once
  // the instance is set up. Without bKeepCmd it is dropped.
  if (!go) {
    if (bKeepCmd) handle->SetChildActiveCmd(childName, bActive);
    return;
  }
  // A name that matches no child changes nothing, and the command is not kept for later, even with
  // bKeepCmd.
  if (engine::Transform* child = go->transform().Find(childName); child && child->object())
    child->object()->SetActive(bActive);
}

// C++ default arguments are not part of a method pointer, so they are repeated here for callers
// that go through reflection. Each list fills the last parameters in order and has to match the
// header: for AddObjectFX its six values stand for delay, scale, playspeed, layer, completeCb and
// endPlayCb.
void CEffectMgr::describe_placements(reflect::TypeBuilder<CEffectMgr>& type) {
  type.method("AddObjectFX", &CEffectMgr::AddObjectFX).defaults(0, 1.0f, 1.0f, -1, nullptr, nullptr);
  type.method("AddObjectFXByPath", &CEffectMgr::AddObjectFXByPath)
      .defaults(0, 1.0f, 1.0f, -1, nullptr, nullptr);
  type.method("AddObjectFXByPathIfNotExist", &CEffectMgr::AddObjectFXByPathIfNotExist)
      .defaults(0, 1.0f, 1.0f, -1);
  type.method("RemoveObjectFXByPath", &CEffectMgr::RemoveObjectFXByPath);
  // Eight values cover delay to endPlayCb. The scale comes before them and has no default, so a
  // caller must pass it along with position and rotation.
  type.method("AddWorldAbsPosistionFX", &CEffectMgr::AddWorldAbsPosistionFX)
      .defaults(0, 1.0f, -1, 0.0f, 0.0f, 0.0f, nullptr, nullptr);
  type.method("AddWorldAbsPosistionFXByPath", &CEffectMgr::AddWorldAbsPosistionFXByPath)
      .defaults(0, 1.0f, -1, 0.0f, 0.0f, 0.0f, nullptr, nullptr);
  // Only delay and playspeed can be left out; dir has to be passed although it has no effect.
  type.method("AddGameObjectFX", &CEffectMgr::AddGameObjectFX).defaults(0, 1.0f);
  type.method("AddGameObjectFXByPath", &CEffectMgr::AddGameObjectFXByPath).defaults(0, 1.0f);
}

}  // namespace VUSK::Engine
