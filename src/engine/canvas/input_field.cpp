// The input field's editing: focus, typed keys and text, validation and the selection.
#include "engine/canvas/input_field.h"

#include <algorithm>

#include "base/text.h"
#include "engine/input/event_system.h"
#include "engine/input/gui_utility.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_case.h"

namespace engine {

namespace {

/// Every half of a surrogate pair has its partner.
bool well_formed(std::u16string_view units) {
  // An empty view passes. The low half is tested first, so one reached here has no high half
  // before it; a high half consumes its partner through `++i`, which runs only when a next unit
  // exists.
  for (size_t i = 0; i < units.size(); ++i) {
    if (base::is_low_surrogate(units[i])) return false;
    if (base::is_high_surrogate(units[i]) && !(i + 1 < units.size() && base::is_low_surrogate(units[++i])))
      return false;
  }
  return true;
}

/// The units of the code point starting at `i`: two for a whole pair, else one.
size_t span_at(std::u16string_view units, size_t i) {
  // A lone half at either end counts as one unit, so callers stepping by this always advance and
  // never run past the end.
  return i + 1 < units.size() && base::is_high_surrogate(units[i]) && base::is_low_surrogate(units[i + 1])
             ? 2
             : 1;
}

// ASCII only: accented letters and both halves of a surrogate pair fail here, and so are refused
// by the alphanumeric and e-mail validations.
bool is_alphanumeric(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void show_text_input(bool on) {
  if (Display* display = Display::current()) display->set_text_input(on);
}

const char16_t kWordSeparators[] = u" .,\t\r\n";

}  // namespace

InputField::InputField()
    : m_OnValueChanged(reflect::make<InputFieldEvent>()),
      m_OnEndEdit(reflect::make<InputFieldEvent>()),
      m_OnSubmit(reflect::make<InputFieldEvent>()),
      layout_(reflect::make<TextGenerator>()) {}

// The cache is checked by comparing whole strings, so a direct write to m_Text is picked up at the
// next call. The result is a reference into the cache: store() changes what it refers to, which is
// why the editing methods copy it before they edit.
const std::u16string& InputField::units() const {
  if (units_source_ != m_Text) {  // m_Text may have been written as a field
    units_ = base::utf8_to_utf16(m_Text);
    units_source_ = m_Text;
  }
  return units_;
}

void InputField::store(std::u16string units) {
  units_ = std::move(units);
  m_Text = base::utf16_to_utf8(units_);
  // Recording the encoded text as the source keeps the next units() call from decoding it again.
  // Code that changes units_ has to go through here, or the two forms drift apart.
  units_source_ = m_Text;
}

void InputField::send_value_changed() {
  const reflect::Ref<InputField> self(this);  // a listener may destroy the field
  m_OnValueChanged->Invoke(m_Text);
}

void InputField::clamp_positions() {
  // Calling units() first refreshes units_, which the lambda then reads directly.
  const auto len = static_cast<int32_t>(units().size());
  const auto snap = [&](int32_t p) {
    p = std::clamp(p, 0, len);
    // A position between the halves of a pair moves to just after it: in a text of one pair,
    // length 2, position 1 becomes 2. Positions 0 and len need no test, and skipping them keeps
    // both index reads in range.
    return p > 0 && p < len && base::is_low_surrogate(units_[p]) && base::is_high_surrogate(units_[p - 1])
               ? p + 1
               : p;
  };
  anchor_ = snap(anchor_);
  focus_ = snap(focus_);
}

void InputField::SetText(const std::string& value, bool notify) {
  if (value == m_Text) return;
  std::u16string in = base::utf8_to_utf16(value);
  // Zero is the validators' sign for refusal, so it can't also be a unit of the text.
  std::erase(in, u'\0');
  if (!multiLine()) std::erase_if(in, [](char16_t c) { return c == '\n' || c == '\r' || c == '\t'; });
  const auto limit = static_cast<size_t>(std::max(m_CharacterLimit, 0));
  std::u16string out;
  if (m_OnValidateInput || m_CharacterValidation != CharacterValidation::None) {
    // No piece grows, so the result is at most this long and clamp_positions() below pulls both
    // ends back to its end: 5 units in and 3 accepted puts the caret at 3. Without validation the
    // caret stays where it was, unless the new text is too short for it.
    anchor_ = focus_ = static_cast<int32_t>(in.size());
    for (size_t i = 0; i < in.size();) {
      const size_t n = span_at(in, i);
      std::u16string piece;
      const std::string so_far = m_OnValidateInput ? base::utf16_to_utf8(out) : std::string();
      for (size_t k = 0; k < n; ++k) {
        // The index the unit would have in the result, not in the input. After "a" is accepted,
        // the halves of a pair are offered at 1 and 2, while the text handed to the validator is
        // still "a" for both.
        const auto at = static_cast<int32_t>(out.size() + k);
        piece += m_OnValidateInput ? m_OnValidateInput(so_far, at, in[i + k]) : Validate(out, at, in[i + k]);
      }
      i += n;
      // A refused half takes its partner along.
      if (piece.find(u'\0') != std::u16string::npos || !well_formed(piece)) continue;
      // Stops instead of skipping, so a shorter piece further on can't slip in after a gap. With a
      // limit of 3 and 2 units taken, a pair would make 4, and the text ends at 2.
      if (limit && out.size() + piece.size() > limit) break;
      out += piece;
    }
  } else {
    out = std::move(in);
    // Cuts one unit shorter when the limit falls inside a pair. With a limit of 3 and the units a,
    // b, high, low, out[2] is the high half, so 2 units are kept.
    if (limit && out.size() > limit) out.resize(limit - (base::is_high_surrogate(out[limit - 1]) ? 1 : 0));
  }
  // Has to be worked out before store() replaces the old text. A value that differs from m_Text
  // can still filter down to the same text, and then no event is raised.
  const bool changed = out != units();
  store(std::move(out));
  clamp_positions();
  if (notify && changed) send_value_changed();
  UpdateLabel();
}

void InputField::set_textComponent(const reflect::Ref<Text>& text) {
  if (text == m_TextComponent) return;
  // Runs while m_TextComponent still names the old text; the new one is bound only if the field is
  // active, since OnEnable binds it otherwise.
  bind_text(false);
  m_TextComponent = text;
  if (isActiveAndEnabled()) bind_text(true);
  UpdateLabel();
}

void InputField::set_placeholder(const reflect::Ref<Graphic>& graphic) {
  m_Placeholder = graphic;
  UpdateLabel();
}

void InputField::set_contentType(ContentType type) {
  m_ContentType = type;
  switch (type) {
    case ContentType::Standard:
      m_InputType = InputType::Standard;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::Autocorrected:
      m_InputType = InputType::AutoCorrect;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::Password:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Password;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::Pin:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Password;
      m_CharacterValidation = CharacterValidation::Integer;
      break;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
    case ContentType::Alphanumeric:
    case ContentType::Name:
    case ContentType::EmailAddress: {
      // The single-line kinds that only validate, in the same order as the validations.
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      // Relies on the two enums listing these kinds in the same order, one apart: IntegerNumber 2
      // gives Integer 1, and EmailAddress 6 gives EmailAddress 5. A kind inserted into just one of
      // them breaks the mapping.
      m_CharacterValidation = static_cast<CharacterValidation>(static_cast<int>(type) - 1);
      break;
    }
    default:
      // Custom itself also lands here, and the line type, input type and validation keep their
      // values.
      m_ContentType = ContentType::Custom;  // a number no content type has
      break;
  }
  UpdateLabel();
}

void InputField::set_inputType(InputType type) {
  if (type == m_InputType) return;
  m_InputType = type;
  m_ContentType = ContentType::Custom;
  UpdateLabel();
}

void InputField::set_lineType(LineType type) {
  if (type == m_LineType) return;
  m_LineType = type;
  // Standard and Autocorrected leave the line type open in set_contentType(), so changing it does
  // not contradict them. The other content types fix a single line and become Custom.
  if (m_ContentType != ContentType::Standard && m_ContentType != ContentType::Autocorrected)
    m_ContentType = ContentType::Custom;
}

void InputField::set_characterValidation(CharacterValidation validation) {
  if (validation == m_CharacterValidation) return;
  // The text already in the field is not checked again; the new rule applies to later edits.
  m_CharacterValidation = validation;
  m_ContentType = ContentType::Custom;
}

void InputField::set_characterLimit(int32_t limit) {
  m_CharacterLimit = std::max(limit, 0);
  UpdateLabel();
}

void InputField::set_onValueChanged(const reflect::Ref<InputFieldEvent>& e) {
  // A null event is replaced by an empty one, because the code that raises it calls Invoke without
  // a null test. The two setters below do the same.
  m_OnValueChanged = e ? e : reflect::make<InputFieldEvent>();
}
void InputField::set_onEndEdit(const reflect::Ref<InputFieldEvent>& e) {
  m_OnEndEdit = e ? e : reflect::make<InputFieldEvent>();
}
void InputField::set_onSubmit(const reflect::Ref<InputFieldEvent>& e) {
  m_OnSubmit = e ? e : reflect::make<InputFieldEvent>();
}

void InputField::set_caretPosition(int32_t position) {
  anchor_ = focus_ = position;
  clamp_positions();
  UpdateLabel();
}

void InputField::set_selectionAnchorPosition(int32_t position) {
  anchor_ = position;
  clamp_positions();
  UpdateLabel();
}

void InputField::set_selectionFocusPosition(int32_t position) {
  focus_ = position;
  clamp_positions();
  UpdateLabel();
}

// Focus

void InputField::ActivateInputField() {
  if (focused_ || !m_TextComponent || !m_TextComponent->font() || !isActiveAndEnabled() || !IsInteractable())
    return;
  const auto system = EventSystem::current();
  if (!system) return;
  if (system->currentSelectedGameObject().get() != object()) {
    // A selection change is already under way, so the field does not start another inside it.
    if (system->alreadySelecting()) return;
    system->SetSelectedGameObject(reflect::Ref<SceneObject>(object()));
    // Selecting may run OnSelect, which can activate the field by itself, and handlers may move
    // the selection on. In the first case the work is done; in the second the field must not take
    // the keyboard.
    if (focused_ || system->currentSelectedGameObject().get() != object()) return;
  }
  focused_ = true;
  original_ = m_Text;
  canceled_ = false;
  show_text_input(true);
  ensure_caret();
  SelectAll();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  const reflect::Ref<InputField> self(this);
  // Cleared before any listener runs, so a listener that calls DeactivateInputField() again
  // returns at the first test and onEndEdit is not raised twice.
  focused_ = dragging_ = false;
  show_text_input(false);
  if (m_TextComponent && IsInteractable()) {
    // Goes through SetText(), so listeners that followed the edits get onValueChanged for the
    // restored text too. canceled_ stays set until the next activation, which lets an onEndEdit
    // listener read wasCanceled().
    if (canceled_) SetText(original_, true);
    anchor_ = focus_ = 0;
  }
  m_OnEndEdit->Invoke(m_Text);
  if (!destroyed()) UpdateLabel();
}

void InputField::OnSelect(reflect::Object& data) {
  Selectable::OnSelect(data);
  if (m_ShouldActivateOnSelect) ActivateInputField();
}

void InputField::OnDeselect(reflect::Object& data) {
  // Editing ends before the base class handles the deselection, so onEndEdit listeners run first.
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

void InputField::OnSubmit(reflect::Object&) {
  if (isActiveAndEnabled() && IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Brings the authored line type, input type and validation into line with the content type.
  // Custom stands for no particular set, so its authored values are kept.
  if (m_ContentType != ContentType::Custom) set_contentType(m_ContentType);
  draw_start_ = 0;
  draw_end_ = static_cast<int32_t>(units().size());
  bind_text(true);
  UpdateLabel();
}

void InputField::OnDisable() {
  bind_text(false);
  Selectable::OnDisable();  // first: out of the navigation list whatever the listeners below do
  DeactivateInputField();
  mark_caret_dirty();
}

void InputField::on_destroyed() {
  // Field and caret hold references to each other, so both sides are cleared.
  if (caret_) caret_->field = {};
  caret_ = {};
  m_OnValidateInput = {};
  Selectable::on_destroyed();
}

// Keys

void InputField::OnUpdateSelected(reflect::Object& data) {
  if (!focused_) return;
  const reflect::Ref<InputField> self(this);
  bool consumed = false;
  const std::vector<TypedEvent> typed = Input::typedEvents();  // listeners may run more frames' worth
  for (const TypedEvent& e : typed) {
    // Tested before each event, since a listener run by the previous one may have ended the
    // editing or destroyed the field. The remaining events are then dropped.
    if (!focused_ || destroyed()) break;
    consumed = true;
    if (e.key == KeyCode::None) {
      Append(base::utf8_to_utf16(e.text));
    } else if (!KeyPressed(e.key)) {
      // Return raises onSubmit and then onEndEdit; Escape has set canceled_ and raises only
      // onEndEdit. If an onSubmit listener already ended the editing, the call below does nothing.
      if (!canceled_) m_OnSubmit->Invoke(m_Text);
      DeactivateInputField();
      break;
    }
  }
  if (consumed && !destroyed()) UpdateLabel();
  // Marked as used even in a frame without typed events, so that navigation stays off for as long
  // as the field is focused.
  if (auto* base = dynamic_cast<BaseEventData*>(&data)) base->Use();
}

bool InputField::KeyPressed(KeyCode key) {
  const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
                    Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
  // The letter shortcuts need Control or Command alone; with Alt or Shift held as well they do
  // nothing. The arrows take `shift` and `ctrl` separately, so both can combine there.
  const bool ctrl_only = ctrl && !alt && !shift;
  const auto selected = [&] {
    if (m_InputType == InputType::Password) return std::string();  // a password is never copied
    // std::minmax returns references here, so `from` and `to` are aliases of anchor_ and focus_,
    // not copies. The same holds in Insert() and DeleteSelection(), where assigning either
    // position changes them.
    const auto [from, to] = std::minmax(anchor_, focus_);
    return base::utf16_to_utf8(std::u16string_view(units()).substr(from, to - from));
  };
  switch (key) {
    case KeyCode::Backspace:
      Backspace();
      return true;
    case KeyCode::Delete:
      ForwardSpace();
      return true;
    case KeyCode::Home:
      MoveTextStart(shift);
      return true;
    case KeyCode::End:
      MoveTextEnd(shift);
      return true;
    case KeyCode::A:
      if (ctrl_only) SelectAll();
      return true;
    case KeyCode::C:
      if (ctrl_only) GUIUtility::set_systemCopyBuffer(selected());
      return true;
    case KeyCode::V:
      if (ctrl_only) Append(base::utf8_to_utf16(GUIUtility::systemCopyBuffer()));
      return true;
    case KeyCode::X:
      if (ctrl_only) {
        // Copies before the deletion, while the selection still exists. A read-only field gets the
        // copy but keeps its text.
        GUIUtility::set_systemCopyBuffer(selected());
        if (!m_ReadOnly && anchor_ != focus_) {
          DeleteSelection();
          send_value_changed();
        }
      }
      return true;
    case KeyCode::LeftArrow:
      MoveLeft(shift, ctrl);
      return true;
    case KeyCode::RightArrow:
      MoveRight(shift, ctrl);
      return true;
    case KeyCode::UpArrow:
      MoveUp(shift);
      return true;
    case KeyCode::DownArrow:
      MoveDown(shift);
      return true;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      // Returning false makes OnUpdateSelected() submit and end the editing, so MultiLineSubmit
      // takes line breaks only from pasted or typed text, not from this key.
      if (m_LineType != LineType::MultiLineNewline) return false;
      Append(u"\n");
      return true;
    case KeyCode::Escape:
      canceled_ = true;
      return false;
    default:
      return true;  // typed characters arrive as text
  }
}

// Editing

void InputField::Append(std::u16string_view input) {
  if (m_ReadOnly) return;
  // Works one code point at a time, each a separate Insert() with its own onValueChanged. The
  // first piece replaces the selection and the following ones go in at the caret it leaves.
  for (size_t i = 0; i < input.size();) {
    const size_t n = span_at(input, i);
    std::u16string piece(input.substr(i, n));
    i += n;
    char16_t& c = piece[0];
    if (c == '\r') c = '\n';
    if (!multiLine() && (c == '\n' || c == '\t')) continue;
    if ((c < ' ' && c != '\n' && c != '\t') || c == 0x7F || !well_formed(piece)) continue;
    Insert(piece);
    if (!focused_ || destroyed()) return;  // a listener ended the editing
  }
}

void InputField::Insert(std::u16string_view piece) {
  const auto [from, to] = std::minmax(anchor_, focus_);
  // The edit is made on a copy, so a refused piece leaves both the text and the selection as they
  // were.
  std::u16string text = units();
  text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  // Each unit goes through the validator, both halves of a pair too; the pair stays whole or goes.
  std::u16string out;
  const std::string before = m_OnValidateInput ? base::utf16_to_utf8(text) : std::string();
  bool refused = false;
  for (size_t k = 0; k < piece.size(); ++k) {
    const auto at = static_cast<int32_t>(from + static_cast<int32_t>(k));
    char16_t c = piece[k];
    if (m_OnValidateInput) {
      c = m_OnValidateInput(before, at, c);
    } else if (m_CharacterValidation != CharacterValidation::None) {
      c = Validate(text, at, c);
    }
    refused = refused || c == 0;
    out += c;
  }
  if (refused || !well_formed(out)) return;
  const bool had_selection = from != to;
  const bool fits =
      m_CharacterLimit <= 0 || text.size() + out.size() <= static_cast<size_t>(m_CharacterLimit);
  // When the piece is too long but something was selected, the selection is still deleted. With a
  // limit of 5 and one of 5 units selected, a pair would make 4 + 2 = 6: the text becomes 4 units,
  // without the pair, and the caret goes to `from`.
  if (!fits && !had_selection) return;
  if (fits) text.insert(static_cast<size_t>(from), out);
  store(std::move(text));
  // The right side is computed in full before either position is assigned, which matters because
  // `from` refers to one of them.
  anchor_ = focus_ = from + (fits ? static_cast<int32_t>(out.size()) : 0);
  send_value_changed();
}

// Raises no event; the callers do so once the whole edit is done.
void InputField::DeleteSelection() {
  if (m_ReadOnly || anchor_ == focus_) return;
  const auto [from, to] = std::minmax(anchor_, focus_);
  std::u16string text = units();
  text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  store(std::move(text));
  anchor_ = focus_ = from;
}

void InputField::Backspace() {
  if (m_ReadOnly) return;
  if (anchor_ != focus_) {
    DeleteSelection();
  } else if (focus_ > 0) {
    const std::u16string& text = units();
    const int32_t n =
        focus_ >= 2 && base::is_low_surrogate(text[focus_ - 1]) && base::is_high_surrogate(text[focus_ - 2])
            ? 2
            : 1;
    std::u16string rest = text;
    rest.erase(static_cast<size_t>(focus_ - n), static_cast<size_t>(n));
    store(std::move(rest));
    // The anchor follows the caret; left behind, it would turn the removed span into a selection.
    anchor_ = focus_ -= n;
  } else {
    return;
  }
  send_value_changed();
}

void InputField::ForwardSpace() {
  if (m_ReadOnly) return;
  if (anchor_ != focus_) {
    DeleteSelection();
  } else if (focus_ < static_cast<int32_t>(units().size())) {
    std::u16string rest = units();
    // The caret keeps its index, because the text after it moves up to meet it.
    rest.erase(static_cast<size_t>(focus_), span_at(rest, static_cast<size_t>(focus_)));
    store(std::move(rest));
  } else {
    return;
  }
  send_value_changed();
}

char16_t InputField::Validate(const std::u16string& text, int32_t pos, char16_t ch) const {
  const auto len = static_cast<int32_t>(text.size());
  // Reads past either end give 0, which matches none of the characters tested below, so the edges
  // of the text need no cases of their own.
  const auto at = [&](int32_t i) { return i >= 0 && i < len ? text[i] : u'\0'; };
  switch (m_CharacterValidation) {
    case CharacterValidation::None:
      return ch;
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
      // Nothing goes before a leading minus; a minus only leads; one decimal point.
      if (pos == 0 && at(0) == '-') return 0;
      if (ch >= '0' && ch <= '9') return ch;
      if (ch == '-' && pos == 0) return ch;
      // Point and comma count as the same mark: after "1,5" neither another comma nor a point is
      // accepted.
      const bool has_point = text.find_first_of(u".,") != std::u16string::npos;
      if ((ch == '.' || ch == ',') && m_CharacterValidation == CharacterValidation::Decimal && !has_point)
        return ch;
      return 0;
    }
    case CharacterValidation::Alphanumeric:
      return is_alphanumeric(ch) ? ch : 0;
    case CharacterValidation::Name: {
      // Capitalised words, single blanks between them, at most one apostrophe.
      const char16_t before = at(pos - 1), after = at(pos);
      if (!base::is_surrogate(ch) && is_letter(ch)) {
        // Case is corrected, not refused: "jOHN" typed in order becomes "John". After an
        // apostrophe a letter keeps its case, so both "O'Brien" and "O'brien" can be typed.
        if (is_lower(ch) && (pos == 0 || before == ' ')) return static_cast<char16_t>(to_upper_char(ch));
        if (is_upper(ch) && pos > 0 && before != ' ' && before != '\'')
          return static_cast<char16_t>(to_lower_char(ch));
        return ch;
      }
      const bool next_to_gap = before == ' ' || before == '\'' || after == ' ' || after == '\'';
      if (ch == '\'' && !next_to_gap && text.find(u'\'') == std::u16string::npos) return ch;
      if (ch == ' ' && pos != 0 && !next_to_gap) return ch;
      return 0;
    }
    case CharacterValidation::EmailAddress: {
      if (is_alphanumeric(ch)) return ch;
      if (ch == '@') return text.find(u'@') == std::u16string::npos ? ch : 0;
      if (std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(ch) != std::u16string_view::npos) return ch;
      // Only a point directly beside another is refused, on either side of the caret.
      if (ch == '.') return at(pos - 1) != '.' && at(pos) != '.' ? ch : 0;
      return 0;
    }
  }
  return 0;
}

// The selection

void InputField::SelectAll() {
  // The focus end goes to the start, so caretPosition reads 0 after selecting everything; for
  // "abc" the anchor is 3.
  anchor_ = static_cast<int32_t>(units().size());
  focus_ = 0;
  UpdateLabel();
}

void InputField::MoveTextStart(bool shift) {
  focus_ = 0;
  if (!shift) anchor_ = focus_;
  UpdateLabel();
}

void InputField::MoveTextEnd(bool shift) {
  focus_ = static_cast<int32_t>(units().size());
  if (!shift) anchor_ = focus_;
  UpdateLabel();
}

void InputField::MoveLeft(bool shift, bool ctrl) {
  if (anchor_ != focus_ && !shift) {
    // Without shift, a selection only collapses to its left edge, even with `ctrl` held: anchor 5
    // and focus 2 both become 2.
    anchor_ = focus_ = std::min(anchor_, focus_);
    return;
  }
  const std::u16string& text = units();
  int32_t p = focus_;
  if (ctrl) {
    // To the start of this word, or of the one before.
    const size_t found =
        p < 2 ? std::u16string::npos : text.find_last_of(kWordSeparators, static_cast<size_t>(p - 2));
    p = found == std::u16string::npos ? 0 : static_cast<int32_t>(found) + 1;
  } else if (p > 0) {
    p -= p >= 2 && base::is_low_surrogate(text[p - 1]) && base::is_high_surrogate(text[p - 2]) ? 2 : 1;
  }
  // The label is not refreshed here; OnUpdateSelected() does that once after all of the frame's
  // keys.
  focus_ = p;
  if (!shift) anchor_ = p;
}

void InputField::MoveRight(bool shift, bool ctrl) {
  if (anchor_ != focus_ && !shift) {
    anchor_ = focus_ = std::max(anchor_, focus_);
    return;
  }
  const std::u16string& text = units();
  const auto len = static_cast<int32_t>(text.size());
  int32_t p = focus_;
  if (ctrl) {
    // Past the next separator.
    const size_t found =
        p + 1 >= len ? std::u16string::npos : text.find_first_of(kWordSeparators, static_cast<size_t>(p + 1));
    p = found == std::u16string::npos ? len : static_cast<int32_t>(found) + 1;
  } else if (p < len) {
    p += static_cast<int32_t>(span_at(text, static_cast<size_t>(p)));
  }
  focus_ = p;
  if (!shift) anchor_ = p;
}

void InputField::MoveUp(bool shift) {
  // A selection collapses to its upper edge first, and the line step starts from there. With shift
  // the anchor stays and only the focus moves.
  if (anchor_ != focus_ && !shift) anchor_ = focus_ = std::min(anchor_, focus_);
  focus_ = multiLine() ? line_step(focus_, -1) : 0;
  if (!shift) anchor_ = focus_;
}

void InputField::MoveDown(bool shift) {
  if (anchor_ != focus_ && !shift) anchor_ = focus_ = std::max(anchor_, focus_);
  // A single line has nothing below it, so the caret goes to the end of the text, as MoveUp() goes
  // to the start.
  focus_ = multiLine() ? line_step(focus_, 1) : static_cast<int32_t>(units().size());
  if (!shift) anchor_ = focus_;
}

}  // namespace engine
