/*
 * Registers the marker components and the category enum with the reflection builder under their
 * C++ names; the last three components have no fields, so only their types are made known.
 */
#include "ui/widgets/ui_identifier.h"

#include "reflect/builder.h"

VUSK_ENUM(VYK::UICategory) {
  type.value("Button", VYK::UICategory::Button);
  type.value("Title", VYK::UICategory::Title);
  type.value("Text", VYK::UICategory::Text);
  type.value("Popup", VYK::UICategory::Popup);
  type.value("Background", VYK::UICategory::Background);
  type.value("Other", VYK::UICategory::Other);
}

VUSK_CLASS(VYK::UIIdentifier, engine::Component) {
  type.field("_category", &Self::_category);
  type.field("_index", &Self::_index);
}

VUSK_CLASS(UIUtils, engine::Component) {}
VUSK_CLASS(LevelInfoUpdate, engine::Component) {}
VUSK_CLASS(LevelMgr, engine::Component) {}
