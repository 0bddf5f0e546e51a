// Widgets placed and restyled from Lua one property at a time: anchors kept in place, transforms,
// colours and alpha, materials, dropdown options, silent toggles and the destroyed-object test, with
// the fixed texts a failed check logs.
#include <cmath>
#include <ranges>

#include "../engine_text/font_fixture.h"
#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/selectable.h"
#include "engine/render/material.h"
#include "engine/text/text.h"
#include "facade_fixture.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/kagu_sound_effect_unit.h"
#include "ui/widgets/layout_components.h"
#include "ui/widgets/localize_components.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/special_button_adapted_centered.h"

namespace facade_test {
namespace {

// Fixture with a canvas object named Screen and the Lua global UI bound to the manager under test.
// A test builds objects with widget, drives them through run, and reads the outcome back from the
// engine objects. Errors are checked two ways: errors() gives how many were logged since set-up,
// last_error() gives the text of the newest one.
struct Styling : Facade {
  reflect::Ref<engine::SceneObject> screen;
  // Error count at the end of set-up. errors() subtracts it, so a test starts from zero whatever
  // was logged while the fixture came up.
  size_t baseline = 0;

  // The screen gets its rect transform before the canvas is added. The baseline is read last,
  // after start() and the UI lookup, so errors from either of those stay out of a test's count.
  Styling() {
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    start();
    run("UI = Host.VUSK.UI.UIManager");
    baseline = log.count(engine::LogType::Error);
  }
  /// A widget on the screen, published to the scripts under its name.
  reflect::Ref<engine::SceneObject> widget(const std::string& name, engine::SceneObject* parent = nullptr) {
    auto o = world->create_object(name);
    // The upgrade gives the object a rect transform before it is parented, and the false keeps its
    // local values instead of its world pose. Without a parent argument it goes directly under the
    // screen.
    o->transform().upgrade().SetParent(&(parent ? *parent : *screen).transform(), false);
    // The object's name doubles as the Lua global, so it has to be a valid identifier, and a
    // second widget of the same name takes the global over from the first.
    lua().set_global(name, reflect::Value(o));
    return o;
  }
  // Counts are unsigned, so this relies on the log still holding the entries counted in baseline;
  // clearing the log in a test would wrap the result to a huge number.
  size_t errors() { return log.count(engine::LogType::Error) - baseline; }
  std::string last_error() {
    // Walks the log from its end and stops at the first error, with its first 20 characters cut
    // off. The min keeps substr from throwing when a text is shorter than that; such a text comes
    // back empty. Baseline plays no part here, so an error from set-up is returned too if nothing
    // newer exists.
    for (const auto& entries = log.entries(); const auto& e : std::ranges::reverse_view(entries))
      if (e.type == engine::LogType::Error) return e.text.substr(std::min<size_t>(20, e.text.size()));
    // Empty when the log holds no error at all.
    return {};
  }
  // Dereferences without a check, so it is meant for objects whose transform has been upgraded.
  // For a plain object as_rect() gives null.
  static engine::RectTransform& rect(const reflect::Ref<engine::SceneObject>& o) {
    return *o->transform().as_rect();
  }
};

// Changing the anchor must not move the element within a fixed frame, so the anchored position has
// to absorb the change. The expected numbers correspond to a frame of 1920 by 1080, whatever size
// the parent has.
TEST_F(Styling, SetRectAnchorKeepsTheElementInTheReferenceFrame) {
  auto panel = widget("panel");
  rect(panel).set_anchor_min({0.5f, 0.5f});
  rect(panel).set_anchor_max({0.5f, 0.5f});
  rect(panel).set_anchored_position({10, 20});
  run("UI.Vello_SetRectAnchor(panel, Host.VUSK.UI.AnchorPresets.TopLeft)");
  EXPECT_EQ(rect(panel).anchor_min(), glm::vec2(0, 1));
  EXPECT_EQ(rect(panel).anchor_max(), glm::vec2(0, 1));
  // The anchor went from (0.5, 0.5) to (0, 1), that is by -0.5 and +0.5 of the frame. The position
  // makes up for it: 10 + 960 = 970 and 20 - 540 = -520.
  EXPECT_EQ(rect(panel).anchored_position(), glm::vec2(970, -520));
  // Through its rect transform too, and back: the constants are the frame's, not the parent's size.
  lua().set_global("panelRect", reflect::Value(reflect::Ref<engine::RectTransform>(&rect(panel))));
  // A bare number works in place of the enum value, and a rect transform in place of the object.
  // Preset 4 is the corner (1, 0).
  run("UI.Vello_SetRectAnchor(panelRect, 4)");
  EXPECT_EQ(rect(panel).anchor_min(), glm::vec2(1, 0));
  // From (0, 1) to (1, 0) is a whole frame on both axes: 970 - 1920 = -950 and -520 + 1080 = 560.
  EXPECT_EQ(rect(panel).anchored_position(), glm::vec2(-950, 560));
  EXPECT_EQ(errors(), 0u);

  // Stretch presets are refused before the object is looked at; a negative preset changes nothing.
  for (const std::string args : {"panel, 9", "nil, 15"}) {
    // The second pair has both a nil object and a refused preset. Getting the preset's message for
    // it shows which of the two checks comes first.
    run("UI.Vello_SetRectAnchor(" + args + ")");
    EXPECT_EQ(last_error(), "this anchor not support");
  }
  run("UI.Vello_SetRectAnchor(panel, -1)");
  EXPECT_EQ(rect(panel).anchor_min(), glm::vec2(1, 0));
  EXPECT_EQ(rect(panel).anchored_position(), glm::vec2(-950, 560));
  // Preset 0 is an accepted one, so this call gets past the preset check and reaches the one for
  // the object.
  run("UI.Vello_SetRectAnchor(nil, 0)");
  EXPECT_EQ(last_error(), "obj is null");
  // A root has no parent to stay in: nothing happens, silently.
  auto root = world->create_object("root");
  root->transform().upgrade();
  lua().set_global("root", reflect::Value(root));
  // The refusals above have already logged errors, so silence is measured from this point and not
  // against zero.
  const size_t before = errors();
  run("UI.Vello_SetRectAnchor(root, 1)");
  // (0.5, 0.5) is the anchor the upgrade left on the root; preset 1 would have changed it.
  EXPECT_EQ(rect(root).anchor_min(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(errors(), before);
}

TEST_F(Styling, NormalizeFillsTheParentAndTransformsTakeScriptValues) {
  auto panel = widget("panel");
  // Anchor, size, scale and pivot are all moved off their normalized values first, so that the
  // checks below can tell a reset from a value that was already right.
  rect(panel).set_anchor_min({0.2f, 0.3f});
  rect(panel).set_size_delta({40, 50});
  rect(panel).set_local_scale({2, 2, 2});
  rect(panel).set_pivot({0, 1});
  run("UI.NormalizeRectTransform(panel)");
  EXPECT_EQ(rect(panel).anchor_min(), glm::vec2(0, 0));
  EXPECT_EQ(rect(panel).anchor_max(), glm::vec2(1, 1));
  EXPECT_EQ(rect(panel).pivot(), glm::vec2(0.5f, 0.5f));
  // With the anchors on the parent's corners, zero offsets put the edges exactly on the parent's
  // edges. Checking both offsets also covers the size and position set before.
  EXPECT_EQ(rect(panel).offset_min(), glm::vec2(0, 0));
  EXPECT_EQ(rect(panel).offset_max(), glm::vec2(0, 0));
  EXPECT_EQ(rect(panel).local_scale(), glm::vec3(1));

  // Missing z (and y) count as 0.
  run("UI.Vello_SetLocalPosition(panel, 5, 6) UI.Vello_SetLocalScale(panel, 3)");
  EXPECT_EQ(rect(panel).local_position(), glm::vec3(5, 6, 0));
  // One scale argument is not a uniform scale: 3 gives (3, 0, 0), which flattens the object, and
  // not (3, 3, 3).
  EXPECT_EQ(rect(panel).local_scale(), glm::vec3(3, 0, 0));
  run("UI.Vello_SetLocalEulerAngles(panel, 0, 0, 90)");
  EXPECT_NEAR(rect(panel).local_euler().z, 90, 1e-3);
  // Position, scale and rotation all hold other values from the calls above, so this one has to
  // reset the three of them.
  run("UI.Vello_NoramlizeTrasnform(panel)");
  EXPECT_EQ(rect(panel).local_position(), glm::vec3(0));
  EXPECT_EQ(rect(panel).local_scale(), glm::vec3(1));
  EXPECT_NEAR(rect(panel).local_euler().z, 0, 1e-3);
  EXPECT_EQ(errors(), 0u);

  // A plain object gains a rect transform; before that the rect operations find none.
  auto plain = world->create_object("plain");
  lua().set_global("plain", reflect::Value(plain));
  run("UI.NormalizeRectTransform2(plain)");
  // The object exists but has a plain transform, which is a different failure from a nil object
  // and has its own message. Texts are compared letter for letter, spelling included.
  EXPECT_EQ(last_error(), "recttransfomr is null");
  run("UI.Vello_AddRectTransform(plain)");
  EXPECT_NE(plain->transform().as_rect(), nullptr);
  for (const std::string call : {"NormalizeRectTransform", "Vello_AddRectTransform", "Vello_SetLocalScale"}) {
    run("UI." + call + "(nil)");
    EXPECT_EQ(last_error(), "obj is null") << call;
  }
}

// Upgrading replaces the transform of an object that already has a parent, siblings and a child. A
// reference taken before must go on naming the object's transform, and the hierarchy and local
// values must carry over.
TEST_F(Styling, AParentedObjectBecomesARectTransformInItsPlaceAndWhatHeldItsTransformSeesIt) {
  for (const std::string upgrade :
       {"UI.Vello_AddRectTransform(item)", "item:AddComponent('RectTransform')"}) {
    SCOPED_TRACE(upgrade);
    // The script joins three pieces: set-up, one of the two ways to upgrade, and the readout. The
    // item sits between two siblings, so an upgrade that detached it and appended it again would
    // show up as index 2 instead of 1. Reading sizeDelta through held works only if the old
    // reference now leads to a rect transform.
    const auto seen = run(R"(
      local V3 = Host.Engine.Vector3
      local holder = Host.Engine.SceneObject("holder")
      for _, name in ipairs({"first", "item", "last"}) do
        _G[name] = Host.Engine.SceneObject(name)
        _G[name].transform:SetParent(holder.transform, false)
      end
      Host.Engine.SceneObject("child").transform:SetParent(item.transform, false)
      held = item.transform
      held.localPosition, held.localEulerAngles, held.localScale = V3(3, 4, 5), V3(0, 0, 30), V3(2, 2, 2)
      )" + upgrade + R"(
      local t = item.transform
      return held.sizeDelta.x, t == held and item:GetComponent("RectTransform") == held,
        t.parent == holder.transform and t:GetSiblingIndex() == 1 and t.childCount == 1 and
          t:GetChild(0).gameObject.name == "child",
        string.format("%g %g %g, %g, %g", t.localPosition.x, t.localPosition.y, t.localPosition.z,
          t.localEulerAngles.z, t.localScale.y)
    )");
    // 100 is the width a freshly upgraded rect gets. The text at the end repeats the position,
    // angle and scale given to the plain transform before the upgrade.
    EXPECT_EQ(seen, (reflect::ValueList{100.0, true, true, std::string("3 4 5, 30, 2")}));
  }
  EXPECT_EQ(errors(), 0u);
}

// A change of parent through the facade keeps the world position, unlike widget, which keeps local
// values. The corners returned to scripts are compared with those the engine computes.
TEST_F(Styling, ReparentingKeepsTheWorldPositionAndCornersAreWorldPoints) {
  auto a = widget("a");
  auto b = widget("b");
  auto item = widget("item", a.get());
  rect(a).set_local_position({100, 0, 0});
  // The item is 10 along inside a parent that is itself at 100. Carrying over just the local 10 to
  // the new parent would shift the item by those 100.
  rect(item).set_local_position({10, 0, 0});
  rect(item).set_size_delta({40, 20});
  // Copied before the call; afterwards the old position can no longer be read.
  const glm::vec3 world_before = item->transform().position();
  run("UI.Vello_SetParentTransform(item, b)");
  EXPECT_EQ(item->transform().parent(), &b->transform());
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(item->transform().position()[axis], world_before[axis], 1e-3);

  const auto corners = rect(item).world_corners();
  // Corners 0 and 2 are opposite ends of a diagonal, so their x and y describe the upright
  // rectangle in four numbers.
  EXPECT_EQ(run("return UI.Vello_GetUIWorldCorner(item)"),
            (reflect::ValueList{corners[0].x, corners[0].y, corners[2].x, corners[2].y}));
  EXPECT_LT(corners[0].x, corners[2].x);
  // A failed lookup still returns four numbers, all zero, so a script that unpacks them gets no
  // nil. The log text alone tells a nil object from one without a rect transform.
  EXPECT_EQ(run("return UI.Vello_GetUIWorldCorner(nil)"), (reflect::ValueList{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(last_error(), "Vello_GetUIWorldCorner obj is null!");
  auto plain = world->create_object("plain");
  lua().set_global("plain", reflect::Value(plain));
  EXPECT_EQ(run("return UI.Vello_GetUIWorldCorner(plain)"), (reflect::ValueList{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(last_error(), "Vello_GetUIWorldCorner GetComponent RectTransform is null!");
}

TEST_F(Styling, ColoursParseHtmlTextsAndReachTheTextBesideAComponent) {
  auto label = widget("label");
  auto text = label->AddComponent<engine::Text>();
  auto shadow = label->AddComponent<engine::Shadow>();
  auto outline = label->AddComponent<engine::Outline>();
  lua().set_global("labelShadow", reflect::Value(shadow));
  // The text is found from the object, from another component on it and from itself.
  run("UI.Vello_KAGUModifyTextColor(label, '#ff0000')");
  // Six hex digits leave the colour opaque: the alpha of 1 is filled in.
  EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 1));
  run("UI.Vello_KAGUModifyTextColor(labelShadow, '#00ff0080')");
  // The last two digits are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(text->color().a, 128 / 255.0f, 1e-4);
  EXPECT_EQ(errors(), 0u);
  run("UI.Vello_KAGUModifyTextColor(label, 'nocolour')");
  EXPECT_EQ(last_error(), "TryParseHtmlString failed!!!!nocolour");
  // A text that does not parse leaves the colour alone, so the green from the call before is still
  // there.
  EXPECT_EQ(text->color().g, 1.0f);

  // Every shadow effect on the object, derived kinds included.
  run("UI.Vello_KAGUModifyShadowColor(label, Host.Engine.Color(0, 0, 1, 1))"
      " UI.Vello_KAGUModifyShadowDistance(label, 3, -4)");
  // Outline derives from Shadow. The cast gives both list entries the same pointer type, which the
  // braced list needs.
  for (const engine::Shadow* effect : {shadow.get(), static_cast<engine::Shadow*>(outline.get())}) {
    EXPECT_EQ(effect->effectColor(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(effect->effectDistance(), engine::Vector2(3, -4));
  }
  run("UI.Vello_KAGUModifyShadowColor(nil, Host.Engine.Color(0, 0, 1, 1))");
  EXPECT_EQ(last_error(), "GameObject in Vello_KAGUModifyShadowColor is null, please check!");

  struct Case {
    const char* args;
    engine::FontStyle style;
  };
  // The two flags are bold, then italic. Each row expects another style than the one before it, so
  // a call that changed nothing would fail.
  for (const auto& [args, style] :
       {Case{"true, true", engine::FontStyle::BoldAndItalic}, Case{"false, true", engine::FontStyle::Italic},
        Case{"true, false", engine::FontStyle::Bold}, Case{"false, false", engine::FontStyle::Normal}}) {
    run(std::string("UI.Vello_KAGUModifyTextFontStyle(label, ") + args + ")");
    EXPECT_EQ(text->fontStyle(), style) << args;
  }
  auto plain = widget("plain");
  const size_t before = errors();
  run("UI.Vello_KAGUModifyTextFontStyle(plain, true, true) UI.Vello_KAGUModifyTextColor(plain, '#fff')");
  // Both calls sit in one chunk and each logs its own error, hence two more.
  EXPECT_EQ(errors(), before + 2);
  EXPECT_EQ(last_error(), "no text component!!!");
}

// Adding an outline twice makes two components and does not return the existing one. The colour
// and width calls then reach both.
TEST_F(Styling, OutlinesAreAddedOneACallAndRestyledTogether) {
  auto label = widget("label");
  label->AddComponent<engine::Text>();
  run("first = UI.Vello_AddKAGUOutlineOpt(label) second = UI.Vello_AddKAGUOutlineOpt(label)");
  const auto outlines = label->GetComponents<OutlineOpt>();
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(run("return first ~= second").at(0), reflect::Value(true));
  run("UI.Vello_KAGUModifyOutlineOptColor2(label, '#00ff00') UI.Vello_KAGUModifyOutlineOptWidth(label, 3)");
  for (const auto& outline : outlines) {
    EXPECT_EQ(outline->get_effectColor(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(outline->get_effectWidth(), 3);
  }
  run("UI.Vello_KAGUModifyOutlineOptColor2(label, 'green-ish')");
  EXPECT_EQ(last_error(), "TryParseHtmlString failed!!!!green-ish");
  // The unreadable colour is refused before anything is written, so the green set earlier
  // survives.
  EXPECT_EQ(outlines[0]->get_effectColor(), engine::Color(0, 1, 0, 1));
  // This variant takes a colour value and not a text, and the alpha of 0.5 goes through with it.
  run("UI.Vello_KAGUModifyOutlineOptColor(label, Host.Engine.Color(1, 0, 0, 0.5))");
  EXPECT_EQ(outlines[1]->get_effectColor(), engine::Color(1, 0, 0, 0.5f));
  for (const std::string call : {"Vello_KAGUModifyOutlineOptColor(nil, Host.Engine.Color(1, 1, 1, 1))",
                                 "Vello_KAGUModifyOutlineOptColor2(nil, '#fff')"}) {
    run("UI." + call);
    // Both colour calls report under the same operation name, without the 2, so one expected text
    // serves for the pair.
    EXPECT_EQ(last_error(), "GameObject in Vello_KAGUModifyOutlineOptColor is null, please check!");
  }
  run("UI.Vello_KAGUModifyOutlineOptWidth(nil, 1)");
  EXPECT_EQ(last_error(), "GameObject in Vello_KAGUModifyOutlineOptWidth is null, please check!");
  EXPECT_TRUE(run("return UI.Vello_AddKAGUOutlineOpt(nil)").at(0).is_nil());
  // Switched through the lookup: the first outline on the object at the path.
  run("UI.Vello_SetOutlineOptEnable(label, '', false, true)");
  // The lookup stops at the first outline, while the colour and width calls go through the whole
  // set. The second one therefore stays enabled.
  EXPECT_FALSE(outlines[0]->enabled());
  EXPECT_TRUE(outlines[1]->enabled());
}

TEST_F(Styling, AlphaAndMaterialsTouchOnlyTheGraphicNamed) {
  auto icon = widget("icon");
  auto image = icon->AddComponent<engine::Image>();
  image->set_color({0.2f, 0.4f, 0.6f, 1});
  lua().set_global("image", reflect::Value(image));
  run("UI.Vello_KAGUSetImageAlpha(image, 0.5)");
  // The alpha changes alone; red, green and blue keep the values given at the start.
  EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
  // A scene object is no graphic for the graphic alpha.
  run("UI.Vello_KAGUSetGraphicAlpha(icon, 0.1)");
  EXPECT_EQ(image->color().a, 0.5f);
  // The first error of this test, so the total is exactly one. The refused call also left the
  // alpha at 0.5.
  EXPECT_EQ(errors(), 1u);
  run("UI.Vello_KAGUSetGraphicAlpha(image, 0.25)");
  EXPECT_EQ(image->color().a, 0.25f);

  auto own = reflect::make<engine::Material>(std::string("grey"));
  image->set_material(own);
  run("UI.Vello_KAGUSetImageSpriteGrey(image, true)");
  // The flag is written into the very material assigned to the image, so it can be read through
  // own. Other graphics sharing that material would turn grey as well.
  EXPECT_EQ(own->GetInt("_IsGray"), 1);
  run("UI.Vello_KAGUSetImageSpriteGrey(image, false)");
  EXPECT_EQ(own->GetInt("_IsGray"), 0);
  // The image's material is cleared from the object; the default applies again.
  run("UI.Vello_KAGUImageClearMaterial(icon)");
  EXPECT_NE(image->material(), own);
  for (const std::string call : {"Vello_KAGUImageUnloadUIMaterial(icon)", "Vello_KAGUClearMaterial(image)"}) {
    // The clear before this removed the material, so it is put back for each call. One call is
    // given the object, the other the image component.
    image->set_material(own);
    run("UI." + call);
    EXPECT_NE(image->material(), own) << call;
  }
  const size_t before = errors();
  run("UI.Vello_KAGUImageClearMaterial(nil) UI.Vello_KAGUClearMaterial(nil)");
  // The two clear calls accept nil without logging, whereas the calls in the table below each
  // report it with a text of their own.
  EXPECT_EQ(errors(), before);
  struct Case {
    std::string call, text;
  };
  for (const auto& [call, text] :
       {Case{"Vello_KAGUSetImageAlpha(nil, 1)", "Vello_KAGUSetImageAlpha: Can't find Image"},
        Case{"Vello_KAGUSetImageSpriteGrey(nil, true)", "Vello_KAGUSetImageSpriteGrey: Can't find Image"},
        Case{"Vello_KAGUImageUnloadUIMaterial(nil)", "Can't find Image"},
        Case{"Vello_CleanImage(nil)", "img is null"}}) {
    run("UI." + call);
    EXPECT_EQ(last_error(), text);
  }
  run("UI.Vello_CleanImage(image)");
  EXPECT_FALSE(image->sprite());
  EXPECT_NE(image->material(), own);
}

TEST_F(Styling, TogglesSetSilentlyUnlessAskedAndDropdownsTakeListValues) {
  auto sound = widget("sound");
  auto toggle = sound->AddComponent<engine::Toggle>();
  // Starts the toggle in a known state without raising an event, before any listener is attached.
  toggle->SetIsOnWithoutNotify(false);
  lua().set_global("toggle", reflect::Value(toggle));
  run("heard = {} UI.Vello_RegisterKAGUToggleOnValueChanged(toggle, function(on) heard[#heard + 1] = on "
      "end)");
  run("UI.Vello_SetKAGUToggleValue(toggle, true, false)");
  EXPECT_TRUE(toggle->isOn());
  // The third argument decides whether listeners hear of the change. Here it is false: the toggle
  // is on, yet nothing was recorded.
  EXPECT_EQ(run("return #heard").at(0), reflect::Value(0));
  run("UI.Vello_SetKAGUToggleValue(toggle, false, true)");
  EXPECT_FALSE(toggle->isOn());
  // With notification the listener receives the new state, false. A false entry still counts for
  // the length operator, since only nil ends a list.
  EXPECT_EQ(run("return #heard, heard[1]"), (reflect::ValueList{1, false}));
  run("UI.Vello_SetKAGUToggleValue(nil, true, true)");
  EXPECT_EQ(last_error(), "!!! Vello_SetKAGUToggleValue toggle == null");

  auto choice = widget("choice");
  auto dropdown = choice->AddComponent<engine::Dropdown>();
  // An option that is already there, to show that setting options replaces the list and does not
  // append to it.
  dropdown->AddOptions(std::vector<std::string>{"old"});
  lua().set_global("dropdown", reflect::Value(dropdown));
  run("UI.Vello_KAGUDropdownSetOptions(dropdown, {'a', 'b', 3, name = 'skipped'})");
  std::vector<std::string> texts;
  for (const auto& option : dropdown->options()) texts.push_back(option->get_text());
  // The list part of the table is taken in order and the number 3 becomes the text 3. The entry
  // under the key name is not part of the list and is left out.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "3"}));
}

TEST_F(Styling, DestroyedObjectsAndScriptValuesAreToldApart) {
  auto gone = widget("gone");
  widget("live");
  // Destroyed at once and not at the end of a frame. The Lua global gone still holds a reference,
  // so the script passes a value that is not nil but whose object is dead.
  engine::DestroyImmediate(gone);
  EXPECT_EQ(
      run("return UI.Vello_CheckGameObjectHasBeenDestoryed(gone), "
          "UI.Vello_CheckGameObjectHasBeenDestoryed(nil),"
          " UI.Vello_CheckGameObjectHasBeenDestoryed(live), UI.Vello_CheckGameObjectHasBeenDestoryed({}),"
          " UI.Vello_CheckGameObjectHasBeenDestoryed('live')"),
      (reflect::ValueList{true, true, false, false, false}));
}

TEST_F(Styling, HierarchyLayoutAndAnimationHelpers) {
  auto list = widget("list");
  auto shown = widget("shown", list.get())->AddComponent<engine::Image>();
  auto hidden_object = widget("hidden", list.get());
  auto hidden = hidden_object->AddComponent<engine::Image>();
  hidden_object->SetActive(false);
  run("UI.Vello_SetRaycastTargrtHierarchy(list, false)");
  EXPECT_FALSE(shown->raycastTarget());
  // The walk down the hierarchy skips inactive objects, so the hidden image keeps its raycast
  // flag.
  EXPECT_TRUE(hidden->raycastTarget());

  run("UI.Vello_AddIgnoreLayoutElemet(list)");
  ASSERT_TRUE(list->GetComponent<engine::LayoutElement>());
  EXPECT_TRUE(list->GetComponent<engine::LayoutElement>()->ignoreLayout());

  auto curve = reflect::make<engine::AnimationCurve>();
  lua().set_global("curve", reflect::Value(curve));
  run("UI.Vello_AddKeyframe(curve, 0.5, 2, 0.1, 0.2, 0.3, 0.4)");
  ASSERT_EQ(curve->length(), 1);
  // The six arguments are all different, so any two of them swapped on the way to the keyframe
  // would show.
  EXPECT_EQ(curve->keys()[0], engine::Keyframe(0.5f, 2, 0.1f, 0.2f, 0.3f, 0.4f));
  run("UI.Vello_AddKeyframe(nil, 0, 0, 0, 0, 0, 0)");
  EXPECT_EQ(last_error(), "curve is null");

  // Without an animator the answer is false and not nil, so a script can use it directly in a
  // condition. A nil object gives false too, with another text.
  EXPECT_EQ(run("return UI.Vello_CheckAnimatorPlaying(list, 0)").at(0), reflect::Value(false));
  EXPECT_EQ(last_error(), "Vello_CheckAnimatorPlaying error, ani is null");
  EXPECT_EQ(run("return UI.Vello_CheckAnimatorPlaying(nil, 0)").at(0), reflect::Value(false));
  EXPECT_EQ(last_error(), "Vello_CheckAnimatorPlaying error, go is null");
  const size_t before = errors();
  run("UI.Vello_PlayAnimatorBool(nil, 'open', true) UI.Vello_SetRaycastTargrtHierarchy(nil, true)"
      " UI.Vello_RecaculHorizontalLayout(nil) UI.Vello_RecaculHorizontalLayout(list)");
  // These helpers stay silent on nil, and the last call also on an object that has no layout
  // group.
  EXPECT_EQ(errors(), before);
}

// An icon and two texts in a row: texts that fit take their preferred widths, texts that do not
// shrink their fonts until they fit; every shown item but the first adds a gap.
TEST_F(Styling, ASpecialButtonFitsItsTextsBetweenItsEdgesAndGaps) {
  const auto font = text_test::dejavu();
  ASSERT_TRUE(font);
  auto special = widget("special");
  // The inactive state also holds back the layout while sizes and components are being added.
  special->SetActive(false);  // its parts are set before it wakes, as a template's are
  rect(special).set_size_delta({300, 80});
  auto button = special->AddComponent<SpecialButtonAdaptedCentered>();
  button->SelfRect = reflect::Ref<engine::RectTransform>(&rect(special));
  button->BtnImg = widget("bg", special.get())->AddComponent<engine::Image>();
  button->Icon = widget("icon", special.get())->AddComponent<engine::Image>();
  for (const char* name : {"first", "second"}) {
    auto o = widget(name, special.get());
    auto text = o->AddComponent<engine::Text>();
    text->set_font(font);
    text->set_fontSize(30);
    o->AddComponent<OutlineOpt>();
    o->AddComponent<VUSK::UI::LocalizeFont>();  // the font set-up needs it, as on the real template
    button->TextComps.push_back(text);
  }
  const auto& texts = button->TextComps;
  // Measures a word by writing it into the first text. Both texts share font and size, so the
  // result holds for the second as well. The word stays behind until the next call overwrites it.
  const auto width = [&](const std::string& content) {
    texts[0]->set_text(content);
    return texts[0]->preferredWidth();
  };
  const float pair = width("Daily") + width("Reward");
  ASSERT_GT(pair, 0);
  special->SetActive(true);
  // Room for both words, two edges of 20, one gap of 20 and 1 to spare.
  lua().set_global("roomy", reflect::Value(double(pair + 2 * 20 + 20 + 1)));      // one gap
  lua().set_global("tight", reflect::Value(double(pair + 2 * 20 + 2 * 20 - 1)));  // two gaps would not fit

  // No icon, two texts: one gap, and they fit as they are.
  run(R"(UI.Vello_SetSpecialButton(special, "wnd", "Back", roomy, "Sans", 30, 2, "#ff0000", "", 0, 0, "Daily", "Reward"))");
  // With no icon named, its object is switched off and takes neither width nor gap.
  EXPECT_FALSE(button->Icon->object()->activeSelf());
  EXPECT_EQ(rect(special).size_delta().x, button->BtnWidth);
  for (const auto& text : texts) {
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(text->resizeTextMaxSize(), 30);
    // The rect follows the measured text, so the row is packed without slack inside an item.
    EXPECT_FLOAT_EQ(rect(text->gameObject()).size_delta().x, text->preferredWidth());
    EXPECT_EQ(text->object()->GetComponent<OutlineOpt>()->get_effectWidth(), 2);
    EXPECT_EQ(text->object()->GetComponent<OutlineOpt>()->get_effectColor(), engine::Color(1, 0, 0, 1));
  }

  // The icon's width and a second gap leave too little: the fonts shrink until the texts fit.
  run(R"(UI.Vello_SetSpecialButton(special, "wnd", "Back", tight + 40, "Sans", 30, 2, "#ff0000", "Star", 40, 30, "Daily", "Reward"))");
  EXPECT_TRUE(button->Icon->object()->activeSelf());
  EXPECT_EQ(rect(button->Icon->gameObject()).size_delta(), glm::vec2(40, 30));
  // The width passed is tight + 40, which is pair + 119. Edges, icon and two gaps take 120 of it,
  // leaving pair - 1: one unit less than the words need at size 30.
  const float available = button->BtnWidth - 2 * 20 - 40 - 2 * 20;
  EXPECT_LT(texts[0]->fontSize(), 30);
  EXPECT_LT(texts[0]->preferredWidth() + texts[1]->preferredWidth(), available);
  EXPECT_FLOAT_EQ(rect(texts[1]->gameObject()).size_delta().x, texts[1]->preferredWidth());

  // An empty second text hides it; a missing one shows it empty.
  run(R"(UI.Vello_SetSpecialButton(special, "wnd", "Back", 300, "Sans", 30, 2, "#ff0000", "", 0, 0, "Daily", ""))");
  EXPECT_FALSE(texts[1]->object()->activeSelf());
  run(R"(UI.Vello_SetSpecialButton(special, "wnd", "Back", 300, "Sans", 30, 2, "#ff0000", "", 0, 0, "Daily", nil))");
  EXPECT_TRUE(texts[1]->object()->activeSelf());
  EXPECT_EQ(texts[1]->get_text(), "");

  run(R"(UI.Vello_SetSpecialButton(nil, "wnd", "Back", 300, "Sans", 30, 2, "#ff0000", "", 0, 0, "a", "b"))");
  // Finding the prefix at position 0 means the message starts with it; whatever follows is not
  // checked.
  EXPECT_EQ(last_error().rfind("go is null ", 0), 0u);
}

// Covers a button built entirely from script: its own frame, the inner ScalePivot that holds the
// content, the sound callback, and its orientation under a rotated parent.
TEST_F(Styling, ACreatedButtonBouncesItsPivotAndAsksTheScriptsForTheClickSound) {
  auto shop = widget("shop");
  run(R"(
    sounds = {}
    Host.VUSK.Engine.Common.LumoManager.notifyCallback.KAGUSoundEffectUnit_OnSoundEffectTriggerHandle =
      function(button, sound) sounds[#sounds + 1] = button.gameObject.name .. " " .. sound end
    buy = UI.Vello_KAGUCreateButton(shop, "Buy")
  )");
  // The cast gives null if the script got some other type, which the next line turns into a stop
  // before any member is touched.
  auto button = run("return buy").at(0).as_object().as<ScaleButton>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->object()->name(), "Buy");
  EXPECT_EQ(button->transform().parent(), &shop->transform());
  // Zero-sized and centred on the root, as the scripts see it; its pivot fills it.
  EXPECT_EQ(run(R"(
    local function frame(r)
      return string.format("%g %g, %g %g at %g %g, pivot %g %g", r.anchorMin.x, r.anchorMin.y,
        r.anchorMax.x, r.anchorMax.y, r.anchoredPosition.x, r.anchoredPosition.y, r.pivot.x, r.pivot.y)
        .. string.format(", size %g %g", r.sizeDelta.x, r.sizeDelta.y)
    end
    return frame(buy.transform) .. "; " .. frame(buy.transform:Find("ScalePivot"))
  )")
                .at(0)
                .as_text(),
            "0.5 0.5, 0.5 0.5 at 0 0, pivot 0.5 0.5, size 0 0; 0 0, 1 1 at 0 0, pivot 0.5 0.5, size 0 0");
  EXPECT_EQ(button->transition(), engine::Selectable::Transition::None);
  EXPECT_TRUE(button->targetGraphic().as<EmptyRaycastGraphic>());
  EXPECT_EQ(button->Duration, 0.5f);
  ASSERT_TRUE(button->XCurve);
  // Both axes share one curve object, so editing the curve through either member changes the
  // bounce on both.
  EXPECT_EQ(button->XCurve.get(), button->YCurve.get());
  ASSERT_TRUE(button->m_Tran);
  auto pivot = button->m_Tran->gameObject();
  EXPECT_EQ(pivot->name(), "ScalePivot");
  EXPECT_EQ(rect(pivot).anchor_min(), glm::vec2(0));
  EXPECT_EQ(rect(pivot).anchor_max(), glm::vec2(1));
  const auto row = pivot->GetComponent<AutoHorizontalLayoutGroup>();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->childAlignment(), engine::TextAnchor::MiddleCenter);
  // What the scripts put in the pivot is packed in the middle at its own size, its height untouched.
  button->transform().as_rect()->set_size_delta({200, 100});
  for (const auto& [name, size] :
       {std::pair{"Icon", glm::vec2(40, 20)}, std::pair{"Label", glm::vec2(60, 30)}}) {
    auto part = engine::SceneObject::Create(name);
    part->transform().upgrade().SetParent(&pivot->transform(), false);
    rect(part).set_size_delta(size);
    // The 7 is there to be preserved: the row may move its items sideways but must leave their
    // height alone.
    rect(part).set_anchored_position({0, 7});
  }
  // Runs the layout now; no frame is played in this test.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&rect(pivot));
  const auto part = [&](int i) { return pivot->transform().GetChild(i).as_rect(); };
  // The items are 40 + 60 = 100 wide in a row of 200, which leaves 50 on either side. The icon's
  // centre is at 50 + 20 = 70, the label's at 50 + 40 + 30 = 120, so there is no spacing between
  // them.
  EXPECT_EQ(part(0)->anchored_position(), glm::vec2(70, 7));
  EXPECT_EQ(part(1)->anchored_position(), glm::vec2(120, 7));
  EXPECT_EQ(part(1)->size_delta(), glm::vec2(60, 30));

  button->onClick()->Invoke();
  // Sound is switched off between two clicks, so the recorded list must hold exactly one entry.
  button->object()->GetComponent<VUSK::UI::KAGUSoundEffectUnit>()->set_EnableSound(false);
  button->onClick()->Invoke();
  EXPECT_EQ(run("return table.concat(sounds, ', ')").at(0).as_text(), "Buy ButtonClick_Common");

  // Under a turned root it keeps its world orientation, and so does its pivot: upright on screen.
  auto turned = widget("turned");
  turned->transform().set_local_euler({0, 0, 90});
  auto tilted = run("return UI.Vello_KAGUCreateButton(turned, 'Tilted')").at(0).as_object().as<ScaleButton>();
  ASSERT_TRUE(tilted);
  // For a quaternion w is the cosine of half the angle, so 1 means no rotation. The absolute value
  // is needed because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(tilted->transform().rotation().w), 1, 1e-5);
  // The local rotation has to undo the parent's 90 degrees, and the cosine of 45 degrees is the
  // square root of 0.5.
  EXPECT_NEAR(std::abs(tilted->transform().local_rotation().w), std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(std::abs(tilted->m_Tran->rotation().w), 1, 1e-5);

  EXPECT_TRUE(run("return UI.Vello_KAGUCreateButton(nil, 'Lost') == nil").at(0).as_bool());
  EXPECT_EQ(last_error(), "root is null");
}

}  // namespace
}  // namespace facade_test
