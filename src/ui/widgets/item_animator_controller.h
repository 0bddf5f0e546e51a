#pragma once
// Entry animations of list rows, started by the list that creates a row, with the row's index.
#include <cstdint>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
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

/// Fades the row in and slides its content panel up into place, rows taken in groups that share a
/// delay; every setting comes from the row template.
class KAGUListItemAnimatorController final : public ItemAnimatorControllerBase {
 public:
  /// Rows past this index appear at once.
  int32_t MaxAnimatorIndex = 0;
  int32_t StartDelay = 33;     ///< ms
  int32_t DelayPerItem = 100;  ///< ms, per group
  int32_t AnimatorTime = 250;  ///< ms, the fade and the slide alike
  int32_t AnimatorGroupNum = 1;
  /// How far below its place the panel starts; 0 or less slides nothing.
  int32_t AnimatorMoveChange = 10;
  reflect::Ref<engine::SceneObject> ContentPanel;
  /// The panel's resting local position.
  engine::Vector3 ContentPanelStartPos;
  reflect::Ref<engine::CanvasGroup> m_CanvasGroup;
  int32_t m_AnimatorIndex = 0;
  reflect::Ref<engine::Tweener> m_AlphaAnimatorTweener, m_MoveAnimatorTweener;
  bool m_CustomDelay = false;
  float m_CustomDelayTime = 0;  ///< s

  void Awake() override;
  void OnDestroy() override;
  void StartAnimator(int32_t animatorIndex) override;
  /// Every later start waits `delayTime` seconds instead of its computed delay.
  void SetCustomDelayTime(float delayTime);
  void ResetCustomDelayTime() { m_CustomDelay = false; }

 private:
  /// The delay in seconds before row `animatorIndex` starts.
  float delay_of(int32_t animatorIndex) const;
  void kill_tweens();
};

}  // namespace VUSK::UI
