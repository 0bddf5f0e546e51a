// Script-facing descriptions of the selectables: their colours, sprites, navigation and events,
// buttons and toggles.
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event_members.h"
#include "reflect/builder.h"

// Registers the selectable widgets, their value types, enums and events with the reflection layer,
// so that scripts can name and use them. A `field` line binds the data member itself, while a
// `property` line goes through a getter and setter, so the two forms of one value behave
// differently: writing m_Interactable only stores it, and writing interactable also runs the state
// transition. Where a C++ signature does not suit scripts, the s_ form of the method is bound
// under the plain name. Enum values reach scripts under the strings given here, so renaming one
// breaks the scripts that use it.
VUSK_CLASS(engine::ColorBlock, void) {
  type.field("normalColor", &Self::normalColor);
  type.field("highlightedColor", &Self::highlightedColor);
  type.field("pressedColor", &Self::pressedColor);
  type.field("selectedColor", &Self::selectedColor);
  type.field("disabledColor", &Self::disabledColor);
  type.field("colorMultiplier", &Self::colorMultiplier);
  type.field("fadeDuration", &Self::fadeDuration);
}

VUSK_CLASS(engine::SpriteState, void) {
  type.field("highlightedSprite", &Self::highlightedSprite);
  type.field("pressedSprite", &Self::pressedSprite);
  type.field("selectedSprite", &Self::selectedSprite);
  type.field("disabledSprite", &Self::disabledSprite);
}

// UIEvent<> has no arguments, so Invoke takes none here; ToggleEvent's takes the new state as a
// bool.
VUSK_CLASS(engine::ButtonClickedEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::ToggleEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_ENUM(engine::Selectable::Transition) {
  using T = engine::Selectable::Transition;
  type.value("None", T::None);
  type.value("ColorTint", T::ColorTint);
  type.value("SpriteSwap", T::SpriteSwap);
  type.value("Animation", T::Animation);
}

VUSK_ENUM(engine::Selectable::SelectionState) {
  using S = engine::Selectable::SelectionState;
  type.value("Normal", S::Normal);
  type.value("Highlighted", S::Highlighted);
  type.value("Pressed", S::Pressed);
  type.value("Selected", S::Selected);
  type.value("Disabled", S::Disabled);
}

// The first four values work as bits: Horizontal 1 plus Vertical 2 gives Automatic 3. Explicit 4
// stands apart and allows no axis by itself.
VUSK_ENUM(engine::Navigation::Mode) {
  using M = engine::Navigation::Mode;
  type.value("None", M::None);
  type.value("Horizontal", M::Horizontal);
  type.value("Vertical", M::Vertical);
  type.value("Automatic", M::Automatic);
  type.value("Explicit", M::Explicit);
}

VUSK_CLASS(engine::Navigation, void) {
  type.field("mode", &Self::mode);
  type.field("selectOnUp", &Self::selectOnUp);
  type.field("selectOnDown", &Self::selectOnDown);
  type.field("selectOnLeft", &Self::selectOnLeft);
  type.field("selectOnRight", &Self::selectOnRight);
}

VUSK_CLASS(engine::Selectable, engine::Component) {
  type.field("m_Transition", &Self::m_Transition);
  type.field("m_Colors", &Self::m_Colors);
  type.field("m_SpriteState", &Self::m_SpriteState);
  type.field("m_Interactable", &Self::m_Interactable);
  type.field("m_TargetGraphic", &Self::m_TargetGraphic);
  type.field("m_Navigation", &Self::m_Navigation);
  type.property("interactable", &Self::interactable, &Self::set_interactable);
  type.property("targetGraphic", &Self::targetGraphic, &Self::set_targetGraphic);
  type.property("transition", &Self::transition, &Self::set_transition);
  // The getter returns a copy of the whole block. To change one colour through the property, read
  // the block, edit it and assign it back.
  type.property("colors", &Self::colors, &Self::set_colors);
  type.property("spriteState", &Self::spriteState, &Self::set_spriteState);
  type.property("navigation", &Self::navigation, &Self::set_navigation);
  // Has no setter, and gives the state as a plain number: a pressed widget reads as 2.
  type.property("currentSelectionState", &Self::s_currentSelectionState);
  type.method("IsInteractable", &Self::IsInteractable);
  type.method("Select", &Self::Select);
  type.method("FindSelectable", &Self::FindSelectable);
  type.method("FindSelectableOnLeft", &Self::FindSelectableOnLeft);
  type.method("FindSelectableOnRight", &Self::FindSelectableOnRight);
  type.method("FindSelectableOnUp", &Self::FindSelectableOnUp);
  type.method("FindSelectableOnDown", &Self::FindSelectableOnDown);
  // The C++ method is protected and takes the enum, so the public form with a number stands in;
  // passing 4 shows Disabled.
  type.method("DoStateTransition", &Self::s_DoStateTransition);
}

// Events are properties, not fields: a copy of a template gets events of its own.
VUSK_CLASS(engine::Button, engine::Selectable) {
  type.property("onClick", &Self::onClick, &Self::set_onClick);
}

VUSK_ENUM(engine::Toggle::ToggleTransition) {
  type.value("None", engine::Toggle::ToggleTransition::None);
  type.value("Fade", engine::Toggle::ToggleTransition::Fade);
}

VUSK_CLASS(engine::Toggle, engine::Selectable) {
  // Writing this field skips Set, so onValueChanged is not raised; writing isOn goes through Set
  // with notify on.
  type.field("m_IsOn", &Self::m_IsOn);
  type.field("toggleTransition", &Self::toggleTransition);
  type.field("graphic", &Self::graphic);
  type.field("m_Group", &Self::m_Group);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("isOn", &Self::isOn, &Self::set_isOn);
  type.property("group", &Self::group, &Self::set_group);
  type.method("SetIsOnWithoutNotify", &Self::SetIsOnWithoutNotify);
}

VUSK_CLASS(engine::ToggleGroup, engine::Component) {
  type.field("m_AllowSwitchOff", &Self::m_AllowSwitchOff);
  type.property("allowSwitchOff", &Self::allowSwitchOff, &Self::set_allowSwitchOff);
  // Takes a pointer so that null can be ignored, and passes on only the toggle, which leaves
  // `notify` at its C++ default of true.
  type.method("NotifyToggleOn", &Self::s_NotifyToggleOn);
  // A member pointer carries no default arguments, so the `true` of the header is repeated here;
  // change both together.
  type.method("SetAllTogglesOff", &Self::SetAllTogglesOff).defaults(true);
  type.method("AnyTogglesOn", &Self::AnyTogglesOn);
  type.method("ActiveToggles", &Self::ActiveToggles);
  type.method("GetFirstActiveToggle", &Self::GetFirstActiveToggle);
  type.method("EnsureValidState", &Self::EnsureValidState);
}
