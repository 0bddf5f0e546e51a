/*
 * Fits list items to their content on request and switches the scroll rect between elastic and
 * clamped movement as the player drags. A reset marks the views in sight before the items are
 * reset; when a marked view is next updated, its fitter runs once and the mark is cleared. The
 * fitter is left disabled afterwards, so it does not resize the item between measurements. The
 * drag handlers choose the movement type before the base class handles the event.
 */
#include "windows/mutable_better_list_view.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void MutableBetterListItemViewsHolder::CollectViews() {
  // A missing root or fitter leaves the field null, and UpdateViewsHolder then skips the fitting.
  BetterListItemViewsHolder::CollectViews();
  const auto object = Root();
  ContentSizeFitter = object ? object->GetComponent<engine::ContentSizeFitter>() : nullptr;
  if (ContentSizeFitter) ContentSizeFitter->set_enabled(false);
}

bool MutableBetterListView::Elastic() const {
  return _ScrollRect && _ScrollRect->movementType() == engine::ScrollRect::MovementType::Elastic;
}

void MutableBetterListView::SetElasticMovement(bool elasticMovement) {
  if (!_ScrollRect) return;
  _ScrollRect->set_movementType(elasticMovement ? engine::ScrollRect::MovementType::Elastic
                                                : engine::ScrollRect::MovementType::Clamped);
}

void MutableBetterListView::Fill(int32_t count) {
  // Clamped before the items arrive; a later drag may turn the spring on again.
  SetElasticMovement(false);
  Base::Fill(count);
}

void MutableBetterListView::SetAllModelsHavePendingSizeChange() {
  for (int32_t i = 0; i < VisibleItemsCount(); ++i) {
    // The checked cast skips an empty slot or a holder of another kind.
    if (auto holder = GetItemViewsHolder(i).as<MutableBetterListItemViewsHolder>())
      holder->HasPendingVisualSizeChange = true;
  }
}

void MutableBetterListView::ChangeItemsCount(int32_t mode, int32_t itemsCount, int32_t, bool, bool) {
  // Marked before the reset, because the views bound again during it look at the mark.
  if (mode == kReset) SetAllModelsHavePendingSizeChange();
  // The adapter binds the views in sight again for every kind of change; only a reset re-measures.
  ResetItems(itemsCount);
  if (!OnItemsUpdated) return;
  try {
    // Raised after the count has changed; a handler's exception is logged here and does not reach
    // the caller.
    OnItemsUpdated();
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void MutableBetterListView::SetElasticMovementByScrollDirection(engine::PointerEventData* data) {
  if (!data || !DisableBottomPullElasticity) return;
  // A delta of zero, as in a purely sideways move, keeps the current movement type.
  if (data->delta.y < 0 && !Elastic()) SetElasticMovement(true);
  if (data->delta.y > 0 && Elastic()) SetElasticMovement(false);
}

void MutableBetterListView::OnBeginDrag(engine::PointerEventData& data) {
  if (DisableBottomPullElasticity) {
    SetElasticMovementByScrollDirection(&data);
  } else {
    // With the flag off the spring stays on for the whole drag, since the direction check in
    // OnDrag returns at once.
    SetElasticMovement(true);
  }
  Base::OnBeginDrag(data);
}

void MutableBetterListView::OnDrag(engine::PointerEventData& data) {
  // Checked on each move, as the player may turn round within one drag.
  SetElasticMovementByScrollDirection(&data);
  Base::OnDrag(data);
}

void MutableBetterListView::UpdateViewsHolder(engine::ItemViewsHolder& holder) {
  // Drawn first, because fitting earlier would measure the previous content.
  Base::UpdateViewsHolder(holder);
  auto& item = static_cast<MutableBetterListItemViewsHolder&>(holder);
  if (!item.HasPendingVisualSizeChange) return;
  if (const auto& fitter = item.ContentSizeFitter) {
    fitter->set_enabled(true);
    // Fits along the scrolling axis alone; the other dimension is not touched here.
    IsHorizontal() ? fitter->SetLayoutHorizontal() : fitter->SetLayoutVertical();
    fitter->set_enabled(false);
  }
  // Cleared even when there is no fitter, so the request does not linger.
  item.HasPendingVisualSizeChange = false;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::MutableBetterListItemViewsHolder, VUSK::UI::BetterListItemViewsHolder) {
  type.constructor<>();
  type.field("HasPendingVisualSizeChange", &Self::HasPendingVisualSizeChange);
  type.field("ContentSizeFitter", &Self::ContentSizeFitter);
}

// Registered straight onto the recycling adapter: its template bases share their names with those of the
// better list view, and the registry holds one class a name.
VUSK_CLASS(VUSK::UI::MutableBetterListView, engine::RecyclingAdapter) {
  type.property("Parameters", &Self::get_Parameters);
  type.field("notifyCallback", &Self::notifyCallback);
  type.field("pullToRefreshComponent", &Self::pullToRefreshComponent);
  type.method("InitialJump", &Self::InitialJump);
  type.method("Refresh", &Self::Refresh);
  type.field("OnItemsUpdated", &Self::OnItemsUpdated);
  type.field("DisableBottomPullElasticity", &Self::DisableBottomPullElasticity);
  type.method("Fill", &Self::Fill);
  type.method("SetElasticMovement", &Self::SetElasticMovement);
  type.method("ChangeItemsCount", &Self::ChangeItemsCount);
  type.method("SetAllModelsHavePendingSizeChange", &Self::SetAllModelsHavePendingSizeChange);
  type.method("SetElasticMovementByScrollDirection", &Self::SetElasticMovementByScrollDirection);
}
