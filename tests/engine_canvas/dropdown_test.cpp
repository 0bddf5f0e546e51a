// Dropdowns from a template, opened and chosen from by injected taps through the event system, and
// one drawn open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/text/font.h"
#include "reflect/builder.h"
#include "script/state.h"
#include "support/render_fixture.h"

using engine::Dropdown;
using reflect::Ref;

namespace canvastest {

/// Wraps the steps as the client's subclasses do: remembers the list, calls back after the blocker.
class WrappingDropdown : public Dropdown {
 public:
  // Names of the steps in the order they ran. Tests compare the whole sequence, so a new override
  // that logs here changes what they expect.
  std::vector<std::string> calls;
  // Set by CreateDropdownList and handed to after_blocker. It isn't cleared when the list is
  // destroyed.
  Ref<engine::SceneObject> remembered;
  // Optional: an empty function is skipped.
  std::function<void(Ref<engine::SceneObject>)> after_blocker;

  // Logs before calling the base, because the base creates the items in turn and "list" has to
  // come ahead of their entries.
  Ref<engine::SceneObject> CreateDropdownList(const Ref<engine::SceneObject>& t) override {
    calls.push_back("list");
    return remembered = Dropdown::CreateDropdownList(t);
  }
  // The base runs first, so the callback sees a finished blocker. It can pass the remembered list
  // because the list step comes before this one.
  Ref<engine::SceneObject> CreateBlocker(const Ref<engine::Canvas>& canvas) override {
    calls.push_back("blocker");
    auto blocker = Dropdown::CreateBlocker(canvas);
    if (after_blocker) after_blocker(remembered);
    return blocker;
  }
  // Runs once per option, so two options leave two "item" entries.
  Ref<DropdownItem> CreateItem(const Ref<DropdownItem>& item) override {
    calls.push_back("item");
    return Dropdown::CreateItem(item);
  }
  void DestroyDropdownList(const Ref<engine::SceneObject>& list) override {
    calls.push_back("destroy list");
    Dropdown::DestroyDropdownList(list);
  }
};

namespace {

// 160x30; the list hangs from its lower edge (overlapping it by 2), rows of 20 with margins of 4.
constexpr const char* kDropdownTemplate = R"({
  "name": "Dropdown", "rect": {"sizeDelta": [160, 30], "anchoredPosition": [0, 0]},
  "components": [
    {"type": "Image"},
    {"type": "Dropdown", "fields": {
      "m_Template": {"ref": "Template"},
      "m_CaptionText": {"ref": "Label", "component": "Text"},
      "m_ItemText": {"ref": "Template/Viewport/Content/Item/Item Label", "component": "Text"},
      "m_ItemImage": {"ref": "Template/Viewport/Content/Item/Item Icon", "component": "Image"}}}
  ],
  "children": [
    {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
     "components": [{"type": "Text", "fields": {"m_RaycastTarget": false, "m_FontSize": 16,
                                                "m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}]},
    {"name": "Template", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "anchoredPosition": [0, 2],
              "sizeDelta": [0, 150]},
     "components": [{"type": "Image", "fields": {"m_Color": {"r": 0.2, "g": 0.2, "b": 0.6, "a": 1}}}],
     "children": [
       {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
        "components": [{"type": "Image"}, {"type": "Mask", "fields": {"m_ShowMaskGraphic": false}}],
        "children": [
          {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 28], "anchoredPosition": [0, 0]},
           "children": [
             {"name": "Item", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 20], "anchoredPosition": [0, 0]},
              "components": [{"type": "Toggle", "fields": {
                "m_TargetGraphic": {"ref": "Template/Viewport/Content/Item/Item Background", "component": "Image"},
                "graphic": {"ref": "Template/Viewport/Content/Item/Item Checkmark", "component": "Image"}}}],
              "children": [
                {"name": "Item Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                 "components": [{"type": "Image", "fields": {"m_Color": {"r": 0.9, "g": 0.9, "b": 0.9, "a": 1}}}]},
                {"name": "Item Checkmark", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [12, 12],
                                                    "anchoredPosition": [10, 0]},
                 "components": [{"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0.7, "b": 0, "a": 1}}}]},
                {"name": "Item Icon", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [16, 16],
                                               "anchoredPosition": [-12, 0]},
                 "components": [{"type": "Image"}]},
                {"name": "Item Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0],
                                                "anchoredPosition": [0, 0]},
                 "components": [{"type": "Text", "fields": {"m_RaycastTarget": false, "m_FontSize": 14,
                                                            "m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}]}
              ]}
           ]}
        ]}
     ]}
  ]
})";

/// A root canvas with a raycaster, an event system reading injected input, a script state holding
/// the dropdown as `dd`, and `picks`, the values its onValueChanged reported.
class DropdownTest : public CanvasTest {
 protected:
  // Input is static state, so it is reset before each test and again in the destructor; otherwise
  // a touch or key left over from one test could reach the next. The backdrop is added first and
  // fills the screen, which puts it behind any dropdown made later.
  DropdownTest() {
    engine::Input::reset();
    auto events = world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    root->AddComponent<engine::GraphicRaycaster>();
    add<engine::Image>("Backdrop", {1280, 720})->set_color({0.5f, 0.5f, 0.5f, 1});
  }
  ~DropdownTest() override { engine::Input::reset(); }

  /// A copy of the template at `at`, its dropdown of the class `kind` when given.
  Ref<Dropdown> make_dropdown(glm::vec2 at = {0, 200}, const std::string& kind = "Dropdown") {
    std::string json = kDropdownTemplate;
    // Searching for the type together with "fields" skips the object's name, which is also
    // "Dropdown" but is followed by "rect". The 10 replaced characters are the word and its two
    // quotes, so the rest of the match stays.
    json.replace(json.find("\"Dropdown\", \"fields\""), 10, "\"" + kind + "\"");
    auto copy = engine::Instantiate(*engine::load_template(json), &root->transform(), false);
    copy->transform().upgrade().set_anchored_position(at);
    // Looked up by the base class, which finds a subclass such as WrappingDropdown as well.
    auto dropdown = copy->GetComponent<Dropdown>();
    lua.set_global("dd", reflect::Value(dropdown));
    // The listener looks up the global `picks` on each call, so a test can assign a fresh table to
    // forget earlier values. Each new dropdown also starts with an empty one.
    lua.run("picks = {} dd.onValueChanged:AddListener(function(i) picks[#picks + 1] = i end)");
    frame();
    return dropdown;
  }

  // Sends two touch injections at the same point, with a frame after each so that the event system
  // handles them separately. A tap therefore moves the world on by two frames, or 0.04 s.
  void tap(glm::vec2 at) {
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    lua.run("Host.Engine.Input.InjectTouch(1, 0, " + x + ", " + y + ")");
    frame();
    lua.run("Host.Engine.Input.InjectTouch(1, 3, " + x + ", " + y + ")");
    frame();
  }
  // Averages two opposite corners. On an overlay canvas these are screen pixels, so the result can
  // go straight to tap(). The reference cast throws if the transform isn't a RectTransform.
  static glm::vec2 centre(const engine::Transform& t) {
    const auto c = dynamic_cast<const engine::RectTransform&>(t).world_corners();
    return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.f;
  }
  // Reads the first returned value, so the code passed in must return at least one.
  std::string text(const std::string& code) { return lua.run(code)[0].as_text(); }
  // Looks below the root canvas and gives an empty reference when no blocker exists, which lets
  // tests use it as a condition.
  Ref<engine::SceneObject> blocker() const {
    auto* t = root->transform().Find("Blocker");
    return Ref<engine::SceneObject>(t ? t->object() : nullptr);
  }

  // Being a member of the derived class, it is destroyed before the world in the base fixture.
  script::ScriptState lua;
};

// Follows one full cycle: tap to open, inspect the list and blocker, fade in, tap the third row,
// fade out. The choice must be reported once, and the list must be gone after the fade.
TEST_F(DropdownTest, ATapOpensTheListOverItsBlockerAndATappedItemChoosesOnce) {
  auto dropdown = make_dropdown();
  lua.run(R"(dd:AddOptions({"Red", "Green", "Blue"}))");
  // The caption already shows option 0 here, with no frame since the options were added.
  EXPECT_EQ(text("return dd.captionText.text"), "Red");
  tap(centre(dropdown->transform()));

  auto list = dropdown->dropdownList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->name(), "Dropdown List");
  EXPECT_EQ(list->transform().parent(), &dropdown->transform());
  EXPECT_TRUE(list->activeSelf());
  EXPECT_FALSE(dropdown->get_template()->object()->activeSelf());
  // One item per option after the inactive item template, the chosen one on and selected.
  auto* content = list->transform().Find("Viewport/Content");
  // Three options plus the item template, which stays as inactive child 0. Option n is therefore
  // child n + 1, and items are named by their zero-based option index.
  ASSERT_EQ(content->childCount(), 4);
  EXPECT_FALSE(content->GetChild(0).object()->activeSelf());
  auto* blue = content->Find("Item 2: Blue/Item Label");
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->object()->GetComponent<engine::Text>()->get_text(), "Blue");
  auto first = content->GetChild(1).object()->GetComponent<engine::Toggle>();
  EXPECT_TRUE(first->isOn());
  EXPECT_FALSE(content->GetChild(2).object()->GetComponent<engine::Toggle>()->isOn());
  // Opening moves the selection to the chosen item; the end of the test checks that it returns to
  // the dropdown.
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject().get(), first->object());
  // The list shrinks to its three rows and their margins and hangs below the dropdown.
  EXPECT_EQ(dynamic_cast<engine::RectTransform&>(list->transform()).size(), glm::vec2(160, 68));
  // The dropdown is centred at y = 360 + 200 = 560 with its lower edge at 545, so the list's top
  // is at 547. Below a margin of 4 the rows span 523..543, 503..523 and 483..503, which puts the
  // third one's centre at 493.
  EXPECT_EQ(centre(content->GetChild(3)), glm::vec2(640, 493));
  // The list sorts on its own canvas above the root; the blocker covers the root just below it.
  auto list_canvas = list->GetComponent<engine::Canvas>();
  ASSERT_TRUE(list_canvas && blocker());
  EXPECT_TRUE(list_canvas->overrideSorting());
  EXPECT_EQ(list_canvas->sortingOrder(), 30000);
  auto blocker_canvas = blocker()->GetComponent<engine::Canvas>();
  EXPECT_EQ(blocker_canvas->sortingOrder(), 29999);
  EXPECT_EQ(dynamic_cast<engine::RectTransform&>(blocker()->transform()).size(), glm::vec2(1280, 720));
  EXPECT_GT(blocker()->instance_id(), list->instance_id());  // made after the list

  // It fades in over alphaFadeSpeed (0.15 s): frames here last 0.02 s.
  auto group = list->GetComponent<engine::CanvasGroup>();
  // Still 0 right after the tap: the frame that opened the list hasn't advanced the fade.
  EXPECT_EQ(group->alpha(), 0.f);
  frame();
  EXPECT_NEAR(group->alpha(), 0.02f / 0.15f, 1e-4);
  // Together with the frame above this makes eight, or 0.16 s, just past the 0.15 s fade, so alpha
  // must have stopped at exactly 1.
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_EQ(group->alpha(), 1.f);

  tap(centre(content->GetChild(3)));
  EXPECT_EQ(text("return table.concat(picks, ',')"), "2");
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(text("return dd.captionText.text"), "Blue");
  // The blocker goes at once, while the list stays until its fade-out ends. Ten frames, or 0.2 s,
  // cover that.
  EXPECT_FALSE(blocker());
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FALSE(dropdown->dropdownList());
  EXPECT_TRUE(list.destroyed());
  // Asked again after the fade to show that closing the list reports no second choice.
  EXPECT_EQ(text("return table.concat(picks, ',')"), "2");
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject().get(), dropdown->object());
}

TEST_F(DropdownTest, AListWithoutRoomBelowOpensAbove) {
  struct Case {
    float at, bottom, top;  // the dropdown's anchored y; where the list's edges land on the screen
  };
  // At 200 the list hangs from 547 down to 479. At -330 the dropdown spans 15..45, and a list hung
  // below would reach 17 - 68 = -51, off the screen. It flips to start 2 below the upper edge, at
  // 43, and ends at 43 + 68 = 111.
  for (const Case& c : {Case{200, 479, 547}, Case{-330, 43, 111}}) {
    SCOPED_TRACE(c.at);
    auto dropdown = make_dropdown({0, c.at});
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
    dropdown->Show();
    ASSERT_TRUE(dropdown->dropdownList());
    const auto corners =
        dynamic_cast<engine::RectTransform&>(dropdown->dropdownList()->transform()).world_corners();
    // Read with no frame after Show(), so the list must be sized and placed by the time Show()
    // returns.
    EXPECT_FLOAT_EQ(corners[0].y, c.bottom);
    EXPECT_FLOAT_EQ(corners[1].y, c.top);
    // Removes the dropdown, and the open list that is its child, before the next case builds its
    // own.
    engine::DestroyImmediate(Ref<reflect::Object>(dropdown->object()));
  }
}

TEST_F(DropdownTest, TheBlockerAndEscapeCloseTheListWithoutAChange) {
  struct Case {
    const char* name;
    // Either the word "tap" or a script line to run, told apart by the comparison in the loop.
    const char* close;
  };
  for (const Case& c : {Case{"blocker", "tap"}, Case{"escape", "Host.Engine.Input.InjectKey(27, true)"}}) {
    SCOPED_TRACE(c.name);
    auto dropdown = make_dropdown();
    // Assigning 1 reports a change, so `picks` is emptied afterwards. The count of 0 at the end
    // then concerns the closing alone.
    lua.run(R"(dd:AddOptions({"A", "B"}) dd.value = 1 picks = {})");
    tap(centre(dropdown->transform()));
    auto list = dropdown->dropdownList();
    ASSERT_TRUE(list && blocker());
    if (std::string(c.close) == "tap") {
      // Far outside the dropdown and its list, which lie between x = 560 and 720, so the touch
      // lands on the blocker.
      tap({20, 20});
    } else {
      lua.run(c.close);
      frame();
      // Releases the key so that it isn't still held when later frames run.
      lua.run("Host.Engine.Input.InjectKey(27, false)");
    }
    EXPECT_FALSE(blocker());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(list.destroyed());
    // The value set before opening must survive, and nothing may be reported.
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(text("return tostring(#picks)"), "0");
    engine::DestroyImmediate(Ref<reflect::Object>(dropdown->object()));
  }
}

TEST_F(DropdownTest, OptionsKeepTheValueInRangeAndTheCaptionCurrent) {
  make_dropdown();
  // A sprite passed as an option gives an entry with a picture and no text, which is why the log
  // shows "2:" with nothing after the colon.
  lua.set_global("star", reflect::Value(reflect::make<engine::Sprite>()));
  // Each note() logs the value and caption straight after one change, with no frame between. The
  // script returns two strings: that log, and the values the listener was given.
  const auto r = lua.run(R"(
    local D = Host.Engine.Dropdown
    local log = {}
    local function note() log[#log + 1] = dd.value .. ":" .. dd.captionText.text end
    dd:AddOptions({"A", D.OptionData("B"), star})
    note()                                            -- 0:A
    dd.value = 9 note()                               -- clamped to the last one
    dd.value = -3 note()
    dd:SetValueWithoutNotify(1) note()
    dd.value = 2 note()                               -- a picture without text
    dd.options = {D.OptionData("Only", star)} note()  -- the value follows the shorter list
    dd:ClearOptions() note()
    dd.value = 4 note()                               -- nothing to choose from
    local ok = pcall(function() dd:AddOptions({"C", 7}) end)
    log[#log + 1] = tostring(ok) .. #dd.options
    return table.concat(log, " "), table.concat(picks, ",")
  )");
  // 9 is clamped to 2 and -3 to 0. Replacing three options with one pulls the value from 2 to 0,
  // and with no options it stays 0 under an empty caption. The final "false0" means that the call
  // with the invalid 7 failed as a whole: not even "C" was added.
  EXPECT_EQ(r[0].as_text(), "0:A 2: 0:A 1:B 2: 0:Only 0: 0: false0");
  // The three reports come from 9 (as 2), -3 (as 0) and 2. The silent setter, the shortened list,
  // and the 4 that ends at the unchanged 0 report nothing.
  EXPECT_EQ(r[1].as_text(), "2,0,2");
}

TEST_F(DropdownTest, CaptionImagesShowTheChosenPicture) {
  auto dropdown = make_dropdown();
  auto icon = add<engine::Image>("Icon", {20, 20}, {}, dropdown->object());
  dropdown->set_captionImage(icon);
  // No options exist yet, so there is no picture to show and the image is switched off instead of
  // drawing a blank rect.
  EXPECT_FALSE(icon->enabled());
  auto star = reflect::make<engine::Sprite>();
  // The two calls use different overloads, one for texts and one for sprites, and the second
  // appends. Option 0 has only text and option 1 only a picture.
  dropdown->AddOptions(std::vector<std::string>{"plain"});
  dropdown->AddOptions(std::vector<Ref<engine::Sprite>>{star});
  dropdown->set_value(1);
  EXPECT_TRUE(icon->enabled());
  EXPECT_EQ(icon->sprite(), star);
  dropdown->set_value(0);
  EXPECT_FALSE(icon->enabled());
}

TEST_F(DropdownTest, SubclassesAndScriptsWrapTheCreationSteps) {
  // The lookup returns a base reference; the cast shows that the loader really created the
  // subclass named in the template.
  auto dropdown = make_dropdown({0, 200}, "WrappingDropdown").as<WrappingDropdown>();
  ASSERT_TRUE(dropdown);
  dropdown->AddOptions(std::vector<std::string>{"x", "y"});
  Ref<engine::SceneObject> told;
  dropdown->after_blocker = [&](Ref<engine::SceneObject> list) { told = list; };

  tap(centre(dropdown->transform()));
  // Two options, two items. The blocker comes last, which is what lets after_blocker receive a
  // complete list.
  EXPECT_EQ(dropdown->calls, (std::vector<std::string>{"list", "item", "item", "blocker"}));
  EXPECT_EQ(dropdown->remembered, dropdown->dropdownList());
  EXPECT_EQ(told, dropdown->dropdownList());
  tap({20, 20});
  // The list is destroyed after its fade-out, so the last entry appears some frames after the tap.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(dropdown->calls.back(), "destroy list");

  // A script may replace a step; the subclass's call to the base goes to the script.
  lua.run(R"(
    made = 0
    bridge.hotfix(Host.Engine.Dropdown, "CreateBlocker", function(self, canvas) made = made + 1 end)
  )");
  dropdown->Show();
  // The subclass override still runs and calls the base, which now lands in the script function.
  // That function returns nothing, so no blocker exists.
  EXPECT_EQ(lua.run("return made")[0].as_int(), 1);
  EXPECT_FALSE(blocker());
  // The replacement was made on the Dropdown class and not on this one object, so it is taken back
  // before the test ends.
  lua.run(R"(bridge.hotfix(Host.Engine.Dropdown, "CreateBlocker", nil) dd:Hide())");
}

// On a 320x240 screen the list's top is at 165 + 2 = 167 and its bottom at 167 - 68 = 99. The rows
// span 143..163, 123..143 and 103..123, and the sample points below are picked from these ranges.
TEST(DropdownPixels, AnOpenListDrawsItsRowsOverTheScreenBelowTheDropdown) {
  render_test::RenderFixture f(320, 240);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto backdrop = f.world.create_object("Backdrop");
  auto& r = backdrop->transform().upgrade();
  r.SetParent(&root->transform(), false);
  r.set_size_delta({320, 240});
  backdrop->AddComponent<engine::Image>()->set_color({0.5f, 0.5f, 0.5f, 1});
  const auto loaded = engine::load_template(kDropdownTemplate);
  // The fonts are set on the loaded template, before it is copied. The flag takes in inactive
  // objects: the item label lies under the inactive Template node and would be missed otherwise.
  for (const auto& text : loaded->GetComponentsInChildren<engine::Text>(true))
    text->set_font(engine::Font::GetDefault());
  auto copy = engine::Instantiate(*loaded, &root->transform(), false);
  copy->transform().upgrade().set_anchored_position({0, 60});  // 80..240 by 165..195
  auto dropdown = copy->GetComponent<Dropdown>();
  // Without a fade the list is opaque at once, so one frame after Show() is enough to read its
  // colours.
  dropdown->set_alphaFadeSpeed(0);
  dropdown->AddOptions(std::vector<std::string>{"Red", "Green", "Blue"});
  f.frame();
  dropdown->Show();
  f.frame();

  using engine::Color32;
  using render_test::near;
  // The template's colours times 255, rounded: 0.9 gives 230, 0.2 and 0.6 give 51 and 153, 0.7
  // gives 179, and the backdrop's 0.5 gives 128.
  const Color32 row(230, 230, 230), list(51, 51, 153), tick(0, 179, 0), backdrop_grey(128, 128, 128);
  // The mark is 12 wide and centred 10 from the row's left edge, so it covers x from 84 to 96. The
  // next line samples the same x in the second row, where no mark may show.
  EXPECT_TRUE(near(f.pixel(90, 157), tick));           // the chosen row's check mark
  EXPECT_TRUE(near(f.pixel(90, 137), row));            // the others show none
  EXPECT_TRUE(near(f.pixel(200, 117), row));           // the third row
  EXPECT_TRUE(near(f.pixel(200, 101), list));          // the list's margin below the rows
  EXPECT_TRUE(near(f.pixel(200, 90), backdrop_grey));  // below the list the blocker shows what lies under it
  EXPECT_TRUE(near(f.pixel(40, 180), backdrop_grey));
  EXPECT_TRUE(near(f.pixel(230, 190), Color32(255, 255, 255)));  // the dropdown itself
}

}  // namespace
}  // namespace canvastest

// Registers the subclass with its base, so that a template can name it as a component type, as
// make_dropdown does with its `kind` argument. It stands outside the namespaces and therefore
// spells out both full names.
VUSK_CLASS(canvastest::WrappingDropdown, engine::Dropdown) {}
