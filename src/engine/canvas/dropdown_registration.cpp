// Script-facing description of the dropdown, its options, items and event.
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/ui_event_members.h"
#include "reflect/builder.h"

// The m_ fields and the properties reach the same members by different routes. Writing "text" goes
// through set_text, which turns a missing string into an empty one, while the field names the
// member directly.
VUSK_CLASS(engine::Dropdown::OptionData, reflect::Object) {
  type.constructor<>();
  type.constructor<std::string>();
  type.constructor<reflect::Ref<engine::Sprite>>();
  type.constructor<std::string, reflect::Ref<engine::Sprite>>();
  type.field("m_Text", &Self::m_Text);
  type.field("m_Image", &Self::m_Image);
  type.property("text", &Self::get_text, &Self::set_text);
  type.property("image", &Self::image, &Self::set_image);
}

// Setting "options" copies the vector but not the options in it: both lists then hold references
// to the same OptionData objects, so a changed text shows up in both.
VUSK_CLASS(engine::Dropdown::OptionDataList, reflect::Object) {
  type.constructor<>();
  type.field("m_Options", &Self::m_Options);
  type.property("options", &Self::options, &Self::set_options);
}

VUSK_CLASS(engine::Dropdown::DropdownEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(engine::Dropdown::DropdownItem, engine::Component) {
  type.field("m_Text", &Self::m_Text);
  type.field("m_Image", &Self::m_Image);
  type.field("m_RectTransform", &Self::m_RectTransform);
  type.field("m_Toggle", &Self::m_Toggle);
  type.property("text", &Self::get_text, &Self::set_text);
  type.property("image", &Self::image, &Self::set_image);
  type.property("rectTransform", &Self::rectTransform, &Self::set_rectTransform);
  type.property("toggle", &Self::toggle, &Self::set_toggle);
}

// Fields are bound to the data members, so writing "m_Value" or "m_Options" runs none of the
// setters' work. The event is exposed only as a property, whose setter puts a new event in place
// of null.
VUSK_CLASS(engine::Dropdown, engine::Selectable) {
  type.field("m_Template", &Self::m_Template);
  type.field("m_CaptionText", &Self::m_CaptionText);
  type.field("m_CaptionImage", &Self::m_CaptionImage);
  type.field("m_ItemText", &Self::m_ItemText);
  type.field("m_ItemImage", &Self::m_ItemImage);
  type.field("m_Value", &Self::m_Value);
  type.field("m_Options", &Self::m_Options);
  type.field("m_AlphaFadeSpeed", &Self::m_AlphaFadeSpeed);
  type.property("template", &Self::get_template, &Self::set_template);
  type.property("captionText", &Self::captionText, &Self::set_captionText);
  type.property("captionImage", &Self::captionImage, &Self::set_captionImage);
  type.property("itemText", &Self::itemText, &Self::set_itemText);
  type.property("itemImage", &Self::itemImage, &Self::set_itemImage);
  type.property("options", &Self::options, &Self::set_options);
  // Assigning here notifies, since set_value calls Set with true; SetValueWithoutNotify below
  // passes false to the same function.
  type.property("value", &Self::value, &Self::set_value);
  type.property("alphaFadeSpeed", &Self::alphaFadeSpeed, &Self::set_alphaFadeSpeed);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  // The three C++ overloads share one script name: s_AddOptions takes a single list that may mix
  // texts, sprites and options.
  type.method("AddOptions", &Self::s_AddOptions);
  type.method("ClearOptions", &Self::ClearOptions);
  type.method("SetValueWithoutNotify", &Self::SetValueWithoutNotify);
  type.method("RefreshShownValue", &Self::RefreshShownValue);
  type.method("Show", &Self::Show);
  type.method("Hide", &Self::Hide);
  // The creation steps: replaceable, and open to scripts once one is replaced.
  type.method("CreateDropdownList", &Self::CreateDropdownList).hidden();
  // These steps are virtual, and a call through a pointer to a virtual member still reaches the
  // subclass's override.
  type.method("DestroyDropdownList", &Self::DestroyDropdownList).hidden();
  type.method("CreateBlocker", &Self::CreateBlocker).hidden();
  type.method("DestroyBlocker", &Self::DestroyBlocker).hidden();
  type.method("CreateItem", &Self::CreateItem).hidden();
  type.method("DestroyItem", &Self::DestroyItem).hidden();
}
