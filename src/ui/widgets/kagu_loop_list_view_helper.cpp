/*
 * Registers the helper's delegate slots by name and a default constructor, with no logic of its
 * own.
 */
#include "ui/widgets/kagu_loop_list_view_helper.h"

#include "reflect/builder.h"

VUSK_CLASS(VUSK::UI::KAGULoopListViewHelper, reflect::Object) {
  type.constructor<>();
  // The only slot that KAGULoopListView itself calls. Its arguments go by position, so their order
  // must match the scripts' functions.
  type.field("InstantiateItemByIndex", &Self::InstantiateItemByIndex);
  type.field("UpdateListItem", &Self::UpdateListItem);
  type.field("UpdateGridItem", &Self::UpdateGridItem);
  type.field("OnBeginDragCallback", &Self::OnBeginDragCallback);
  type.field("OnDragCallback", &Self::OnDragCallback);
  type.field("OnEndDragCallback", &Self::OnEndDragCallback);
  type.field("OnBeginPullDragCallback", &Self::OnBeginPullDragCallback);
  type.field("OnPullDragCallback", &Self::OnPullDragCallback);
  type.field("OnEndPullDragCallback", &Self::OnEndPullDragCallback);
  type.field("OnRecycleCallback", &Self::OnRecycleCallback);
  type.field("OnNewItemShowCallback", &Self::OnNewItemShowCallback);
}
