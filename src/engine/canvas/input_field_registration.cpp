// Script-facing description of the input field.
#include "engine/canvas/input_field.h"
#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

// Maps each content type to the name it goes by outside C++. The list is written by hand, so a new
// enumerator stays unknown by name until it gets a line here.
VUSK_ENUM(engine::InputField::ContentType) {
  using C = engine::InputField::ContentType;
  type.value("Standard", C::Standard);
  type.value("Autocorrected", C::Autocorrected);
  type.value("IntegerNumber", C::IntegerNumber);
  type.value("DecimalNumber", C::DecimalNumber);
  type.value("Alphanumeric", C::Alphanumeric);
  type.value("Name", C::Name);
  type.value("EmailAddress", C::EmailAddress);
  type.value("Password", C::Password);
  type.value("Pin", C::Pin);
  type.value("Custom", C::Custom);
}

// Password is the value the view code tests for when it swaps the shown text for mask characters;
// the content type of the same name is a separate setting.
VUSK_ENUM(engine::InputField::InputType) {
  using I = engine::InputField::InputType;
  type.value("Standard", I::Standard);
  type.value("AutoCorrect", I::AutoCorrect);
  type.value("Password", I::Password);
}

// The names None to EmailAddress are matched to the enumerators one by one, so the order of these
// lines doesn't have to follow the enum.
VUSK_ENUM(engine::InputField::CharacterValidation) {
  using V = engine::InputField::CharacterValidation;
  type.value("None", V::None);
  type.value("Integer", V::Integer);
  type.value("Decimal", V::Decimal);
  type.value("Alphanumeric", V::Alphanumeric);
  type.value("Name", V::Name);
  type.value("EmailAddress", V::EmailAddress);
}

// Both MultiLine values are spelled out as separate names; scripts that just need to know whether
// lines are possible can read the multiLine property below.
VUSK_ENUM(engine::InputField::LineType) {
  using L = engine::InputField::LineType;
  type.value("SingleLine", L::SingleLine);
  type.value("MultiLineSubmit", L::MultiLineSubmit);
  type.value("MultiLineNewline", L::MultiLineNewline);
}

// The event adds no members of its own here. The shared helper describes them, so a change there
// reaches this type too.
VUSK_CLASS(engine::InputFieldEvent, reflect::Object) { engine::describe_ui_event(type); }

// Made by its field; a copy's caret waits for the copied field to claim it.
VUSK_CLASS(engine::InputCaret, engine::MaskableGraphic) {}

VUSK_CLASS(engine::InputField, engine::Selectable) {
  // The m_ names are bound to the data members themselves. A write through them runs no setter, so
  // neither the label nor the caret is refreshed by it.
  type.field("m_TextComponent", &Self::m_TextComponent);
  type.field("m_Placeholder", &Self::m_Placeholder);
  type.field("m_ContentType", &Self::m_ContentType);
  type.field("m_InputType", &Self::m_InputType);
  type.field("m_LineType", &Self::m_LineType);
  type.field("m_CharacterValidation", &Self::m_CharacterValidation);
  type.field("m_CharacterLimit", &Self::m_CharacterLimit);
  type.field("m_AsteriskChar", &Self::m_AsteriskChar);
  type.field("m_CaretBlinkRate", &Self::m_CaretBlinkRate);
  type.field("m_CaretWidth", &Self::m_CaretWidth);
  type.field("m_CustomCaretColor", &Self::m_CustomCaretColor);
  // This is the stored colour. The caretColor property can give another one, because its getter
  // falls back to the colour of the text while m_CustomCaretColor is off.
  type.field("m_CaretColor", &Self::m_CaretColor);
  type.field("m_SelectionColor", &Self::m_SelectionColor);
  type.field("m_ReadOnly", &Self::m_ReadOnly);
  type.field("m_ShouldActivateOnSelect", &Self::m_ShouldActivateOnSelect);
  type.field("m_Text", &Self::m_Text);
  type.field("m_OnValueChanged", &Self::m_OnValueChanged);
  type.field("m_OnEndEdit", &Self::m_OnEndEdit);
  type.field("m_OnSubmit", &Self::m_OnSubmit);
  // Has no m_ twin in this list, unlike the three event fields above it.
  type.field("onValidateInput", &Self::m_OnValidateInput);
  // From here four members get a second, public name for the same storage. They are fields and not
  // properties, so a new mask character shows at the next label update and a new blink rate at the
  // next blink test.
  type.field("asteriskChar", &Self::m_AsteriskChar);
  type.field("caretBlinkRate", &Self::m_CaretBlinkRate);
  type.field("customCaretColor", &Self::m_CustomCaretColor);
  type.field("shouldActivateOnSelect", &Self::m_ShouldActivateOnSelect);
  // From here reads and writes go through accessors, which lets a setter do more than store:
  // set_caretColor, for one, also marks the caret for redrawing.
  type.property("text", &Self::get_text, &Self::set_text);
  type.property("textComponent", &Self::textComponent, &Self::set_textComponent);
  type.property("placeholder", &Self::placeholder, &Self::set_placeholder);
  type.property("contentType", &Self::contentType, &Self::set_contentType);
  type.property("inputType", &Self::inputType, &Self::set_inputType);
  type.property("lineType", &Self::lineType, &Self::set_lineType);
  type.property("characterValidation", &Self::characterValidation, &Self::set_characterValidation);
  type.property("characterLimit", &Self::characterLimit, &Self::set_characterLimit);
  // Bound to a getter alone, as it is derived from other state; scripts change it through
  // lineType.
  type.property("multiLine", &Self::multiLine);
  type.property("readOnly", &Self::readOnly, &Self::set_readOnly);
  type.property("caretColor", &Self::caretColor, &Self::set_caretColor);
  type.property("selectionColor", &Self::selectionColor, &Self::set_selectionColor);
  type.property("caretWidth", &Self::caretWidth, &Self::set_caretWidth);
  type.property("onValueChanged", &Self::onValueChanged, &Self::set_onValueChanged);
  type.property("onEndEdit", &Self::onEndEdit, &Self::set_onEndEdit);
  type.property("onSubmit", &Self::onSubmit, &Self::set_onSubmit);
  // Focus and cancel state have no setter here. Scripts move the focus with ActivateInputField and
  // DeactivateInputField.
  type.property("isFocused", &Self::isFocused);
  type.property("wasCanceled", &Self::wasCanceled);
  // The caret and the two selection ends are UTF-16 positions in the full text, not in the part
  // that is visible.
  type.property("caretPosition", &Self::caretPosition, &Self::set_caretPosition);
  type.property("selectionAnchorPosition", &Self::selectionAnchorPosition,
                &Self::set_selectionAnchorPosition);
  type.property("selectionFocusPosition", &Self::selectionFocusPosition, &Self::set_selectionFocusPosition);
  type.method("SetTextWithoutNotify", &Self::SetTextWithoutNotify);
  type.method("ActivateInputField", &Self::ActivateInputField);
  type.method("DeactivateInputField", &Self::DeactivateInputField);
  type.method("MoveTextStart", &Self::MoveTextStart);
  type.method("MoveTextEnd", &Self::MoveTextEnd);
  type.method("SelectAll", &Self::SelectAll);
  type.method("ForceLabelUpdate", &Self::ForceLabelUpdate);
}
