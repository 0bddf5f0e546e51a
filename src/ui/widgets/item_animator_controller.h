#pragma once
// Entry animations of list rows, started by the list that creates a row, with the row's index.
#include <cstdint>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/tween/tweener.h"

namespace VUSK::UI {

/// Rows carry one of the derived animators; the base itself has no animation to play.
class ItemAnimatorControllerBase : public engine::Component {
 public:
  /// Raises a failure: only the derived animators play.
  virtual void StartAnimator(int32_t animatorIndex);
};

/// Fades the row's canvas group in, each row a step later than the one before; rows beyond the
/// first few show at once.
class ItemAnimatorControllerVertical final : public ItemAnimatorControllerBase {
 public:
  static inline int32_t MaxAnimatorIndex = 5;
  static inline int32_t StartDelay = 0;      ///< ms
  static inline int32_t DelayPerItem = 100;  ///< ms
  static inline int32_t AnimatorTime = 317;  ///< ms

  reflect::Ref<engine::CanvasGroup> _canvasGroup;
  int32_t _animatorIndex = 0;
  reflect::Ref<engine::Tweener> _alphaAnimatorTweener;

  void Awake() override;
  void OnDestroy() override;
  void StartAnimator(int32_t animatorIndex) override;

 private:
  void kill_fade();
};

}  // namespace VUSK::UI
