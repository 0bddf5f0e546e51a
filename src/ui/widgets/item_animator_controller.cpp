#include "ui/widgets/item_animator_controller.h"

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
  const float delay = static_cast<float>(StartDelay + animatorIndex * DelayPerItem) / 1000.f;
  _canvasGroup->set_alpha(0);
  auto fade = engine::Tweens::GroupFade(_canvasGroup.get(), 1, static_cast<float>(AnimatorTime) / 1000.f);
  fade->SetDelay(delay)->SetEase(engine::Ease::Linear)->SetLoops(1)->SetAutoKill(true);
  fade->OnComplete(engine::Tween::Callback::from([self = reflect::Ref<ItemAnimatorControllerVertical>(this)] {
    self->_alphaAnimatorTweener = nullptr;
  }));
  _alphaAnimatorTweener = fade;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ItemAnimatorControllerBase, engine::Component) {
  type.method("StartAnimator", &Self::StartAnimator);
}

VUSK_CLASS(VUSK::UI::ItemAnimatorControllerVertical, VUSK::UI::ItemAnimatorControllerBase) {
  type.static_field("MaxAnimatorIndex", &Self::MaxAnimatorIndex);
  type.static_field("StartDelay", &Self::StartDelay);
  type.static_field("DelayPerItem", &Self::DelayPerItem);
  type.static_field("AnimatorTime", &Self::AnimatorTime);
  type.field("_canvasGroup", &Self::_canvasGroup).hidden();
  type.field("_animatorIndex", &Self::_animatorIndex).hidden();
  type.field("_alphaAnimatorTweener", &Self::_alphaAnimatorTweener).hidden();
}
