// The script resource API's loads of shaders, sprites and textures.
#include "engine/assets/texture.h"
#include "engine/render/shader.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

void UIManagerResources::describe_picture_kinds(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::Shader>(type, "Shader");
  resource_kinds::describe<engine::Sprite>(type, "Sprite");
  resource_kinds::describe<engine::Texture2D>(type, "Texture");
}

}  // namespace VUSK::UI
