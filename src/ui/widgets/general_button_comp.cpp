/*
 * Resets the press scale and switches the label's outline between grey and its normal colour as
 * the button changes state. Awake finds the scale unit and outline and records the outline's
 * colour, which later transitions and ResetTextColor put back.
 */
#include "ui/widgets/general_button_comp.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "qa/test_utilities.h"
#include "reflect/builder.h"

void GeneralButtonComp::Awake() {
  engine::Button::Awake();
  _scaleEffectUnit = object()->GetComponent<VUSK::UI::KAGUScaleEffectUnit>();
  if (!_scaleEffectUnit) D::LogError("没有挂缩放动效组件" + TestUtilities::GetTotalPath(&transform()));
  if (!textOutline && m_RefText) textOutline = m_RefText->object()->GetComponent<OutlineOpt>();
  // Recorded here once; SetTextDefaultOutlineColor can replace the value later.
  if (textOutline) textOutlineOptOriginalColor = textOutline->get_effectColor();
}

void GeneralButtonComp::DoStateTransition(SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  // Other states, such as pressed, leave scale and outline alone, so the reset does not interfere
  // with them.
  if (state != SelectionState::Disabled && state != SelectionState::Normal) return;
  // A missing scale unit skips the reset only: the label still greys out and back.
  if (_scaleEffectUnit) _scaleEffectUnit->ResetScale();
  SetTextOutlineColor(state == SelectionState::Disabled ? TEXT_OUTLINE_DISABLE_COLOR
                                                        : textOutlineOptOriginalColor);
}

void GeneralButtonComp::ResetTextColor() {
  // Applies the colour at once, without waiting for a transition, for instance after
  // SetTextDefaultOutlineColor, which only stores it.
  SetTextOutlineColor(interactable() ? textOutlineOptOriginalColor : TEXT_OUTLINE_DISABLE_COLOR);
}

void GeneralButtonComp::SetTextOutlineColor(engine::Color color) {
  if (textOutline) textOutline->set_effectColor(color);
}

VUSK_CLASS(GeneralButtonComp, engine::Button) {
  type.field("m_RefText", &Self::m_RefText);
  // Shared by all general buttons; a new value shows on each when its outline is next greyed.
  type.static_field("TEXT_OUTLINE_DISABLE_COLOR", &Self::TEXT_OUTLINE_DISABLE_COLOR);
  type.field("textOutline", &Self::textOutline);
  type.field("textOutlineOptOriginalColor", &Self::textOutlineOptOriginalColor);
  type.field("_scaleEffectUnit", &Self::_scaleEffectUnit);
  type.method("SetTextDefaultOutlineColor", &Self::SetTextDefaultOutlineColor);
  type.method("ResetTextColor", &Self::ResetTextColor);
  type.method("SetTextOutlineColor", &Self::SetTextOutlineColor);
}
