/*
 * Plays the entry animation of a list row from the index handed to StartAnimator. Awake must have
 * found the row's canvas group, otherwise a start does nothing. A start past the maximum index
 * shows the row at once; any other kills the previous tweens, hides the row and starts new ones
 * after a delay. The tweens are kept in fields so that a later start or OnDestroy can kill them.
 */
#include "ui/widgets/item_animator_controller.h"

#include <algorithm>

#include "base/failure.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void ItemAnimatorControllerBase::StartAnimator(int32_t) {
  base::fail(base::FailureKind::General, "ItemAnimatorControllerBase::StartAnimator");
}

void ItemAnimatorControllerVertical::Awake() { _canvasGroup = object()->GetComponent<engine::CanvasGroup>(); }

void ItemAnimatorControllerVertical::kill_fade() {
  if (_alphaAnimatorTweener) _alphaAnimatorTweener->Kill();
  _alphaAnimatorTweener = nullptr;
}

void ItemAnimatorControllerVertical::OnDestroy() {
  kill_fade();
  _canvasGroup = nullptr;
}

void ItemAnimatorControllerVertical::StartAnimator(int32_t animatorIndex) {
  if (!_canvasGroup) return;
  _animatorIndex = animatorIndex;
  if (animatorIndex > MaxAnimatorIndex) {
    _canvasGroup->set_alpha(1);
    return;
  }
  kill_fade();
  // With the initial settings row 3 waits 0 + 3 * 100 = 300 ms, so 0.3 s, and row 5, the last one
  // to fade, is fully visible after 0.5 + 0.317 s.
  const float delay = static_cast<float>(StartDelay + animatorIndex * DelayPerItem) / 1000.f;
  // Hidden now and not when the delay ends, so the row stays invisible while it waits its turn.
  _canvasGroup->set_alpha(0);
  auto fade = engine::Tweens::GroupFade(_canvasGroup.get(), 1, static_cast<float>(AnimatorTime) / 1000.f);
  fade->SetDelay(delay)->SetEase(engine::Ease::Linear)->SetLoops(1)->SetAutoKill(true);
  // The tween ends itself after its one loop, so the field is cleared here and a later kill_fade
  // finds nothing to kill. The captured reference keeps the component alive as long as the tween
  // holds this callback.
  fade->OnComplete(engine::Tween::Callback::from([self = reflect::Ref<ItemAnimatorControllerVertical>(this)] {
    self->_alphaAnimatorTweener = nullptr;
  }));
  _alphaAnimatorTweener = fade;
}

void KAGUListItemAnimatorController::Awake() {
  m_CanvasGroup = object()->GetComponent<engine::CanvasGroup>();
}

void KAGUListItemAnimatorController::kill_tweens() {
  for (auto* tween : {&m_AlphaAnimatorTweener, &m_MoveAnimatorTweener}) {
    if (*tween) (*tween)->Kill();
    *tween = nullptr;
  }
}

void KAGUListItemAnimatorController::OnDestroy() {
  kill_tweens();
  m_CanvasGroup = nullptr;
}

void KAGUListItemAnimatorController::SetCustomDelayTime(float delayTime) {
  m_CustomDelay = true;
  m_CustomDelayTime = delayTime;
}

float KAGUListItemAnimatorController::delay_of(int32_t animatorIndex) const {
  // A custom delay replaces the whole calculation: it is already in seconds, ignores the index and
  // is not clamped.
  if (m_CustomDelay) return m_CustomDelayTime;
  // C++ division truncates towards zero, as the groups are counted.
  const int64_t group = AnimatorGroupNum == 0 ? 0 : int64_t{animatorIndex} / AnimatorGroupNum;
  // With groups of 3 and the default times, row 7 is in group 7 / 3 = 2 and waits 2 * 100 + 33 =
  // 233 ms. The 64-bit group keeps the product from overflowing with large settings.
  const int64_t ms = group * DelayPerItem + StartDelay;
  // A negative StartDelay can push the sum below zero; such rows start without a delay.
  return std::max(0.f, static_cast<float>(ms) / 1000.f);
}

void KAGUListItemAnimatorController::StartAnimator(int32_t animatorIndex) {
  if (!m_CanvasGroup) return;
  m_AnimatorIndex = animatorIndex;
  if (animatorIndex > MaxAnimatorIndex) {
    m_CanvasGroup->set_alpha(1);
    if (ContentPanel) ContentPanel->transform().set_local_position(ContentPanelStartPos.glm());
    return;
  }
  kill_tweens();
  const float delay = delay_of(animatorIndex);
  const float length = static_cast<float>(AnimatorTime) / 1000.f;
  m_CanvasGroup->set_alpha(0);
  m_AlphaAnimatorTweener = engine::Tweens::GroupFade(m_CanvasGroup.get(), 1, length);
  m_AlphaAnimatorTweener->SetDelay(delay)->SetEase(engine::Ease::InOutSine)->SetLoops(1)->SetAutoKill(true);
  if (!ContentPanel || AnimatorMoveChange <= 0) return;
  auto& panel = ContentPanel->transform();
  const glm::vec3 rest = ContentPanelStartPos.glm();
  // With a distance of 10 and a rest at y = 0, the panel starts at y = -10 and climbs back to 0.
  // It shares the fade's delay, length and easing, so both end together.
  panel.set_local_position(rest - glm::vec3(0, static_cast<float>(AnimatorMoveChange), 0));
  m_MoveAnimatorTweener = engine::Tweens::LocalMove(&panel, ContentPanelStartPos, length);
  m_MoveAnimatorTweener->SetDelay(delay)->SetEase(engine::Ease::InOutSine)->SetLoops(1)->SetAutoKill(true);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ItemAnimatorControllerBase, engine::Component) {
  type.method("StartAnimator", &Self::StartAnimator);
}

VUSK_CLASS(VUSK::UI::ItemAnimatorControllerVertical, VUSK::UI::ItemAnimatorControllerBase) {
  // These settings are static, so changing one affects every row of this class; the animator below
  // holds its own per row.
  type.static_field("MaxAnimatorIndex", &Self::MaxAnimatorIndex);
  type.static_field("StartDelay", &Self::StartDelay);
  type.static_field("DelayPerItem", &Self::DelayPerItem);
  type.static_field("AnimatorTime", &Self::AnimatorTime);
  type.field("_canvasGroup", &Self::_canvasGroup).hidden();
  type.field("_animatorIndex", &Self::_animatorIndex).hidden();
  type.field("_alphaAnimatorTweener", &Self::_alphaAnimatorTweener).hidden();
}

VUSK_CLASS(VUSK::UI::KAGUListItemAnimatorController, VUSK::UI::ItemAnimatorControllerBase) {
  type.field("MaxAnimatorIndex", &Self::MaxAnimatorIndex);
  type.field("StartDelay", &Self::StartDelay);
  type.field("DelayPerItem", &Self::DelayPerItem);
  type.field("AnimatorTime", &Self::AnimatorTime);
  type.field("AnimatorGroupNum", &Self::AnimatorGroupNum);
  type.field("AnimatorMoveChange", &Self::AnimatorMoveChange);
  type.field("ContentPanel", &Self::ContentPanel);
  type.field("ContentPanelStartPos", &Self::ContentPanelStartPos);
  type.field("m_CanvasGroup", &Self::m_CanvasGroup).hidden();
  type.field("m_AnimatorIndex", &Self::m_AnimatorIndex).hidden();
  type.field("m_AlphaAnimatorTweener", &Self::m_AlphaAnimatorTweener).hidden();
  type.field("m_MoveAnimatorTweener", &Self::m_MoveAnimatorTweener).hidden();
  type.field("m_CustomDelay", &Self::m_CustomDelay).hidden();
  type.field("m_CustomDelayTime", &Self::m_CustomDelayTime).hidden();
  type.method("SetCustomDelayTime", &Self::SetCustomDelayTime);
  type.method("ResetCustomDelayTime", &Self::ResetCustomDelayTime);
}
