#include "ui/facade/ui_helper.h"

#include <algorithm>

#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void UIHelper::SetUICompoentEnable(const reflect::Value& component, bool isEnable) {
  if (component.kind() != reflect::Value::Kind::Object) return;
  if (auto target = component.as_object().as<engine::Component>(); target) target->set_enabled(isEnable);
}

bool UIHelper::IsLocalizeMirror(const std::vector<std::string>& languages) {
  if (languages.empty()) return false;
  const auto record = VUSK::Engine::PatchMgr::Inst().GetLocalData();
  if (!record) return false;
  return std::ranges::find(languages, record->get_Language()) != languages.end();
}

}  // namespace VUSK::UI

using VUSK::UI::UIHelper;

VUSK_CLASS(UIHelper, void) {
  type.method("SetUICompoentEnable", &Self::SetUICompoentEnable);
  type.method("IsLocalizeMirror", &Self::IsLocalizeMirror);
}
