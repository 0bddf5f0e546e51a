/*
 * Connects a button's click event to the component's own OnClick event while the component is
 * enabled, and passes a font to its label.
 */
#include "launch/patch_wnd/launch_button.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void CLaunchButton::Init(const reflect::Ref<engine::Font>& font) {
  if (m_Text) m_Text->set_font(font);
}

void CLaunchButton::OnEnable() {
  // The same listener_ member is added here and removed in OnDisable, so the two calls pair up.
  if (m_Button) m_Button->onClick()->AddListener(listener_);
}

void CLaunchButton::OnDisable() {
  if (m_Button) m_Button->onClick()->RemoveListener(listener_);
}

void CLaunchButton::OnDestroy() {
  if (m_Text) m_Text->set_font({});
}

// Passing itself lets one handler serve several buttons and tell them apart.
void CLaunchButton::forward_click() { OnClick(reflect::Ref<CLaunchButton>(this)); }

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CLaunchButton, engine::Component) {
  type.field("m_Text", &Self::m_Text);
  type.field("m_Button", &Self::m_Button);
  type.method("Init", &Self::Init);
}
