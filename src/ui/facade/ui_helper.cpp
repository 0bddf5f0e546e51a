#include "ui/facade/ui_helper.h"

#include "reflect/builder.h"

namespace VUSK::UI {

void UIHelper::SetUICompoentEnable(const reflect::Value& component, bool isEnable) {
  if (component.kind() != reflect::Value::Kind::Object) return;
  if (auto target = component.as_object().as<engine::Component>(); target) target->set_enabled(isEnable);
}

}  // namespace VUSK::UI

using VUSK::UI::UIHelper;

VUSK_CLASS(UIHelper, void) { type.method("SetUICompoentEnable", &Self::SetUICompoentEnable); }
