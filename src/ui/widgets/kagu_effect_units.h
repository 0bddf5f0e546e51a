#pragma once
// Press and tab-opening animations for buttons: clips played on a child "ScalePivot" by the clip
// player of the button's object, so that the button's own rectangle (and its hit area) never scales.
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

/// Plays "PointerDown" and "PointerUp" while its control is interactable; a control that is not
/// gets its pivot's scale reset instead, so that a button disabled mid-press does not stay shrunk.
class KAGUScaleEffectUnit final : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler {
 public:
  static constexpr const char* POINTER_DOWN = "PointerDown";
  static constexpr const char* POINTER_UP = "PointerUp";
  /// Shared by every unit: whether a press that does not animate resets the scale.
  static inline bool IsResetScaleWork = true;

  reflect::Ref<engine::AnimationClip> PointerDownAnim, PointerUpAnim;
  reflect::Ref<engine::Animation> _animation;
  reflect::Ref<engine::Selectable> _selectable;
  reflect::Ref<engine::Transform> _scalePivot;

  void ResetScale();

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnApplicationFocus(bool focus) override;

 private:
  void press(const char* clip);
};

/// The press animations of a tab and the one it plays when its page opens; the pivot's canvas
/// group lets a closed tab fade out.
class KAGUTabEffectUnit final : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  static constexpr const char* POINTER_DOWN = "PointerDown";
  static constexpr const char* POINTER_UP = "PointerUp";
  static constexpr const char* OPEN = "Open";

  reflect::Ref<engine::AnimationClip> PointerDownAnim, PointerUpAnim, OpenAnim;
  reflect::Ref<engine::Animation> _animation;
  reflect::Ref<engine::Selectable> _selectable;
  reflect::Ref<engine::Transform> _scalePivot;
  reflect::Ref<engine::CanvasGroup> _canvasGroup;

  void OnTabOpen();
  /// Back to full size, for a tab that has an opening animation.
  void ResetTabOpenState();
  void Scale2Zero();
  void Alpha2Zero();

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void press(const reflect::Ref<engine::AnimationClip>& set, const char* clip);
};

}  // namespace VUSK::UI
