#pragma once
// The visible part of a carousel: cells made from a template for the items near the scroller's
// position, each told its item and its place in the view as a number from 0 to 1.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class CarouselView;

/// One cell. The view hands it the shared context once, then an item and a place whenever they
/// change; a cell whose item is -1 is parked, inactive.
class CarouselCell : public Component {
 public:
  int32_t Index = -1;
  reflect::Ref<reflect::Object> Context;

  /// Once, after the cell was made and given the context.
  virtual void Initialize() {}
  /// The item to show is `Index`; the typed view passes the item itself.
  virtual void UpdateContent() {}
  /// `position` 0 is the view's leading edge (left, or top), 1 its trailing edge, 0.5 its middle;
  /// cells just outside read a little below 0 or above 1. The base lays the cell out in a line.
  virtual void UpdatePosition(float position);

 private:
  friend class CarouselView;
  CarouselView* view_ = nullptr;
};

/// Items sit `cellInterval` apart in the view's 0..1 span, the item at the scroller's position at
/// `scrollOffset`. Only items inside the span, and one beyond each edge, have cells; cells are
/// reused and made from `CellPrefab()` under `cellContainer` (this object without one).
class CarouselView : public Component {
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };

  float cellInterval = 0.2f;
  float scrollOffset = 0.5f;
  Direction scrollDirection = Direction::Horizontal;
  reflect::Ref<RectTransform> cellContainer;

  /// The template of the cells, which carries a CarouselCell.
  virtual reflect::Ref<SceneObject> CellPrefab() const = 0;
  virtual int32_t ItemCount() const = 0;
  virtual reflect::Ref<reflect::Object> CellContextObject() const = 0;

  float currentPosition() const { return position_; }
  /// Lays the cells out for the scroller's position.
  void UpdatePosition(float position);
  /// Tells every visible cell its content again, as after the shared context changed.
  void Refresh();
  /// The cells made so far, parked ones included.
  const std::vector<reflect::Ref<CarouselCell>>& cells() const { return pool_; }
  RectTransform* container() const;

  void OnDestroy() override;

 protected:
  /// Once, before the view first lays out cells.
  virtual void Initialize() {}
  /// Runs Initialize unless it ran.
  void EnsureInitialized();
  /// Lays the cells out anew with every content refreshed, after the items changed.
  void Relayout();
  virtual void UpdateCellContent(CarouselCell& cell) { cell.UpdateContent(); }

 private:
  reflect::Ref<CarouselCell> take_cell(std::vector<reflect::Ref<CarouselCell>>& spare);
  void lay_out(bool refresh_all);

  float position_ = 0;
  bool initialized_ = false;
  std::vector<reflect::Ref<CarouselCell>> pool_;
};

/// A cell of a view over items of type TItem, sharing a context of type TContext.
template <class TItem, class TContext>
class CarouselCellOf : public CarouselCell {
 public:
  using CarouselCell::UpdateContent;
  virtual void UpdateContent(const TItem& item) = 0;
  TContext* context() const { return dynamic_cast<TContext*>(Context.get()); }
};

/// A view over a list of items of type TItem and a shared context of type TContext.
template <class TItem, class TContext>
class CarouselViewOf : public CarouselView {
 public:
  int32_t ItemCount() const override { return static_cast<int32_t>(items_.size()); }
  reflect::Ref<reflect::Object> CellContextObject() const override { return context_; }
  const std::vector<TItem>& items() const { return items_; }
  TContext& context() const { return *context_; }

 protected:
  void UpdateContents(std::vector<TItem> items) {
    items_ = std::move(items);
    EnsureInitialized();
    Relayout();
  }
  void UpdateCellContent(CarouselCell& cell) override {
    if (auto* typed = dynamic_cast<CarouselCellOf<TItem, TContext>*>(&cell);
        typed && cell.Index >= 0 && cell.Index < ItemCount())
      typed->UpdateContent(items_[static_cast<size_t>(cell.Index)]);
    else
      cell.UpdateContent();
  }

  reflect::Ref<TContext> context_ = reflect::make<TContext>();

 private:
  std::vector<TItem> items_;
};

}  // namespace engine
