/*
 * Tints groups of materials as a progress value moves and undoes the tint at the end. The manager
 * passes its calls on to its groups in list order. Start has to run before the first update,
 * because it saves the colours that OnDestroy writes back.
 */
#include "fx/scene_props/diffuse_light_mgr.h"

#include <algorithm>

#include "engine/scene/colors.h"
#include "reflect/builder.h"

void DiffuseLightGroup::Start() {
  // A null material still gets an entry, so sourceCol keeps the indexes of mats.
  for (const auto& material : mats)
    sourceCol.push_back(material ? material->GetColor("_Color") : engine::Color());
  m_Proccess = -1;
}

void DiffuseLightGroup::LightTrigger(float proccess) {
  if (proccess == m_Proccess) return;
  m_Proccess = proccess;
  // With the default range 0.66 to 0.8, a progress of 0.73 gives t = 0.5; below the range t stays
  // 0, above it 1.
  const float t =
      std::clamp((proccess - triggerPointStart) / (triggerPointEnd - triggerPointStart), 0.f, 1.f);
  const engine::Color colour = engine::color_lerp(c1, c2, t);
  for (const auto& material : mats)
    if (material) material->SetColor("_Color", colour);
}

void DiffuseLightGroup::OnDestroy() {
  for (size_t i = 0; i < mats.size() && i < sourceCol.size(); ++i)
    if (mats[i]) mats[i]->SetColor("_Color", sourceCol[i]);
}

void DiffuseLightMgr::Start() {
  for (auto& group : lights) group.Start();
}

void DiffuseLightMgr::UpdateDiffuseLight(float proccess) {
  for (auto& group : lights) group.LightTrigger(proccess);
}

void DiffuseLightMgr::OnDestroy() {
  for (auto& group : lights) group.OnDestroy();
}

VUSK_CLASS(DiffuseLightGroup, void) {
  type.field("mats", &Self::mats);
  type.field("sourceCol", &Self::sourceCol);
  type.field("c1", &Self::c1);
  type.field("c2", &Self::c2);
  type.field("triggerPointStart", &Self::triggerPointStart);
  type.field("triggerPointEnd", &Self::triggerPointEnd);
  type.field("m_Proccess", &Self::m_Proccess);
}

VUSK_CLASS(DiffuseLightMgr, engine::Component) {
  type.constructor<>();
  type.field("lights", &Self::lights);
  type.method("UpdateDiffuseLight", &Self::UpdateDiffuseLight);
}
