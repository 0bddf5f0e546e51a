// The typed getters of the sprite renderer, the list-view package's pull-to-refresh and circular
// scroll view, the mutable-size list and the carousel cell; each kind is a template of its own to compile.
#include "engine/render/sprite_renderer.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_scene_objects.h"
#include "ui/widgets/circular_scroll_view.h"
#include "ui/widgets/pull_to_refresh.h"
#include "windows/cell_item.h"
#include "windows/mutable_better_list_view.h"

namespace VUSK::UI {

void UIManagerSceneObjects::describe_getters(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_GetKAGUSpriteRenderer", &UIManagerLookup::GetTyped<engine::SpriteRenderer>);
  type.method("Vello_GetKAGUPullToRefreshBehaviour", &UIManagerLookup::GetTyped<KAGUPullToRefreshBehaviour>);
  type.method("Vello_GetKAGUCircularScrollView", &UIManagerLookup::GetTyped<KAGUCircularScrollView>);
  type.method("Vello_GetKAGUMutableBetterListView", &UIManagerLookup::GetTyped<MutableBetterListView>);
  type.method("Vello_GetCellItem", &UIManagerLookup::GetTyped<CellItem>);
}

}  // namespace VUSK::UI
