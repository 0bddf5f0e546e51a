#include "host/helpers/ui_main_camera.h"

#include "engine/scene/scene_object.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void UIMainCamera::Awake() {
  Utilities::CheckMultipleInst(m_Inst);
  m_Inst = reflect::Ref<UIMainCamera>(this);
  m_MainCamera = gameObject()->GetComponent<engine::Camera>();
}

reflect::Ref<engine::Camera> UIMainCamera::Main() {
  if (m_Inst && m_Inst->gameObject()) return m_Inst->m_MainCamera;
  return {};
}

void UIMainCamera::on_destroyed() {
  m_MainCamera = {};
  // A holder kept by the static past the world would be released after the engine's own statics.
  if (m_Inst.get() == this) m_Inst = nullptr;
  Component::on_destroyed();
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::UIMainCamera, engine::Component) {
  type.field("m_MainCamera", &Self::m_MainCamera);
  type.static_property("Inst", &Self::Inst);
  type.static_property("Main", &Self::Main);
}
