#pragma once
// The input field: a selectable that edits text typed on the keyboard. It shows the text through a
// Text it does not own, and draws its caret and selection on a child graphic beneath that text.
#include <cstdint>
#include <string>

#include "engine/canvas/selectable.h"
#include "engine/input/key_code.h"
#include "engine/text/text.h"

namespace engine {

class InputField;

/// The caret and selection quads of an input field, in the space of the field's text. Made by the
/// field beside its text; one whose field is gone draws nothing.
class InputCaret : public MaskableGraphic {
 public:
  InputCaret();
  reflect::Ref<InputField> field;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void on_destroyed() override;
};

class InputFieldEvent : public UIEvent<std::string> {};

/// Positions are UTF-16 units, as scripts count them: caretPosition is the focus end of the
/// selection, selectionAnchorPosition its other end. A character outside the basic plane is always
/// added, kept and removed as a whole pair.
///
/// Editing happens while focused: from activation (a click, a submit, or ActivateInputField)
/// until deactivation (Return on a single line, Escape, which restores the text it had,
/// the selection moving elsewhere, or being disabled), which raises onEndEdit. While focused the
/// field takes the keyboard from navigation.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISubmitHandler {
 public:
  enum class ContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
  };
  enum class InputType : int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class CharacterValidation : int32_t {
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5
  };
  enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  /// (text before the character, without the selection; index the unit goes to; the unit) -> the
  /// unit to add, or 0 to refuse it. Called once per UTF-16 unit, both halves of a pair included.
  using OnValidateInput = reflect::Delegate<char16_t(std::string, int32_t, char16_t)>;

  InputField();

  // Authored values.
  reflect::Ref<Text> m_TextComponent;
  reflect::Ref<Graphic> m_Placeholder;
  ContentType m_ContentType = ContentType::Standard;
  InputType m_InputType = InputType::Standard;
  LineType m_LineType = LineType::SingleLine;
  CharacterValidation m_CharacterValidation = CharacterValidation::None;
  int32_t m_CharacterLimit = 0;  ///< UTF-16 units; 0 for none
  char16_t m_AsteriskChar = u'*';
  float m_CaretBlinkRate = 0.85f;  ///< blinks a second; 0 keeps the caret on
  int32_t m_CaretWidth = 1;
  bool m_CustomCaretColor = false;
  Color m_CaretColor{50.f / 255, 50.f / 255, 50.f / 255, 1};
  Color m_SelectionColor{168.f / 255, 206.f / 255, 1, 192.f / 255};
  bool m_ReadOnly = false;
  bool m_ShouldActivateOnSelect = true;
  std::string m_Text;
  reflect::Ref<InputFieldEvent> m_OnValueChanged, m_OnEndEdit, m_OnSubmit;
  OnValidateInput m_OnValidateInput;

  const std::string& get_text() const { return m_Text; }
  /// Validated unit by unit and cut to the limit as typing would be; raises onValueChanged when it
  /// changed. nil reads as "".
  void set_text(const std::optional<std::string>& text) { SetText(text.value_or(std::string()), true); }
  void SetTextWithoutNotify(const std::optional<std::string>& text) {
    SetText(text.value_or(std::string()), false);
  }
  reflect::Ref<Text> textComponent() const { return m_TextComponent; }
  void set_textComponent(const reflect::Ref<Text>& text);
  reflect::Ref<Graphic> placeholder() const { return m_Placeholder; }
  void set_placeholder(const reflect::Ref<Graphic>& graphic);
  ContentType contentType() const { return m_ContentType; }
  /// Sets the line type, input type and validation the content type stands for.
  void set_contentType(ContentType type);
  InputType inputType() const { return m_InputType; }
  void set_inputType(InputType type);
  LineType lineType() const { return m_LineType; }
  void set_lineType(LineType type);
  CharacterValidation characterValidation() const { return m_CharacterValidation; }
  void set_characterValidation(CharacterValidation validation);
  int32_t characterLimit() const { return m_CharacterLimit; }
  /// A text already longer keeps its length until edited.
  void set_characterLimit(int32_t limit);
  bool multiLine() const { return m_LineType != LineType::SingleLine; }
  bool readOnly() const { return m_ReadOnly; }
  void set_readOnly(bool on) { m_ReadOnly = on; }
  Color caretColor() const;
  void set_caretColor(Color color);
  Color selectionColor() const { return m_SelectionColor; }
  void set_selectionColor(Color color);
  int32_t caretWidth() const { return m_CaretWidth; }
  void set_caretWidth(int32_t width);
  reflect::Ref<InputFieldEvent> onValueChanged() const { return m_OnValueChanged; }
  reflect::Ref<InputFieldEvent> onEndEdit() const { return m_OnEndEdit; }
  reflect::Ref<InputFieldEvent> onSubmit() const { return m_OnSubmit; }
  void set_onValueChanged(const reflect::Ref<InputFieldEvent>& e);
  void set_onEndEdit(const reflect::Ref<InputFieldEvent>& e);
  void set_onSubmit(const reflect::Ref<InputFieldEvent>& e);

  bool isFocused() const { return focused_; }
  /// Whether the last edit ended with Escape.
  bool wasCanceled() const { return canceled_; }
  int32_t caretPosition() const { return focus_; }
  /// Moves both ends of the selection there.
  void set_caretPosition(int32_t position);
  int32_t selectionAnchorPosition() const { return anchor_; }
  void set_selectionAnchorPosition(int32_t position);
  int32_t selectionFocusPosition() const { return focus_; }
  void set_selectionFocusPosition(int32_t position);

  /// Selects the field and starts editing with the whole text selected. Does nothing without an
  /// active, interactable field and a text component with a font.
  void ActivateInputField();
  /// Ends editing: onEndEdit with the final text. Does nothing while not editing.
  void DeactivateInputField();
  void MoveTextStart(bool shift);
  void MoveTextEnd(bool shift);
  void SelectAll();
  /// Shows the text again now (the text component, placeholder and caret).
  void ForceLabelUpdate() { UpdateLabel(); }

  void OnSelect(reflect::Object& data) override;
  void OnDeselect(reflect::Object& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  /// Reads this frame's typed keys and text while focused, and keeps them from navigation.
  void OnUpdateSelected(reflect::Object& data) override;
  /// Starts editing a selected field that is not being edited.
  void OnSubmit(reflect::Object& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// What the caret graphic draws: the caret, or the selection, while focused.
  void PopulateCaret(VertexHelper& vh);

 protected:
  /// Checks one unit against the character validation; 0 refuses it.
  virtual char16_t Validate(const std::u16string& text, int32_t pos, char16_t ch) const;
  /// Handles one typed key; false when it ends editing.
  virtual bool KeyPressed(KeyCode key);
  void on_destroyed() override;

 private:
  void SetText(const std::string& value, bool notify);
  void UpdateLabel();
  /// Inserts `units` at the caret over the selection, through the validator and the limit.
  void Append(std::u16string_view units);
  void Insert(std::u16string_view units);
  void DeleteSelection();
  void Backspace();
  void ForwardSpace();
  void MoveLeft(bool shift, bool ctrl);
  void MoveRight(bool shift, bool ctrl);
  void MoveUp(bool shift);
  void MoveDown(bool shift);
  /// The field's text in UTF-16 units, kept in step with m_Text.
  const std::u16string& units() const;
  void store(std::u16string units);
  void send_value_changed();
  void clamp_positions();
  void mark_caret_dirty();
  void on_text_dirty();
  void ensure_caret();
  void bind_text(bool on);
  std::u16string shown_units() const;
  void fit_draw_range(const std::u16string& shown);
  int32_t index_at(Vector2 screen, const Camera* camera);
  int32_t line_step(int32_t position, int32_t direction) const;
  bool caret_on() const;

  mutable std::u16string units_;
  mutable std::string units_source_;
  std::string original_;  // the text editing began with, restored by Escape
  int32_t anchor_ = 0, focus_ = 0;
  int32_t draw_start_ = 0, draw_end_ = 0;
  bool focused_ = false;
  bool canceled_ = false;
  bool dragging_ = false;
  bool updating_label_ = false;
  bool text_bound_ = false;
  bool caret_shown_ = false;
  float blink_start_ = 0;
  reflect::Ref<InputCaret> caret_;
  reflect::Ref<TextGenerator> layout_;  // the whole shown text, for scrolling and line moves
};

}  // namespace engine
