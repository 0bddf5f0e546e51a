#pragma once
// The script callbacks of the recycling lists: the scripts fill the slots, the lists call a slot
// only when it is set.
#include <cstdint>

#include "engine/canvas/recycling_adapter.h"
#include "engine/scene/scene_object.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

class KAGULoopListViewHelper : public reflect::Object {
 public:
  reflect::Delegate<void(int32_t, bool, reflect::Ref<engine::SceneObject>)> InstantiateItemByIndex;
  reflect::Delegate<void(reflect::Ref<engine::ItemViewsHolder>)> UpdateListItem;
  reflect::Delegate<void(reflect::Ref<engine::ItemViewsHolder>)> UpdateGridItem;
  reflect::Delegate<void()> OnBeginDragCallback;
  reflect::Delegate<void()> OnDragCallback;
  reflect::Delegate<void()> OnEndDragCallback;
  reflect::Delegate<void()> OnBeginPullDragCallback;
  reflect::Delegate<void(double)> OnPullDragCallback;
  reflect::Delegate<void(double)> OnEndPullDragCallback;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t)> OnRecycleCallback;
  reflect::Delegate<void(int32_t)> OnNewItemShowCallback;
};

}  // namespace VUSK::UI
