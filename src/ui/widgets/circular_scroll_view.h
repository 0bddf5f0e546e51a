#pragma once
// A scroll view whose items stand on an arc: the active children of its object, in order, one
// `angleStep` degrees apart on a circle of `radius` units whose top is the object's centre. The item
// at `scrollPosition` stands at the top; a horizontal drag turns the arc.
#include <cstdint>

#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

class KAGUCircularScrollView final : public engine::Component, public engine::IDragHandler {
 public:
  float radius = 400;       ///< units of the object's space
  float angleStep = 20;     ///< degrees between neighbours
  bool rotateItems = true;  ///< each item turned to stand along the arc
  /// Raised with the item index (from 0) nearest the top when a drag changes it.
  reflect::Delegate<void(int32_t)> onCenterChanged;

  float scrollPosition() const { return position_; }
  /// Clamped to the items there are; lays them out at once.
  void ScrollTo(float position);
  /// The item nearest the top, -1 without items.
  int32_t CenterIndex() const;
  /// Lays the items out again, after children were added or removed.
  void Refresh();

  void LateUpdate() override { Refresh(); }
  /// One arc step for every `angleStep` degrees of arc the pointer travels along the top.
  void OnDrag(engine::PointerEventData& data) override;

 private:
  int32_t ItemCount() const;

  float position_ = 0;
};

}  // namespace VUSK::UI
