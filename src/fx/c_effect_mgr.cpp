/*
 * Starts the effect manager and answers lookups in its effect table. StartUpNew makes the root
 * object and then loads the table asset, whose records become entries numbered from 1 and
 * reachable by id or through a path that leads to an id. On a first start both maps stay empty
 * until the returned promise resolves, so lookups find nothing before then. The registration at
 * the end exposes the manager and its entries by name.
 */
#include "fx/c_effect_mgr.h"

#include "base/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "fx/parts/c_effect.h"
#include "host/coroutine/waitable.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"

namespace VUSK::Engine {

using RoviraDezeri::Engine::ResourceManager;

reflect::Ref<engine::SceneObject> CEffectMgr::get_WorldFxRoot() const {
  VUSK_HOTFIX(&CEffectMgr::get_WorldFxRoot);
  return m_Root;
}

bool CEffectMgr::CheckFxPathInit() const {
  VUSK_HOTFIX(&CEffectMgr::CheckFxPathInit);
  return !m_PathToEffectInfoId.empty();
}

bool CEffectMgr::get_DisableAllFX() const {
  VUSK_HOTFIX(&CEffectMgr::get_DisableAllFX);
  return DisableAllFX;
}

void CEffectMgr::set_DisableAllFX(bool disable) {
  VUSK_HOTFIX(&CEffectMgr::set_DisableAllFX, disable);
  DisableAllFX = disable;
}

std::shared_ptr<Promise<>> CEffectMgr::StartUpNew() {
  // The root is made before the load begins, because LoadFX hangs each arriving instance under
  // m_Root.
  m_Root = engine::World::get().create_object("Effect");
  engine::DontDestroyOnLoad(m_Root.get());
  return LoadEffectInfoNew();
}

std::shared_ptr<Promise<>> CEffectMgr::LoadEffectInfoNew() {
  auto promise = Promise<>::Create();
  // From here until the new table is in, lookups by id give none, and the placements that depend
  // on them return an empty handle. After a failed load it stays that way.
  m_EffectInfo.clear();
  D::Log(reflect::Value("Begin load Global fx info data!"));
  // The success callback holds this reference, so the manager outlives the load.
  const reflect::Ref<CEffectMgr> self(this);
  // Shared by a failed load and by an asset of the wrong class, so a caller sees one kind of
  // outcome for both: a rejected promise.
  auto failed = [promise](PromiseFailure failure) {
    D::Log(reflect::Value("End load Global fx info data failed!"));
    promise->Reject(failure);
  };
  ResourceManager::Instance()
      .GetAsset<CGlobalFxInfo>(GLOBAL_FX_DATA_PATH, CEffectMgr_OWNER)
      ->Then(
          [self, promise, failed](const reflect::Ref<CGlobalFxInfo>& table) {
            ResourceManager& resources = ResourceManager::Instance();
            // An asset of another class at the path arrives as none: that is no table either.
            if (!table) {
              // The request was made under this owner and is given back on this path too, before
              // the promise is rejected.
              resources.DestroyOrCancelAsset(GLOBAL_FX_DATA_PATH, CEffectMgr_OWNER);
              failed(std::make_exception_ptr(
                  base::Failure(base::FailureKind::NotFound, GLOBAL_FX_DATA_PATH + " is no CGlobalFxInfo")));
              return;
            }
            D::Log(reflect::Value("End load Global fx info data success!"));
            for (size_t i = 0; i < table->m_FxInfos.size(); ++i) {
              const CSerializeFXInfo& record = table->m_FxInfos[i];
              auto info = reflect::make<CFXInfo>();
              info->Path = record.Path;
              info->FxType = record.Type;
              info->KeyFrame = record.KeyFrame;
              info->SufferKeyFrame = record.SufferKeyFrame;
              // A record with speed 24 keeps 24; one with 0 or 0.05 gets 30.
              info->Speed = record.Speed > 0.1f ? record.Speed : 30.0f;
              // Ids follow the record order and start at 1: record 0 becomes id 1. That leaves 0
              // free as the answer for an unknown path.
              const auto id = static_cast<uint32_t>(i + 1);
              self->m_EffectInfo[id] = info;
              // When a path occurs twice, both entries stay reachable by id and the path leads to
              // the later one.
              self->m_PathToEffectInfoId[record.Path] = id;
            }
            // The entries hold their own copies of the record values by now, so the asset can be
            // given back. The promise resolves last, when both maps are filled.
            resources.DestroyOrCancelAsset(GLOBAL_FX_DATA_PATH, CEffectMgr_OWNER);
            promise->Resolve();
          },
          failed);
  return promise;
}

uint32_t CEffectMgr::GetEffectInfoId(const std::string& fxpath) const {
  VUSK_HOTFIX(&CEffectMgr::GetEffectInfoId, fxpath);
  const auto found = m_PathToEffectInfoId.find(base::ascii_lower(fxpath));
  return found == m_PathToEffectInfoId.end() ? 0 : found->second;
}

reflect::Ref<CFXInfo> CEffectMgr::GetEffectInfo(uint32_t fxId) const {
  VUSK_HOTFIX(&CEffectMgr::GetEffectInfo, fxId);
  const auto found = m_EffectInfo.find(fxId);
  return found == m_EffectInfo.end() ? reflect::Ref<CFXInfo>() : found->second;
}

reflect::Ref<CFXInfo> CEffectMgr::GetEffectInfoByPath(const std::string& fxPath) const {
  VUSK_HOTFIX(&CEffectMgr::GetEffectInfoByPath, fxPath);
  // An unknown path becomes id 0, which no entry has, so the result is none without a separate
  // test.
  return GetEffectInfo(GetEffectInfoId(fxPath));
}

void CEffectMgr::SetEffectImportant(const std::string& fxpath, bool bimportant) {
  VUSK_HOTFIX(&CEffectMgr::SetEffectImportant, fxpath, bimportant);
  const auto id = m_PathToEffectInfoId.find(fxpath);
  if (id == m_PathToEffectInfoId.end()) return;
  // The flag is set on the shared entry. AddObjectFX reads it when the instance arrives, so a
  // change also reaches effects that are still loading.
  if (const auto info = GetEffectInfo(id->second)) info->IsImportant = bimportant;
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CFXInfo, reflect::Object) {
  type.field("Path", &Self::Path);
  type.field("FxType", &Self::FxType);
  type.field("KeyFrame", &Self::KeyFrame);
  type.field("SufferKeyFrame", &Self::SufferKeyFrame);
  type.field("Speed", &Self::Speed);
  type.field("IsImportant", &Self::IsImportant);
}

VUSK_CLASS(VUSK::Engine::CEffectMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return Self::m_Inst; });
  type.property("WorldFxRoot", &Self::get_WorldFxRoot);
  type.method("GetEffectInfoId", &Self::GetEffectInfoId);
  type.method("GetEffectInfo", &Self::GetEffectInfo);
  type.method("GetEffectInfoByPath", &Self::GetEffectInfoByPath);
  type.method("SetEffectImportant", &Self::SetEffectImportant);
  type.method("CheckFxPathInit", &Self::CheckFxPathInit);
  type.property("DisableAllFX", &Self::get_DisableAllFX, &Self::set_DisableAllFX);
  Self::describe_placements(type);
  Self::describe_ui(type);
  Self::describe_ui_by_path(type);
  type.method("ClearUIFX", &Self::ClearUIFX);
  type.method("ChangeIFxChildActive", &Self::ChangeIFxChildActive);
  type.method("SetLayer", &Self::SetLayer).hidden();
}
