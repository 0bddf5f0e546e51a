/*
 * Keeps the path index of the effect table in step with its stored records and registers the table
 * for reflection. Loading rebuilds the index from the records, and authoring extends both
 * together. The index holds positions, so records must not be reordered or removed without running
 * InitDict again.
 */
#include "fx/c_global_fx_info.h"

#include "fx/placed/c_object_fx.h"
#include "reflect/builder.h"

void CGlobalFxInfo::InitDict() {
  m_FxInfoDict.clear();
  for (size_t i = 0; i < m_FxInfos.size(); ++i) m_FxInfoDict[m_FxInfos[i].Path] = i;
}

VUSK::Engine::EnumFXType CGlobalFxInfo::ToFxType(const reflect::Ref<VUSK::Engine::CBaseFX>& fx) {
  return dynamic_cast<const VUSK::Engine::CObjectFX*>(fx.get()) ? VUSK::Engine::EnumFXType::Object
                                                                : VUSK::Engine::EnumFXType::WorldPosition;
}

void CGlobalFxInfo::AddOrUpdateInfo(const std::string& path, const reflect::Ref<VUSK::Engine::CBaseFX>& fx) {
  if (!fx) return;
  auto found = m_FxInfoDict.find(path);
  if (found == m_FxInfoDict.end()) {
    // The record is appended first, then indexed at size minus one: a third record gets position 2
    // and so id 3.
    m_FxInfos.emplace_back();
    found = m_FxInfoDict.emplace(path, m_FxInfos.size() - 1).first;
  }
  // Taken only after the append, which may move the records in memory.
  VUSK::Engine::CSerializeFXInfo& record = m_FxInfos[found->second];
  record.Type = ToFxType(fx);
  record.Path = path;
  record.KeyFrame = fx->m_KeyFrame;
  record.SufferKeyFrame = fx->m_SufferKeyFrame;
}

VUSK_ENUM(VUSK::Engine::EnumFXType) {
  using E = VUSK::Engine::EnumFXType;
  type.value("Object", E::Object);
  type.value("Bullet", E::Bullet);
  type.value("WorldPosition", E::WorldPosition);
  type.value("Link", E::Link);
  type.value("UI", E::UI);
  type.value("Scene", E::Scene);
}

VUSK_CLASS(VUSK::Engine::CSerializeFXInfo, void) {
  type.constructor<>();
  type.field("Path", &Self::Path);
  type.field("Type", &Self::Type);
  type.field("Speed", &Self::Speed);
  type.field("KeyFrame", &Self::KeyFrame);
  type.field("SufferKeyFrame", &Self::SufferKeyFrame);
}

VUSK_CLASS(CGlobalFxInfo, engine::DataAsset) {
  type.constructor<>();
  type.field("m_FxInfos", &Self::m_FxInfos);
  type.method("AddOrUpdateInfo", &Self::AddOrUpdateInfo);
}
