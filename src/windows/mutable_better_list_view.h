#pragma once
// A recycling list whose items take the size of their content (texts of different lengths), and
// which can keep the rubber band off while the player pulls past the end of the list and on the
// other way. After a reset every visible item is measured again after its next draw.
#include <cstdint>

#include "engine/canvas/layout_fitters.h"
#include "reflect/delegate.h"
#include "ui/widgets/better_scroll_views.h"

namespace VUSK::UI {

class MutableBetterListItemViewsHolder : public BetterListItemViewsHolder {
 public:
  /// Takes the root's fitter, kept disabled but while the item is measured.
  void CollectViews() override;

  bool HasPendingVisualSizeChange = false;
  reflect::Ref<engine::ContentSizeFitter> ContentSizeFitter;
};

class MutableBetterListView final
    : public AbstractBetterListView<BetterListParams, MutableBetterListItemViewsHolder> {
  using Base = AbstractBetterListView<BetterListParams, MutableBetterListItemViewsHolder>;

 public:
  /// The count change modes.
  static constexpr int32_t kReset = 0, kInsert = 1, kRemove = -1;

  reflect::Delegate<void()> OnItemsUpdated;
  bool DisableBottomPullElasticity = true;

  /// A freshly filled list does not spring.
  void Fill(int32_t count);
  void SetElasticMovement(bool elasticMovement);
  /// A reset (0) marks every visible item to be measured again; then the count changes and
  /// `OnItemsUpdated` is raised.
  void ChangeItemsCount(int32_t mode, int32_t itemsCount, int32_t indexIfInsertingOrRemoving,
                        bool contentPanelEndEdgeStationary, bool keepVelocity);
  void SetAllModelsHavePendingSizeChange();
  /// A pull upwards (positive vertical delta) turns the spring off, one downwards turns it back on.
  void SetElasticMovementByScrollDirection(engine::PointerEventData* data);

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;

 protected:
  /// The scripts draw the item first; an item marked for a new size is then fitted to its content,
  /// and the list takes the size it comes back with.
  void UpdateViewsHolder(engine::ItemViewsHolder& holder) override;

 private:
  bool Elastic() const;
};

}  // namespace VUSK::UI
