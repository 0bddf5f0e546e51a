// The script resource API's loads of text assets and fonts.
#include "engine/assets/text_asset.h"
#include "engine/text/font.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

void UIManagerResources::describe_text_kinds(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::TextAsset>(type, "TextAsset");
  resource_kinds::describe<engine::Font>(type, "Font");
}

}  // namespace VUSK::UI
