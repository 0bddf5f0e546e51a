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
  using InstantiateItemByIndex_t = reflect::Delegate<void(int32_t, bool, reflect::Ref<engine::SceneObject>)>;
  using UpdateListItem_t = reflect::Delegate<void(reflect::Ref<engine::ItemViewsHolder>)>;
  using UpdateGridItem_t = reflect::Delegate<void(reflect::Ref<engine::ItemViewsHolder>)>;
  using OnBeginDragCallback_t = reflect::Delegate<void()>;
  using OnDragCallback_t = reflect::Delegate<void()>;
  using OnEndDragCallback_t = reflect::Delegate<void()>;
  using OnBeginPullDragCallback_t = reflect::Delegate<void()>;
  using OnPullDragCallback_t = reflect::Delegate<void(double)>;
  using OnEndPullDragCallback_t = reflect::Delegate<void(double)>;
  using OnRecycleCallback_t = reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t)>;
  using OnNewItemShowCallback_t = reflect::Delegate<void(int32_t)>;

  InstantiateItemByIndex_t InstantiateItemByIndex;  ///< item, first use of the object, the row
  UpdateListItem_t UpdateListItem;
  UpdateGridItem_t UpdateGridItem;
  OnBeginDragCallback_t OnBeginDragCallback;
  OnDragCallback_t OnDragCallback;
  OnEndDragCallback_t OnEndDragCallback;
  OnBeginPullDragCallback_t OnBeginPullDragCallback;
  OnPullDragCallback_t OnPullDragCallback;        ///< pull power
  OnEndPullDragCallback_t OnEndPullDragCallback;  ///< drag amount
  OnRecycleCallback_t OnRecycleCallback;          ///< the view, the item it showed
  OnNewItemShowCallback_t OnNewItemShowCallback;
};

}  // namespace VUSK::UI
