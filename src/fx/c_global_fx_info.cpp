#include "fx/c_global_fx_info.h"

#include "reflect/builder.h"

void CGlobalFxInfo::InitDict() {
  m_FxInfoDict.clear();
  for (size_t i = 0; i < m_FxInfos.size(); ++i) m_FxInfoDict[m_FxInfos[i].Path] = i;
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
}
