#include "scene/main_camera.h"

#include "reflect/builder.h"

reflect::Ref<engine::SceneObject> CMainCamera::get_CamGo() {
  return m_Inst.alive() ? m_Inst->gameObject() : reflect::Ref<engine::SceneObject>();
}

reflect::Ref<engine::Camera> CMainCamera::get_Main() {
  return m_Inst.alive() ? m_Inst->gameObject()->GetComponent<engine::Camera>()
                        : reflect::Ref<engine::Camera>();
}

void CMainCamera::Awake() { m_Inst = reflect::Ref<CMainCamera>(this); }

void CMainCamera::OnDestroy() {
  if (m_Inst.get() == this) m_Inst = nullptr;
}

VUSK_CLASS(ColorCorrection, engine::Component) {
  type.constructor<>();
  type.field("saturation", &Self::saturation);
}

VUSK_CLASS(Bloom, engine::Component) { type.constructor<>(); }

VUSK_CLASS(CMainCamera, engine::Component) {
  type.constructor<>();
  type.static_property("CamGo", &Self::get_CamGo);
  type.static_property("Main", &Self::get_Main);
  type.static_field("m_Inst", &Self::m_Inst);
}
