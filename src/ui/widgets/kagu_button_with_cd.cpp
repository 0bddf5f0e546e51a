/*
 * Handles clicks for two buttons: one that enters a cooldown after a click, and one that flips
 * between on and off. In the first, state changes go through SetState, and Update counts the time
 * down and switches back. Both ignore clicks that are not made with the left button on an active,
 * interactable control.
 */
#include "ui/widgets/kagu_button_with_cd.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {
bool primary_click(const engine::Selectable& button, const engine::PointerEventData& data) {
  return data.button == engine::PointerButton::Left && button.isActiveAndEnabled() && button.IsInteractable();
}
}  // namespace

// ---- KAGUButtonWithCD ----

void KAGUButtonWithCD::SetState(CDState state) {
  if (state != m_State) {
    m_State = state;
    SwitchSprte(state);
    // A subscriber takes over the reaction: the button then stays interactable unless the
    // subscriber changes that.
    if (OnStateChanged)
      OnStateChanged(state);
    else
      set_interactable(state == CDState::CD_Off);
  }
  // Stands outside the comparison, so a click accepted during a cooldown restarts it. It reads
  // m_State and not the argument, because the subscriber may have changed the state again.
  if (m_State == CDState::CD_On) m_CurCD = m_CD;
}

void KAGUButtonWithCD::SwitchSprte(CDState state) {
  if (!switchTarget || !m_OnSprite || !m_OffSprite) return;
  switchTarget->set_sprite(state == CDState::CD_On ? m_OffSprite : m_OnSprite);
}

void KAGUButtonWithCD::ResetState() {
  SetState(CDState::CD_Off);
  m_CurCD = -1;
}

void KAGUButtonWithCD::OnPointerClick(engine::PointerEventData& data) {
  if (!primary_click(*this, data)) return;
  // Listeners run before the cooldown starts, so a change they make to m_CD already counts for
  // this click.
  engine::Button::OnPointerClick(data);
  SetState(CDState::CD_On);
}

void KAGUButtonWithCD::Update() {
  if (m_CD < 0) return;
  // With m_CD 1 and frames of 0.4 s the remainder goes 0.6, 0.2, -0.2, and the frame after that
  // switches the cooldown off. While idle the SetState call changes nothing, as the state is
  // already CD_Off.
  if (m_CurCD > 0)
    m_CurCD -= engine::Time::current().delta_time();
  else
    SetState(CDState::CD_Off);
}

void KAGUButtonWithCD::OnEnable() {
  if (m_State == CDState::CD_On) SetState(CDState::CD_Off);
  m_CurCD = -1;
  engine::Button::OnEnable();
}

void KAGUButtonWithCD::OnDestroy() {
  OnStateChanged = nullptr;
  engine::Button::OnDestroy();
}

// ---- SwitchButton ----

void SwitchButton::SetOn(bool isOn) {
  m_isOn = isOn;
  const auto& sprite = isOn ? m_OnBgSprite : m_OffBgSprite;
  if (m_Background && sprite) m_Background->set_sprite(sprite);
  if (m_OffBtn) m_OffBtn->SetActive(!isOn);
  if (m_OnBtn) m_OnBtn->SetActive(isOn);
}

void SwitchButton::OnPointerClick(engine::PointerEventData& data) {
  if (!primary_click(*this, data)) return;
  // Flips first, the reverse of the cooldown button's order, so listeners already read the new
  // state.
  SetOn(!m_isOn);
  engine::Button::OnPointerClick(data);
}

}  // namespace VUSK::UI

VUSK_ENUM(VUSK::UI::CDState) {
  type.value("CD_Off", VUSK::UI::CDState::CD_Off);
  type.value("CD_On", VUSK::UI::CDState::CD_On);
}

VUSK_CLASS(VUSK::UI::KAGUButtonWithCD, engine::Button) {
  type.field("m_CD", &Self::m_CD);
  type.field("m_CurCD", &Self::m_CurCD);
  type.field("OnStateChanged", &Self::OnStateChanged);
  type.field("switchTarget", &Self::switchTarget);
  type.field("m_OnSprite", &Self::m_OnSprite);
  type.field("m_OffSprite", &Self::m_OffSprite);
  type.field("m_State", &Self::m_State);
  // SetState is overloaded, so each cast picks the version to register.
  type.method("SetState", static_cast<void (Self::*)(VUSK::UI::CDState)>(&Self::SetState));
  type.method("SetState", static_cast<void (Self::*)(int32_t)>(&Self::SetState));
  type.method("SwitchSprte", &Self::SwitchSprte);
  type.method("ResetState", &Self::ResetState);
  type.property("IsOn", &Self::get_IsOn, &Self::set_IsOn);
}

VUSK_CLASS(VUSK::UI::SwitchButton, engine::Button) {
  type.field("m_Background", &Self::m_Background);
  type.field("m_OffBgSprite", &Self::m_OffBgSprite);
  type.field("m_OnBgSprite", &Self::m_OnBgSprite);
  type.field("m_OffBtn", &Self::m_OffBtn);
  type.field("m_OnBtn", &Self::m_OnBtn);
  type.field("m_isOn", &Self::m_isOn);
  type.method("SetOn", &Self::SetOn);
  type.property("IsOn", &Self::get_IsOn, &Self::set_IsOn);
}
