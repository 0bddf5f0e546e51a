#pragma once
// What the cells of a carousel share: the selected item, and the callbacks through which a cell
// tells its view that it was clicked, that its content was updated, or that one of its
// animations began or ended. Every index is the item's, counted from 0.
#include <cstdint>

#include "engine/scene/scene_object.h"
#include "reflect/delegate.h"

class CellContext : public reflect::Object {
 public:
  using ItemCallback = reflect::Delegate<void(int32_t)>;

  int32_t SelectedIndex = 0;
  ItemCallback OnCellClicked;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t)> OnCellUpdateContent;
  ItemCallback OnUnLockPlayBegin;
  ItemCallback OnUnLockPlayFinish;
  ItemCallback OnMysteryPlayBegin;
  ItemCallback OnMysteryPlayFinish;
  ItemCallback OnPlayMysteryBG;
};
