/*
 * Keeps a pool of cells in step with the carousel position. Position changes and item changes both
 * end in lay_out, which works out the range of items to show, keeps the cells that already show
 * one of them, and gives the remaining cells to newly needed items before making more. Cells left
 * over are switched off rather than destroyed, so the pool does not shrink until the view is
 * destroyed. Each cell points back to its view and places itself by the size of the view's
 * container.
 */
#include "engine/canvas/carousel_view.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

void CarouselCell::UpdatePosition(float position) {
  auto* rect = transform().as_rect();
  const auto* area = view_ ? view_->container() : nullptr;
  if (!rect || !area) return;
  const bool across = view_->scrollDirection == CarouselView::Direction::Horizontal;
  const glm::vec2 size = area->size();
  glm::vec2 at = rect->anchored_position();
  if (across) {
    // Measured from the middle: with a width of 400, place 0.5 gives 0 and place 0.7 gives 80. The
    // other coordinate keeps its value.
    at.x = (position - 0.5f) * size.x;
  } else {
    // Places count downwards while y grows upwards, hence the reversed sign: with a height of 300,
    // place 0 gives 150.
    at.y = (0.5f - position) * size.y;
  }
  rect->set_anchored_position(at);
}

RectTransform* CarouselView::container() const {
  if (cellContainer) return cellContainer.get();
  return get_transform() ? transform().as_rect() : nullptr;
}

void CarouselView::EnsureInitialized() {
  if (initialized_) return;
  // Set before the call, so that an Initialize which itself lays out cells does not run a second
  // time.
  initialized_ = true;
  Initialize();
}

void CarouselView::UpdatePosition(float position) {
  position_ = position;
  lay_out(false);
}

void CarouselView::Refresh() {
  for (const auto& cell : pool_)
    if (cell && cell->Index >= 0 && cell->Index < ItemCount()) UpdateCellContent(*cell);
}

void CarouselView::Relayout() { lay_out(true); }

void CarouselView::OnDestroy() {
  // Cells hold a bare pointer to the view; one that outlives it finds null here and no longer
  // moves.
  for (const auto& cell : pool_)
    if (cell) cell->view_ = nullptr;
  pool_.clear();
}

reflect::Ref<CarouselCell> CarouselView::take_cell(std::vector<reflect::Ref<CarouselCell>>& spare) {
  if (!spare.empty()) {
    auto cell = spare.back();
    spare.pop_back();
    return cell;
  }
  const auto prefab = CellPrefab();
  auto* parent = container();
  if (!prefab || !parent) return nullptr;
  auto copy = Instantiate(*prefab, parent, false);
  auto cell = copy->GetComponent<CarouselCell>();
  if (!cell) {
    Log::write(LogType::Error, "The carousel's cell template has no cell component",
               reflect::Ref<reflect::Object>(this));
    DestroyImmediate(reflect::Ref<reflect::Object>(copy));
    return nullptr;
  }
  cell->view_ = this;
  cell->Context = CellContextObject();
  cell->Initialize();
  pool_.push_back(cell);
  return cell;
}

void CarouselView::lay_out(bool refresh_all) {
  EnsureInitialized();
  const int32_t count = ItemCount();
  // Items whose place is within one interval of the span.
  int32_t first = 0, last = -1;
  if (count > 0 && cellInterval > 0) {
    // Solves scrollOffset + (i - position_) * cellInterval for places from -cellInterval to 1 +
    // cellInterval. With interval 0.2, offset 0.5, position 3 and 10 items, low is -0.5 and high
    // 6.5, so items 0 to 6 are shown, at places -0.1 to 1.1.
    const float low = position_ - (scrollOffset + cellInterval) / cellInterval;
    const float high = position_ + (1 - scrollOffset + cellInterval) / cellInterval;
    first = static_cast<int32_t>(std::max(std::ceil(low), 0.f));
    last = static_cast<int32_t>(std::min(std::floor(high), static_cast<float>(count - 1)));
  }
  std::vector<reflect::Ref<CarouselCell>> spare;
  std::vector<reflect::Ref<CarouselCell>> shown(static_cast<size_t>(std::max(last - first + 1, 0)));
  for (const auto& cell : pool_) {
    if (!cell.alive()) continue;
    // Parked cells never match, as first is at least 0. A second cell with the same item becomes
    // spare.
    if (cell->Index >= first && cell->Index <= last && !shown[static_cast<size_t>(cell->Index - first)]) {
      shown[static_cast<size_t>(cell->Index - first)] = cell;
      if (refresh_all) UpdateCellContent(*cell);
    } else {
      spare.push_back(cell);
    }
  }
  for (int32_t i = first; i <= last; ++i) {
    auto& cell = shown[static_cast<size_t>(i - first)];
    if (!cell) {
      cell = take_cell(spare);
      if (!cell) break;
      // The index must be set before the content is updated, since the typed view uses it to pick
      // the item.
      cell->Index = i;
      cell->gameObject()->SetActive(true);
      UpdateCellContent(*cell);
    }
    cell->UpdatePosition(scrollOffset + (static_cast<float>(i) - position_) * cellInterval);
  }
  for (const auto& cell : spare) {
    cell->Index = -1;
    cell->gameObject()->SetActive(false);
  }
}

}  // namespace engine

VUSK_ENUM(engine::CarouselView::Direction) {
  type.value("Horizontal", engine::CarouselView::Direction::Horizontal);
  type.value("Vertical", engine::CarouselView::Direction::Vertical);
}

VUSK_CLASS(engine::CarouselCell, engine::Component) {
  type.field("Index", &Self::Index);
  type.field("Context", &Self::Context);
  type.method("UpdatePosition", &Self::UpdatePosition);
}

VUSK_CLASS(engine::CarouselView, engine::Component) {
  type.field("cellInterval", &Self::cellInterval);
  type.field("scrollOffset", &Self::scrollOffset);
  type.field("scrollDirection", &Self::scrollDirection);
  type.field("cellContainer", &Self::cellContainer);
  type.property("CellPrefab", &Self::CellPrefab);
  type.property("currentPosition", &Self::currentPosition);
  type.method("UpdatePosition", &Self::UpdatePosition);
  type.method("Refresh", &Self::Refresh);
}
