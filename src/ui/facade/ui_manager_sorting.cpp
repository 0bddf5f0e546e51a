// Sorting what a window draws outside its own canvas batch relative to the canvas around it.
#include "engine/canvas/canvas.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

void UIManager::AddCanvas(const reflect::Value& go, int32_t offset) {
  VUSK_HOTFIX_STATIC(&UIManager::AddCanvas, go, offset);
  const ObjectRef object = facade::scene_object(go);
  const auto parent = GetComponentFromParent<engine::Canvas>(go);
  if (!object || !parent) return;
  auto canvas = object->GetComponent<engine::Canvas>();
  if (!canvas) canvas = object->AddComponent<engine::Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingLayerID(parent->sortingLayerID());
  canvas->set_sortingOrder(parent->sortingOrder() + offset);
  canvas->set_additionalShaderChannels(parent->additionalShaderChannels());
}

}  // namespace VUSK::UI
