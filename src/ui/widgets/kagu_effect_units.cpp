/*
 * Plays press and opening clips through an animation player on the button's own object, and sets
 * the scale of its "ScalePivot" child directly where no clip does. Both units collect pivot,
 * player and selectable in Awake; their pointer handlers then go through a press method that asks
 * the selectable first. Pivot, player and canvas group may be missing, and the step that needs
 * them is then skipped.
 */
#include "ui/widgets/kagu_effect_units.h"

#include <exception>
#include <initializer_list>
#include <utility>

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager_lookup.h"

namespace VUSK::UI {

namespace {

using Clip = reflect::Ref<engine::AnimationClip>;

reflect::Ref<engine::Transform> scale_pivot(engine::Component& unit) {
  return reflect::Ref<engine::Transform>(unit.transform().Find("ScalePivot"));
}

/// The object's clip player, added when missing, that plays nothing until asked to.
reflect::Ref<engine::Animation> clip_player(
    engine::Component& unit, std::initializer_list<std::pair<const Clip&, const char*>> clips) {
  auto player = unit.object()->GetComponent<engine::Animation>();
  if (!player) player = unit.object()->AddComponent<engine::Animation>();
  // A player already on the object may have a default clip and start it by itself, so both
  // settings are cleared.
  player->playAutomatically = false;
  player->clip = nullptr;
  // Clips are registered under the fixed names that play() asks for, not under their own. An unset
  // clip is left out, so asking for its name ends in the log note.
  for (const auto& [clip, name] : clips)
    if (clip) player->AddClip(clip, name);
  return player;
}

/// A clip that cannot play is worth a note, not a failure: the press itself still works.
void play(const reflect::Ref<engine::Animation>& player, const char* name) {
  if (!player) return;
  try {
    if (!player->Play(name)) D::Log(std::string("no clip ") + name + " to play on " + player->name());
  } catch (const std::exception& e) {
    D::Log(std::string(e.what()));
  }
}

void set_scale(const reflect::Ref<engine::Transform>& pivot, float scale) {
  if (pivot) pivot->set_local_scale({scale, scale, scale});
}

}  // namespace

// ---- KAGUScaleEffectUnit ----

void KAGUScaleEffectUnit::Awake() {
  _scalePivot = scale_pivot(*this);
  if (!_scalePivot)
    D::LogError("animation need scalepivot node " + UIManagerLookup::GetGameObjectFullPath(gameObject()));
  _animation = clip_player(*this, {{PointerDownAnim, POINTER_DOWN}, {PointerUpAnim, POINTER_UP}});
  _selectable = object()->GetComponent<engine::Selectable>();
}

void KAGUScaleEffectUnit::press(const char* clip) {
  // Asked anew on down and on up. A button disabled between the two has played its down clip but
  // gets no up clip; the up event takes the second branch and restores the scale. An object
  // without a selectable counts as not interactable.
  if (_selectable && _selectable->IsInteractable())
    play(_animation, clip);
  else if (IsResetScaleWork)
    ResetScale();
}

void KAGUScaleEffectUnit::OnPointerDown(engine::PointerEventData&) { press(POINTER_DOWN); }
void KAGUScaleEffectUnit::OnPointerUp(engine::PointerEventData&) { press(POINTER_UP); }

// Goes to 1 on all axes, whatever scale the pivot had in Awake.
void KAGUScaleEffectUnit::ResetScale() { set_scale(_scalePivot, 1); }

void KAGUScaleEffectUnit::OnApplicationFocus(bool focus) {
  // The up event may never arrive once the focus is lost, so a held button is restored here.
  if (!focus && IsResetScaleWork) ResetScale();
}

// ---- KAGUTabEffectUnit ----

void KAGUTabEffectUnit::Awake() {
  _scalePivot = scale_pivot(*this);
  // Taken from the pivot, not from the unit's own object, so Alpha2Zero affects only what lies
  // under the pivot.
  if (_scalePivot) _canvasGroup = _scalePivot->object()->GetComponent<engine::CanvasGroup>();
  _animation =
      clip_player(*this, {{PointerDownAnim, POINTER_DOWN}, {PointerUpAnim, POINTER_UP}, {OpenAnim, OPEN}});
  _selectable = object()->GetComponent<engine::Selectable>();
}

// `set` is only tested for being assigned; `clip` is the name that plays. Unlike in
// KAGUScaleEffectUnit, an unset clip passes without a log note and a press on a locked tab leaves
// the scale alone.
void KAGUTabEffectUnit::press(const Clip& set, const char* clip) {
  if (_selectable && _selectable->IsInteractable() && set) play(_animation, clip);
}

void KAGUTabEffectUnit::OnPointerDown(engine::PointerEventData&) { press(PointerDownAnim, POINTER_DOWN); }
void KAGUTabEffectUnit::OnPointerUp(engine::PointerEventData&) { press(PointerUpAnim, POINTER_UP); }

void KAGUTabEffectUnit::OnTabOpen() {
  if (OpenAnim) play(_animation, OPEN);
}

void KAGUTabEffectUnit::ResetTabOpenState() {
  // Undoes Scale2Zero only when an opening clip is set, and does not touch the alpha.
  if (OpenAnim) set_scale(_scalePivot, 1);
}

void KAGUTabEffectUnit::Scale2Zero() {
  set_scale(_scalePivot, 0);
  // A clip still running could write its own scale over the zero in the next frame.
  if (_animation) _animation->Stop();
}

void KAGUTabEffectUnit::Alpha2Zero() {
  // No method here raises the alpha again; a clip or the caller has to.
  if (_canvasGroup) _canvasGroup->set_alpha(0);
  if (_animation) _animation->Stop();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUScaleEffectUnit, engine::Component) {
  type.field("PointerDownAnim", &Self::PointerDownAnim);
  type.field("PointerUpAnim", &Self::PointerUpAnim);
  type.static_field("IsResetScaleWork", &Self::IsResetScaleWork);
  type.constant("POINTER_DOWN", reflect::Value(std::string(Self::POINTER_DOWN)));
  type.constant("POINTER_UP", reflect::Value(std::string(Self::POINTER_UP)));
  type.field("_animation", &Self::_animation);
  type.field("_selectable", &Self::_selectable);
  type.field("_scalePivot", &Self::_scalePivot);
  type.method("ResetScale", &Self::ResetScale);
}

VUSK_CLASS(VUSK::UI::KAGUTabEffectUnit, engine::Component) {
  type.field("PointerDownAnim", &Self::PointerDownAnim);
  type.field("PointerUpAnim", &Self::PointerUpAnim);
  type.field("OpenAnim", &Self::OpenAnim);
  type.constant("POINTER_DOWN", reflect::Value(std::string(Self::POINTER_DOWN)));
  type.constant("POINTER_UP", reflect::Value(std::string(Self::POINTER_UP)));
  type.constant("OPEN", reflect::Value(std::string(Self::OPEN)));
  type.field("_animation", &Self::_animation);
  type.field("_selectable", &Self::_selectable);
  type.field("_scalePivot", &Self::_scalePivot);
  type.field("_canvasGroup", &Self::_canvasGroup);
  type.method("OnTabOpen", &Self::OnTabOpen);
  type.method("ResetTabOpenState", &Self::ResetTabOpenState);
  type.method("Scale2Zero", &Self::Scale2Zero);
  type.method("Alpha2Zero", &Self::Alpha2Zero);
}
