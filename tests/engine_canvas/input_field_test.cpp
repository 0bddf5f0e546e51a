// The input field and keyboard navigation, driven from scripts through injected touches, keys and
// text, as a player would.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/text/font.h"
#include "script/state.h"
#include "support/render_fixture.h"

using engine::InputField;
using reflect::Ref;

namespace canvastest {
namespace {

/// A backdrop and one field "Name" (300x40, centred at screen (640, 460)) with a text and a
/// placeholder, an event system, and scripts that reach the field as `field`.
class Fields : public CanvasTest {
 protected:
  Fields() {
    // Input state is global. Resetting it here and in the destructor keeps held keys and touches
    // of one test out of the next.
    engine::Input::reset();
    auto events = world.create_object("EventSystem");
    system = events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    root->AddComponent<engine::GraphicRaycaster>();
    // Covers the whole screen, so a tap beside the field still hits a graphic. It is added before
    // the field and so lies beneath it.
    add<engine::Image>("Backdrop", {1280, 720});
    // Canvas positions count from the centre with y upwards: (0, 100) on 1280 by 720 is (640, 360
    // + 100) on the screen, which is where the tests tap.
    field_object = node("Name", {300, 40}, {0, 100});
    field_object->AddComponent<engine::Image>();
    label = add<engine::Text>("Text", {280, 40}, {}, field_object.get());
    label->set_font(engine::Font::GetDefault());
    label->set_fontSize(20);
    auto hint = add<engine::Text>("Placeholder", {280, 40}, {}, field_object.get());
    hint->set_font(engine::Font::GetDefault());
    hint->set_text(std::string("Enter a name"));
    field = field_object->AddComponent<InputField>();
    field->set_textComponent(label);
    field->set_placeholder(hint);
    lua.set_global("field", reflect::Value(Ref<reflect::Object>(field)));
    lua.run(R"(
      I = Host.Engine.Input
      K = Host.Engine.KeyCode
      function key(code, ...)  -- a tap of `code` with the modifiers held
        for _, m in ipairs({...}) do I.InjectKey(m, true) end
        I.InjectKey(code, true)
      end
      function release(code, ...)
        I.InjectKey(code, false)
        for _, m in ipairs({...}) do I.InjectKey(m, false) end
      end
    )");
    frame();
  }
  ~Fields() override {
    // The script state is a member of this class and is destroyed before the base class's members,
    // so an edit ended later would call listeners in a dead state.
    root->SetActive(false);  // ends any edit while its listeners' scripts still run
    engine::Input::reset();
  }

  void run(const std::string& code) { lua.run(code); }
  // The chunk must return a value, as the first result is read without a check.
  std::string text(const std::string& code) { return lua.run(code)[0].as_text(); }
  void tap(float x, float y) {
    // The press and the release get a frame each, so the input module can handle them as separate
    // steps.
    engine::Input::inject_touch(1, engine::TouchPhase::Began, {x, y});
    frame();
    engine::Input::inject_touch(1, engine::TouchPhase::Ended, {x, y});
    frame();
  }
  void type(const std::string& utf8) {
    // The text travels as a global and not inside the chunk, so quotes and line breaks in it need
    // no escaping.
    lua.set_global("typed", reflect::Value(utf8));
    run("I.InjectText(typed)");
    frame();
  }
  /// Presses and releases, each in a frame of its own.
  void key(const std::string& keys) {
    // The string is pasted in as Lua arguments, the key first and its modifiers after it: "K.A,
    // K.LeftControl" presses Control, then A. The release goes the other way round, so the
    // modifiers are held for the whole tap.
    run("key(" + keys + ")");
    frame();
    run("release(" + keys + ")");
    frame();
  }

  script::ScriptState lua;
  Ref<engine::EventSystem> system;
  Ref<engine::SceneObject> field_object;
  Ref<engine::Text> label;
  Ref<InputField> field;
};

TEST_F(Fields, TypingEditsTheFocusedFieldAndReturnEndsTheEdit) {
  run(R"(
    ends, submits, changes = {}, {}, {}
    field.onEndEdit:AddListener(function(t) ends[#ends + 1] = t end)
    field.onSubmit:AddListener(function(t) submits[#submits + 1] = t end)
    field.onValueChanged:AddListener(function(t) changes[#changes + 1] = t end)
  )");
  EXPECT_FALSE(field->isFocused());
  tap(640, 460);
  EXPECT_TRUE(field->isFocused());
  // Focus alone does not hide the placeholder; it goes once there is text.
  EXPECT_TRUE(field->placeholder()->enabled());

  type("hello");
  key("K.Backspace");
  key("K.LeftArrow");  // the arrow moves the caret, not the selection
  type("X");
  // "hello" loses its o, the caret steps from 4 to 3, and X goes in before the last l. The caret
  // then stands after X, at 4.
  EXPECT_EQ(text("return field.text"), "helXl");
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_EQ(system->currentSelectedGameObject(), field_object);
  EXPECT_FALSE(field->placeholder()->enabled());

  key("K.Home, K.LeftShift");  // selects back to the start
  type("Y");
  // The selection ran from the caret at 4 back to 0, so Y replaces "helX" and leaves the l.
  EXPECT_EQ(field->get_text(), "Yl");
  key("K.A, K.LeftControl");
  key("K.C, K.LeftControl");
  // Drops the selection made for copying. Without this the paste would replace the text instead of
  // extending it.
  key("K.End");
  key("K.V, K.LeftControl");
  EXPECT_EQ(text("return Host.Engine.GUIUtility.systemCopyBuffer"), "Yl");
  EXPECT_EQ(field->get_text(), "YlYl");
  key("K.Delete");  // nothing after the caret
  key("K.LeftArrow, K.LeftShift");
  key("K.Delete");
  // The first Delete had nothing to remove. Shift with the arrow then selects the last l, and the
  // second Delete removes that selection.
  EXPECT_EQ(field->get_text(), "YlY");

  key("K.Return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(text("return table.concat(submits, ',') .. '|' .. table.concat(ends, ',')"), "YlY|YlY");
  // The first change is "h" although the five letters were injected together, so listeners hear of
  // typed text character by character.
  EXPECT_EQ(text("return #changes .. ' ' .. changes[1] .. ' ' .. changes[#changes]"), "11 h YlY");
  EXPECT_EQ(label->get_text(), "YlY");
  // Return again starts editing the field that is still selected.
  key("K.Return");
  EXPECT_TRUE(field->isFocused());
}

TEST_F(Fields, ClickingElsewhereEndsTheEditAndEscapeRestoresTheText) {
  run("ends = {} field.onEndEdit:AddListener(function(t) ends[#ends + 1] = t end)");
  tap(640, 460);
  type("abc");
  tap(100, 100);  // the backdrop
  EXPECT_FALSE(field->isFocused());
  // Hitting a graphic that cannot be selected clears the selection, which ends the edit.
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
  tap(640, 460);
  EXPECT_EQ(field->selectionAnchorPosition(), 3);  // focusing selects the whole text
  EXPECT_EQ(field->selectionFocusPosition(), 0);
  // Replaces "abc", which was selected on focusing, so there is an edit for Escape to undo.
  type("zz");
  key("K.Escape");
  EXPECT_EQ(field->get_text(), "abc");
  EXPECT_TRUE(field->wasCanceled());
  // One entry for each edit. The cancelled one reports the restored text, not "zz".
  EXPECT_EQ(text("return table.concat(ends, ',')"), "abc,abc");
}

TEST_F(Fields, AValidatorSeesEveryUtf16UnitAndNeverLeavesHalfAPair) {
  struct Case {
    const char* refuse;  // the units the validator turns into NUL
    const char* kept;    // of "a😀b" typed
    const char* calls;   // index:unit of each call
    const char* set;     // of "x😀y" set by a script
  };
  // The emoji is the pair d83d, de00. The low half is offered at index 2 even when the high half
  // was refused, and refusing either half drops both. The b that follows is then at index 1 if the
  // pair was dropped and at 3 if it was kept.
  const Case cases[] = {
      {"c >= 0xD800 and c <= 0xDFFF", "ab", "0:61 1:d83d 2:de00 1:62", "xy"},
      {"c >= 0xD800 and c <= 0xDBFF", "ab", "0:61 1:d83d 2:de00 1:62", "xy"},  // the low half would be lone
      {"c >= 0xDC00 and c <= 0xDFFF", "ab", "0:61 1:d83d 2:de00 1:62", "xy"},
      {"false", "a\U0001F600b", "0:61 1:d83d 2:de00 3:62", "x\U0001F600y"},
      {"c == 0x62", "a\U0001F600", "0:61 1:d83d 2:de00 3:62", "x\U0001F600y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuse);
    // Each case starts from an idle, empty field. Ending the edit first means the activation below
    // begins a new one, and the silent setter raises no change event.
    field->DeactivateInputField();
    field->SetTextWithoutNotify(std::string());
    // The condition of the case becomes part of the Lua validator; returning 0 refuses the unit.
    // The call list is emptied here for every case.
    run(std::string("calls = {} field.onValidateInput = function(text, index, c) "
                    "calls[#calls + 1] = index .. ':' .. string.format('%x', c) if ") +
        c.refuse + " then return 0 end return c end");
    field->ActivateInputField();
    type("a\U0001F600b");
    EXPECT_EQ(field->get_text(), c.kept);
    // Read before the script assignment below, which runs the validator again and would add to the
    // list.
    EXPECT_EQ(text("return table.concat(calls, ' ')"), c.calls);
    // A text set by a script passes the same validator.
    run("field.text = 'x\\u{1F600}y'");
    EXPECT_EQ(field->get_text(), c.set);
  }
  // The last case left three units after typing, so the caret can only have reached 4 because
  // assigning the text moved it to the end.
  EXPECT_EQ(field->caretPosition(), 4);  // units: x, two halves, y
}

TEST_F(Fields, TheCharacterLimitCountsUtf16Units) {
  struct Case {
    int limit;
    const char* typed;
    const char* kept;
  };
  // A pair costs two units. With a limit of 3, "a" and the emoji fill the field and b and c are
  // dropped. With 2, the pair would need a third unit, so it is skipped whole, and the later b
  // still fits. A limit of 0 means no limit.
  const Case cases[] = {
      {3, "a\U0001F600bc", "a\U0001F600"},
      {2, "a\U0001F600b", "ab"},  // the pair does not fit after "a"
      {1, "\U0001F600a", "a"},
      {0, "\U0001F600\U0001F600", "\U0001F600\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->DeactivateInputField();
    field->SetTextWithoutNotify(std::string());
    run("field.characterLimit = " + std::to_string(c.limit));
    field->ActivateInputField();
    type(c.typed);
    EXPECT_EQ(field->get_text(), c.kept);
  }
  run("field.characterLimit = 2 field.text = 'a\\u{1F600}'");
  // The assigned text has 1 + 2 = 3 units for a limit of 2. It is cut before the pair and not
  // through it.
  EXPECT_EQ(field->get_text(), "a");
}

TEST_F(Fields, ContentTypesValidateWhatIsTyped) {
  struct Case {
    InputField::ContentType type;
    const char* typed;
    const char* kept;
    const char* shown;
  };
  using T = InputField::ContentType;
  // Refused characters are skipped and typing goes on. A minus counts only at the start, and a
  // decimal takes one separator. A name gets capitals, single spaces and one apostrophe. An
  // address takes one @ and no two dots in a row.
  const Case cases[] = {
      {T::IntegerNumber, "-12a3-4.5", "-12345", "-12345"},
      {T::DecimalNumber, "-1.2,3", "-1.23", "-1.23"},
      {T::Alphanumeric, "a-b c1", "abc1", "abc1"},
      {T::Name, "john  o'ne'il", "John O'neil", "John O'neil"},
      {T::EmailAddress, "a@b@c..d", "a@bc.d", "a@bc.d"},
      {T::Pin, "12ab3", "123", "***"},
      {T::Password, "pw\n", "pw", "**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->DeactivateInputField();
    field->SetTextWithoutNotify(std::string());
    run("field.contentType = " + std::to_string(static_cast<int>(c.type)));
    field->ActivateInputField();
    type(c.typed);
    EXPECT_EQ(field->get_text(), c.kept);
    // The label shows one asterisk per character for the hidden types, while the field keeps the
    // real text.
    EXPECT_EQ(label->get_text(), c.shown);
  }
  // A password is not copied.
  run("Host.Engine.GUIUtility.systemCopyBuffer = 'before'");
  // Relies on the password case being last in the table: the field still has that type and holds
  // "pw".
  key("K.A, K.LeftControl");
  key("K.C, K.LeftControl");
  EXPECT_EQ(text("return Host.Engine.GUIUtility.systemCopyBuffer"), "");
}

TEST_F(Fields, ArrowKeysMoveTheSelectionAndReturnClicksTheSelectedButton) {
  // Takes the field out of the navigation, leaving the four buttons.
  field_object->SetActive(false);
  run("clicks = {}");
  // Two by two, with y upwards, so the pair at -250 is the lower row.
  for (const auto& [name, x, y] : {std::tuple{"TL", -100.f, -100.f}, std::tuple{"TR", 100.f, -100.f},
                                   std::tuple{"BL", -100.f, -250.f}, std::tuple{"BR", 100.f, -250.f}}) {
    auto o = node(name, {80, 40}, {x, y});
    o->AddComponent<engine::Image>();
    auto button = o->AddComponent<engine::Button>();
    // The button becomes a Lua global under its own name, which the chunk below and the later ones
    // use.
    lua.set_global(name, reflect::Value(Ref<reflect::Object>(button)));
    run(std::string(name) + ".onClick:AddListener(function() clicks[#clicks + 1] = '" + name + "' end)");
  }
  // Needs something to be selected, since the result is used without a null check.
  const auto selected = [&] { return system->currentSelectedGameObject()->name(); };
  // Selecting from the script adds no click, which the final check on the click list relies on.
  run("system = Host.Engine.EventSystem.current system:SetSelectedGameObject(TL.gameObject)");
  const std::pair<const char*, const char*> moves[] = {
      {"K.RightArrow", "TR"}, {"K.DownArrow", "BR"},
      {"K.LeftArrow", "BL"},  {"K.LeftArrow", "BL"},  // nothing further that way
      {"K.UpArrow", "TL"},
  };
  // The moves form a chain, each starting where the last one ended: TL, TR, BR, BL, BL, TL.
  // Reordering the table changes the expected names.
  for (const auto& [arrow, expected] : moves) {
    key(arrow);
    EXPECT_EQ(selected(), expected) << arrow;
  }
  // Explicit navigation goes where it is told, and nowhere it is not.
  run("local n = TL.navigation n.mode = 4 n.selectOnRight = BR TL.navigation = n");
  key("K.RightArrow");
  // The same key led from TL to TR before; the explicit target overrides the neighbour on that
  // side.
  EXPECT_EQ(selected(), "BR");
  run("system:SetSelectedGameObject(TL.gameObject)");
  key("K.DownArrow");
  // BL lies right below, but no target was given for down, so the selection stays.
  EXPECT_EQ(selected(), "TL");
  key("K.Return");
  EXPECT_EQ(text("return table.concat(clicks, ',')"), "TL");
}

TEST_F(Fields, AFieldFromATemplateAndItsCopyEditOnTheirOwn) {
  field_object->SetActive(false);
  // The text component is named by a reference to the child "Text", which has to be resolved once
  // the children exist.
  const auto made = engine::load_template(R"({
    "name": "Search", "rect": {"sizeDelta": [300, 40]},
    "components": [
      {"type": "Image"},
      {"type": "InputField", "fields": {"m_TextComponent": {"ref": "Text", "component": "Text"},
                                        "m_ContentType": 2, "m_CharacterLimit": 4, "m_Text": "12"}}
    ],
    "children": [{"name": "Text", "rect": {"sizeDelta": [280, 40]}, "components": [{"type": "Text"}]}]
  })");
  auto original = engine::Instantiate(*made, &root->transform(), false);
  auto first = original->GetComponent<InputField>();
  first->textComponent()->set_font(engine::Font::GetDefault());
  first->ActivateInputField();  // makes its caret, which a copy takes along
  frame();
  auto copy = engine::Instantiate(*original, &root->transform(), false);
  auto second = copy->GetComponent<InputField>();
  EXPECT_EQ(second->get_text(), "12");
  second->ActivateInputField();
  // One field is edited at a time: activating the copy ends the edit of the original.
  EXPECT_FALSE(first->isFocused());
  type("3x456");
  // Activation selected "12", so the 3 replaces it. The x is refused, and 4, 5 and 6 fill the
  // limit of four.
  EXPECT_EQ(second->get_text(), "3456");  // digits only, four at most
  EXPECT_EQ(first->get_text(), "12");
  // The copy's reference must point at its own child; if it still pointed at the original's text,
  // the typed digits would show there.
  EXPECT_EQ(second->textComponent()->get_text(), "3456");
  // Each field draws into a caret of its own, beside its own text.
  const auto carets = [](engine::SceneObject& o) {
    int n = 0;
    // Looks at direct children only, as the caret is a sibling of the text.
    for (const auto& child : o.transform().children()) n += child->GetComponent<engine::InputCaret>() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(carets(*original), 1);
  // The copy already brought a caret along, so activating it must take that one over and not add a
  // second.
  EXPECT_EQ(carets(*copy), 1);
  // The caret is the first child, which puts it beneath the text in drawing order.
  EXPECT_GT(
      copy->transform().GetChild(0).object()->GetComponent<engine::InputCaret>()->mesh()->vertices.size(),
      0u);
}

// The caret and the selection drawn beneath the text, on a real frame.
TEST(InputFieldPixels, TheCaretAndTheSelectionDrawWhileFocused) {
  // This test does not use the fixture above, so it resets the global input itself at both ends.
  engine::Input::reset();
  render_test::RenderFixture f(160, 120);
  f.world.create_object("EventSystem")->AddComponent<engine::EventSystem>();
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  const auto ui = [&](engine::SceneObject& parent, const char* name, glm::vec2 size) {
    auto o = f.world.create_object(name);
    auto& r = o->transform().upgrade();
    r.SetParent(&parent.transform(), false);
    r.set_size_delta(size);
    return o;
  };
  auto field_object = ui(*root, "Field", {140, 40});  // (10, 40)..(150, 80) on the screen
  auto label = ui(*field_object, "Text", {140, 40})->AddComponent<engine::Text>();
  label->set_font(engine::Font::GetDefault());
  label->set_fontSize(24);
  label->set_alignment(engine::TextAnchor::MiddleLeft);
  auto field = field_object->AddComponent<InputField>();
  field->set_textComponent(label);
  // No blinking, so the caret's pixels do not depend on when the frame is taken.
  field->m_CaretBlinkRate = 0;
  // The caret colour is used with this flag set. Pure red and pure blue let the pixel count tell
  // the caret from the selection.
  field->m_CustomCaretColor = true;
  field->set_caretColor({1, 0, 0, 1});
  field->set_caretWidth(3);
  field->set_selectionColor({0, 0, 1, 1});
  field->set_text(std::string("ab"));
  // Counts pixels of the last drawn frame, so call f.frame() after each change. The tolerance of 8
  // allows for small rounding differences.
  const auto count = [&](engine::Color32 colour) {
    int n = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) n += render_test::near(f.pixel(x, y), colour, 8);
    return n;
  };
  const engine::Color32 red(255, 0, 0), blue(0, 0, 255);

  f.frame();
  EXPECT_EQ(count(red) + count(blue), 0);  // nothing while not editing
  field->ActivateInputField();
  f.frame();
  EXPECT_GT(count(blue), 100);  // the whole text is selected
  EXPECT_EQ(count(red), 0);
  // Setting the caret drops the selection made on activation, so the blue goes and the caret
  // appears after "ab".
  field->set_caretPosition(2);
  f.frame();
  EXPECT_EQ(count(blue), 0);
  EXPECT_GT(count(red), 30);  // three pixels wide, a line high
  // Starts one past the last column, so if no red is found the upper bound below fails.
  int leftmost = 160;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (render_test::near(f.pixel(x, y), red, 8)) leftmost = std::min(leftmost, x);
  // The field begins at x = 10, so a caret drawn before the text would fail this bound.
  EXPECT_GT(leftmost, 25);  // after the two glyphs
  EXPECT_LT(leftmost, 60);
  field->DeactivateInputField();
  f.frame();
  EXPECT_EQ(count(red), 0);
  engine::Input::reset();
}

}  // namespace
}  // namespace canvastest
