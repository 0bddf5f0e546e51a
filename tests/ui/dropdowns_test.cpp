// The client's dropdowns, the mask that follows a reference rectangle and the small transform
// helpers, driven from Lua through the facade, with taps through the event system and sprites loaded
// from packed content.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "facade_fixture.h"
#include "resource/atlas_cache_manager.h"
#include "support/picture.h"
#include "support/render_fixture.h"
#include "ui/widgets/custom_dropdown.h"
#include "ui/widgets/dynamic_rect_mask_2d.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

// 160x30 on a 1280x720 screen; the list template is 150 high, rows of 20 with margins of 4, and its
// viewport is inset by 5 below and 7 above.
constexpr const char* kDropdownTemplate = R"({
  "name": "Picker", "rect": {"sizeDelta": [160, 30], "anchoredPosition": [0, 200]},
  "components": [
    {"type": "Image"},
    {"type": "KIND", "fields": {
      "m_Template": {"ref": "Template"},
      "m_CaptionText": {"ref": "Label", "component": "Text"},
      "m_ItemText": {"ref": "Template/Viewport/Content/Item/Item Label", "component": "Text"},
      "m_ItemImage": {"ref": "Template/Viewport/Content/Item/Item Icon", "component": "Image"},
      "m_AlphaFadeSpeed": 0}}
  ],
  "children": [
    {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Text", "fields": {"m_RaycastTarget": false}}]},
    {"name": "Template", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "anchoredPosition": [0, 2],
              "sizeDelta": [0, 150]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "fields": {
       "m_Content": {"ref": "Template/Viewport/Content", "component": "RectTransform"},
       "m_Viewport": {"ref": "Template/Viewport", "component": "RectTransform"}}}],
     "children": [
       {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                                     "sizeDelta": [0, -12], "anchoredPosition": [0, -7]},
        "components": [{"type": "Image"}, {"type": "Mask", "fields": {"m_ShowMaskGraphic": false}}],
        "children": [
          {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                      "sizeDelta": [0, 28]},
           "children": [
             {"name": "Item", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 20]},
              "components": [{"type": "Toggle"}],
              "children": [
                {"name": "Item Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Image"}]},
                {"name": "Item Icon", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [16, 16]},
                 "components": [{"type": "Image"}]},
                {"name": "Item Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]},
                 "components": [{"type": "Text", "fields": {"m_RaycastTarget": false}}]}
              ]}
           ]}
        ]}
     ]}
  ]
})";

// Shared setup for the dropdown tests: it packs one sprite, starts the client, waits for the
// sprite map and leaves the globals `screen` and `UI` for the Lua chunks. The picture is put into
// the content before start(), and the map is awaited before a test turns sprite names into paths.
struct Dropdowns : Facade {
  ObjectRef screen;

  Dropdowns() {
    // The picture is two pixels wide, so a sprite rectangle of width 2 later shows that this very
    // picture arrived.
    content.put("assets/Res/UI/Sprites/Star.png", test_support::png(2, 2));
    start();
    // The map loads over several frames. The loop ends as soon as the promise leaves Pending,
    // whether it succeeded or failed, and gives up after 50 frames so that a load that never
    // settles cannot hang the run.
    const auto map = AtlasCacheManager::Instance().LoadSpritePathMapNew();
    for (int i = 0; i < 50 && map->State() == PromiseState::Pending; ++i) frame();
    screen = tappable_screen();
    lua().set_global("screen", reflect::Value(screen));
    run("UI = Host.VUSK.UI.UIManager");
  }
  // Input and the sprite cache outlive a single test. A touch left down by a test that stopped
  // between press and release would reach the next one, and sprites loaded for the dropdowns stay
  // held until their owner is unloaded.
  ~Dropdowns() override {
    engine::Input::reset();
    UIManager::Vello_UnLoadResourceAll(CustomDropdown::CustomDropdown_OWNER);
  }

  /// A dropdown of `kind` on the screen, as the global `picker`.
  ObjectRef picker(const std::string& kind) {
    // The template holds the word KIND once, as the component type, so replacing the first match
    // is enough to build either dropdown class from the same layout.
    std::string json = kDropdownTemplate;
    json.replace(json.find("KIND"), 4, kind);
    // With false as the last argument the rectangle from the template is kept as it stands
    // relative to the screen. The name is set again because the scripts look the dropdown up under
    // the screen as "Picker".
    auto copy = engine::Instantiate(*engine::load_template(json), &screen->transform(), false);
    copy->set_name("Picker");
    lua().set_global("picker", reflect::Value(copy));
    frame();
    return copy;
  }
  // Presses and releases one touch at the middle of a rectangle. Corners 0 and 2 lie diagonally
  // opposite, so their average is the centre whatever the pivot is. A frame runs after each half
  // so that the event system sees the press before the release. The transform must be a
  // RectTransform, otherwise the cast throws.
  void tap(const engine::Transform& t) {
    const auto c = dynamic_cast<const engine::RectTransform&>(t).world_corners();
    const glm::vec2 at = (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.f;
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    run("Host.Engine.Input.InjectTouch(1, 0, " + x + ", " + y + ")");
    frame();
    run("Host.Engine.Input.InjectTouch(1, 3, " + x + ", " + y + ")");
    frame();
  }
  // The chunk has to return at least one value, and the first one is read as text.
  std::string text(const std::string& code) { return run(code).at(0).as_text(); }
  // Counts entries of one type that contain the text anywhere, so extra words around a script's
  // message do not matter.
  size_t logged_as(engine::LogType type, const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.type == type && e.text.find(text) != std::string::npos;
    return n;
  }
  // Goes through upgrade() so that it serves objects just created by the world as well as those
  // built from the template.
  static engine::RectTransform& rect(const ObjectRef& o) { return o->transform().upgrade(); }
  // Child 0 of the content is the inactive item template, so the row of option n, counted from 1,
  // is child n.
  static reflect::Ref<engine::Image> icon(engine::Transform& content, int child) {
    return content.GetChild(child).Find("Item Icon")->object()->GetComponent<engine::Image>();
  }
};

// Follows three options from a Lua table to the open list: one with a known sprite, one with an
// empty name and one with an unknown name. The names become paths when the options are set, but
// the pictures are loaded only for the rows of an opened list.
TEST_F(Dropdowns, CustomOptionsFromATableShowTheirPicturesWhenTheListOpens) {
  auto object = picker("CustomDropdown");
  const std::string star = AtlasCacheManager::Instance().GetSpritePath("Star", false);
  ASSERT_FALSE(star.empty());
  run(R"(
    dd = UI.Vello_GetCustomDropdown(screen, "Picker", true)
    dd:ModifyOptionData({{text = "Sun", spriteName = "Star"}, {text = "Plain", spriteName = ""},
                         {text = "Lost", spriteName = "Nowhere"}})
  )");
  // The names went through the sprite-atlas map; an unknown one is logged and left without a picture.
  EXPECT_EQ(text("local o = dd.options return #o .. ':' .. o[1].text .. ':' .. o[1].imagePath .. ':' .. "
                 "o[2].imagePath .. ':' .. o[3].imagePath"),
            "3:Sun:" + star + "::");
  EXPECT_EQ(logged("!!! Failed to locate spriteName: Nowhere, please check"), 1u);
  // The engine's own options carry the texts only.
  const auto dropdown = object->GetComponent<CustomDropdown>();
  // The qualified call reaches the engine's list, since the custom class has an `options` of its
  // own, which is the one Lua sees as dd.options.
  ASSERT_EQ(dropdown->Dropdown::options().size(), 3u);
  EXPECT_EQ(dropdown->Dropdown::options()[2]->get_text(), "Lost");
  // Even "Sun", which has a picture in the custom list, has none here, so the engine alone could
  // not show it.
  EXPECT_FALSE(dropdown->Dropdown::options()[0]->image());
  // The caption shows the first option although nothing has been chosen yet.
  EXPECT_EQ(text("return dd.captionText.text"), "Sun");

  // The list exists only once the dropdown has been tapped, so it is fetched afterwards and not
  // together with the component.
  tap(object->transform());
  auto list = dropdown->dropdownList();
  ASSERT_TRUE(list);
  auto& content = *list->transform().Find("Viewport/Content");
  ASSERT_EQ(content.childCount(), 4);  // the inactive item template, then one item per option
  // Sprites arrive some frames after the list opens, so the icons are checked only after a wait.
  frames(30);
  ASSERT_TRUE(icon(content, 1)->sprite());
  // The rectangle is stored as x, y, width, height, so z is the width in pixels.
  EXPECT_EQ(icon(content, 1)->sprite()->rect.z, 2);  // Star.png
  EXPECT_TRUE(icon(content, 1)->enabled());
  // An empty name and an unknown name end alike: the icon is switched off, where an enabled image
  // without a sprite would be drawn as a plain box.
  for (int i : {2, 3}) EXPECT_FALSE(icon(content, i)->enabled()) << i;
  // Three rows and their margins (68) and the viewport's insets (12); the engine alone leaves 68.
  EXPECT_EQ(rect(list).size().y, 80);
  // The list's anchors span the picker from 0 to 1 with a size delta of 0, so it takes the
  // picker's width of 160. The height above is 3 x 20 + 2 x 4 = 68, plus 5 + 7 = 80, still under
  // the template's 150.
  EXPECT_EQ(rect(list).size().x, 160);
  // Of the three options only one led to a load, so the owner holds a single asset.
  EXPECT_EQ(held(CustomDropdown::CustomDropdown_OWNER), 1u);
}

// Here the options are built one by one in Lua and assigned as a list, which does not go through
// ModifyOptionData as the other tests do.
TEST_F(Dropdowns, AListTallerThanTheTemplateIsCappedAtItsHeight) {
  auto object = picker("CustomDropdown");
  run(R"(
    local D = Host.CustomDropdown
    local list = D.CustomOptionDataList()
    for i = 1, 9 do
      local o = D.CustomOptionData()
      o.text = "Row " .. i
      list:Add(o)
    end
    dd = UI.Vello_GetCustomDropdown(screen, "Picker", true)
    dd.options = list.options
  )");
  // Lua applies # before .., so this joins the count 9 and the caption "Row 1". The caption shows
  // that assigning the options also refreshed the dropdown.
  EXPECT_EQ(text("return #dd.options .. dd.captionText.text"), "9Row 1");
  tap(object->transform());
  const auto list = object->GetComponent<CustomDropdown>()->dropdownList();
  ASSERT_TRUE(list);
  EXPECT_EQ(rect(list).size().y, 150);  // 9 rows would need 188 + 12
}

// The custom list and the engine's list can differ in length. Opening makes a row for each engine
// option, so a row's index may lie past the end of the custom options and must not be used to read
// them.
TEST_F(Dropdowns, RowsBeyondTheCustomOptionsAreLeftAsTheEngineMadeThem) {
  auto object = picker("CustomDropdown");
  run(R"(
    dd = UI.Vello_GetCustomDropdown(screen, "Picker", true)
    dd:ModifyOptionData({{text = "Sun", spriteName = "Star"}})
    dd:AddOptions({"Engine only"})
  )");
  // AddOptions with plain strings adds to the engine's list only: one custom option, two engine
  // options.
  EXPECT_EQ(text("return #dd.options .. ':' .. #dd.m_Options"), "1:2");
  tap(object->transform());
  const auto list = object->GetComponent<CustomDropdown>()->dropdownList();
  ASSERT_TRUE(list);
  auto& content = *list->transform().Find("Viewport/Content");
  // The inactive item template and two rows.
  ASSERT_EQ(content.childCount(), 3);
  frames(30);
  EXPECT_TRUE(icon(content, 1)->enabled());
  // No custom option stands behind the second row, so its icon is still without a sprite and
  // switched off even after the wait.
  EXPECT_FALSE(icon(content, 2)->enabled());
  EXPECT_FALSE(icon(content, 2)->sprite());
}

// Calls the loader directly on the picker's own background image, so no list has to be opened.
// Only Star.png was packed, so this path has nothing behind it.
TEST_F(Dropdowns, ASpriteThatFailsToLoadIsLoggedAndHidden) {
  auto object = picker("CustomDropdown");
  lua().set_global("img", reflect::Value(object->GetComponent<engine::Image>()));
  run(R"(Host.CustomDropdown.LoadSprite(img, "Assets/Res/UI/Sprites/Missing.png"))");
  frames(30);
  EXPECT_FALSE(object->GetComponent<engine::Image>()->enabled());
  // At least one, because the test does not depend on how many entries a failed load writes.
  EXPECT_GE(log.count(engine::LogType::Exception), 1u);
}

// The script's action runs while the list is being opened, so an error it raises must be caught
// and logged there. If it got through, it would cut the opening short.
TEST_F(Dropdowns, AnEnhancedDropdownTellsTheScriptAndOpensEvenWhenTheScriptFails) {
  auto object = picker("EnhancedDropdown");
  const auto dropdown = object->GetComponent<EnhancedDropdown>();
  // The plain engine options are enough here, since this class is filled through the base method.
  dropdown->AddOptions(std::vector<std::string>{"a", "b"});
  // Both actions are registered on the same dropdown. If they added up, `seen` would read
  // "first,Dropdown List"; the second replaces the first, so only the list's name is there.
  run(R"(
    seen = {}
    UI.RegisterEnhancedDropdownListShowAction(picker, function(list) seen[#seen + 1] = "first" end)
    UI.RegisterEnhancedDropdownListShowAction(picker, function(list)
      seen[#seen + 1] = list.name
      error("boom")
    end)
  )");
  tap(object->transform());
  // Only the later action is called, with the list; what it raised is logged and the list is open.
  EXPECT_EQ(text("return table.concat(seen, ',')"), "Dropdown List");
  ASSERT_TRUE(dropdown->dropdownList());
  EXPECT_TRUE(dropdown->dropdownList()->activeSelf());
  // The blocker is the layer the engine's dropdown puts behind an open list to close it on a tap
  // elsewhere. Finding it shows that opening went on to that step despite the error.
  EXPECT_TRUE(screen->transform().Find("Blocker"));
  EXPECT_EQ(logged_as(engine::LogType::Exception, "boom"), 1u);
  EXPECT_EQ(text("return picker:GetComponent('EnhancedDropdown').mDropdownList.name"), "Dropdown List");

  // Without such a dropdown the facade logs.
  for (const char* target : {"screen", "nil"}) {
    // One target is an object without the component, the other no object at all. Both take the
    // same way out, hence two equal entries below.
    run(std::string("UI.RegisterEnhancedDropdownListShowAction(") + target + ", function() end)");
  }
  EXPECT_EQ(logged("!!! RegisterEnhancedDropdownListShowAction not found EnhancedDropdown"), 2u);
}

// Padding is how far each edge of the masked object reaches beyond the reference, measured in the
// object's own units, and 0 where the edge lies inside.
TEST_F(Dropdowns, TheMaskIsPaddedToTheReferenceRectangle) {
  // The reference is 200x200 in the middle of the screen; the masked object sits inside a holder.
  auto reference = world->create_object("Reference");
  rect(reference).SetParent(&screen->transform(), false);
  rect(reference).set_size_delta({200, 200});
  struct Case {
    const char* name;
    glm::vec2 size, at;
    float holder_scale;
    bool ignore_y;
    // In the order left, bottom, right, top.
    glm::vec4 padding;
  };
  // Take "off centre": 300x300 at (30, -20) covers x -120..180 and y -170..130, while the
  // reference covers -100..100 both ways. That leaves 20 on the left, 70 below, 80 on the right
  // and 30 above. In the scaled holder the overhang is 50 on the screen, and 50 / 0.5 = 100 in the
  // object's units.
  for (const Case& c : {
           Case{"inside", {100, 100}, {20, 0}, 1, false, {0, 0, 0, 0}},
           Case{"wider and taller, ignoring y", {300, 300}, {0, 0}, 1, true, {50, 0, 50, 0}},
           Case{"off centre", {300, 300}, {30, -20}, 1, false, {20, 70, 80, 30}},
           // In the object's own units: it is 300 wide on the screen and 600 in its own space.
           Case{"in a scaled holder", {600, 300}, {0, 0}, 0.5f, false, {100, 0, 100, 0}},
       }) {
    SCOPED_TRACE(c.name);
    auto holder = world->create_object("Holder");
    rect(holder).SetParent(&screen->transform(), false);
    rect(holder).set_local_scale(glm::vec3(c.holder_scale));
    auto masked = world->create_object("Masked");
    rect(masked).SetParent(&holder->transform(), false);
    rect(masked).set_size_delta(c.size);
    rect(masked).set_anchored_position(c.at);
    // Adding the component also puts a RectMask2D on the same object and keeps it in mRectMask2D,
    // so callers need not add one.
    auto dynamic = masked->AddComponent<DynamicRectMask2D>();
    ASSERT_TRUE(dynamic->mRectMask2D);
    EXPECT_EQ(masked->GetComponent<engine::RectMask2D>(), dynamic->mRectMask2D);
    lua().set_global("dynamic", reflect::Value(dynamic));
    lua().set_global("reference", reflect::Value(reflect::Ref<engine::RectTransform>(&rect(reference))));
    // Vertical clipping is ignored by default, so a case that wants it has to switch the flag off,
    // as the next chunk does.
    EXPECT_TRUE(run("return dynamic.IgnoreYClip").at(0).as_bool());
    run("dynamic.ClipRefRectTransform = reference dynamic.IgnoreYClip = " +
        std::string(c.ignore_y ? "true" : "false"));
    // The padding is worked out during a frame, not when the fields are assigned.
    frame();
    const glm::vec4 padding = dynamic->mRectMask2D->padding().glm();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(padding[i], c.padding[i], 1e-3) << i;
    // It follows the reference as that moves.
    rect(reference).set_anchored_position({10, 0});
    frame();
    // Moving the reference 10 to the right uncovers 10 more on the left: 20 becomes 30, and in the
    // half-sized holder 100 becomes 100 + 10 / 0.5 = 120. In the "inside" case the left edge at
    // -30 is still right of the reference's new edge at -90, so 0 stays 0.
    EXPECT_NEAR(dynamic->mRectMask2D->padding().x, c.padding.x ? c.padding.x + 10 / c.holder_scale : 0, 1e-3);
    // The reference is shared by the cases and has to go back to the middle, while the holder is
    // destroyed at once together with the masked object below it.
    rect(reference).set_anchored_position({0, 0});
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(holder));
  }
}

// Checks the same mask by its drawn pixels, with a small canvas and renderer of its own instead of
// the client's screen.
TEST(DynamicRectMask2DPixels, WhatLiesOutsideTheReferenceIsNotDrawn) {
  render_test::RenderFixture f(320, 240);
  auto root = f.world.create_object("Canvas");
  // Called for its effect alone: the canvas root needs a rectangle transform before the children
  // are laid out in it.
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  const auto add = [&](const char* name, engine::Transform& parent, glm::vec2 size) {
    auto o = f.world.create_object(name);
    auto& r = o->transform().upgrade();
    r.SetParent(&parent, false);
    r.set_size_delta(size);
    return o;
  };
  // Added first and therefore drawn below the rest, the grey shows wherever the red fill has been
  // clipped away.
  add("Backdrop", root->transform(), {320, 240})
      ->AddComponent<engine::Image>()
      ->set_color({0.5f, 0.5f, 0.5f, 1});
  // The reference covers x 80..240, y 60..180; the masked object x 10..310, y 20..220.
  auto reference = add("Reference", root->transform(), {160, 120});
  auto masked = add("Masked", root->transform(), {300, 200});
  // The fill sits below the masked object because a rectangle mask clips the graphics under it. It
  // is as large as its parent, so any red that is missing was cut by the padding.
  add("Fill", masked->transform(), {300, 200})->AddComponent<engine::Image>()->set_color({1, 0, 0, 1});
  auto dynamic = masked->AddComponent<DynamicRectMask2D>();
  dynamic->ClipRefRectTransform = reflect::Ref<engine::RectTransform>(reference->transform().as_rect());
  dynamic->IgnoreYClip = false;
  // Two frames, so that padding worked out during the first is in force when the second is drawn.
  f.frame();
  f.frame();
  // Saves the picture only when the variable names a folder; the checks below do not depend on it.
  if (const char* shots = std::getenv("VUSK_WIDGET_SHOTS"))
    f.save_png(std::filesystem::path(shots) / "dynamic_rect_mask.png");

  using engine::Color32;
  using render_test::near;
  const Color32 red(255, 0, 0), grey(128, 128, 128);
  // The centre and two points 2 pixels inside opposite corners of the reference.
  for (const auto& [x, y] : {std::pair{160, 120}, {82, 62}, {238, 178}})
    EXPECT_TRUE(near(f.pixel(x, y), red)) << x;
  // Each of these points lies within the masked object but outside the reference, so without
  // clipping it would be red. The last two are only 2 pixels past an edge, and those above and
  // below need IgnoreYClip to be off.
  for (const auto& [x, y] : {std::pair{60, 120}, {300, 120}, {160, 40}, {160, 200}, {78, 120}, {160, 182}})
    EXPECT_TRUE(near(f.pixel(x, y), grey)) << x << "," << y;
}

TEST_F(Dropdowns, AnchorAndPivotPresetsFromLua) {
  auto panel = world->create_object("Panel");
  rect(panel).SetParent(&screen->transform(), false);
  rect(panel).set_anchored_position({10, 20});
  rect(panel).set_size_delta({30, 40});
  lua().set_global("panel", reflect::Value(reflect::Ref<engine::RectTransform>(&rect(panel))));
  run("X = Host.VUSK.UI.RectTransformExtensions Anchor = Host.VUSK.UI.AnchorPresets "
      "Pivot = Host.VUSK.UI.PivotPresets");
  struct Anchor {
    const char* preset;
    glm::vec2 low, high;
  };
  // The order of the rows matters, since all of them work on one panel: the two numbers outside
  // the presets expect the anchors that StretchAll left behind.
  for (const Anchor& c : {Anchor{"Anchor.MiddleCenter", {0.5f, 0.5f}, {0.5f, 0.5f}},
                          {"Anchor.TopLeft", {0, 1}, {0, 1}},
                          {"Anchor.BottomRight", {1, 0}, {1, 0}},
                          {"Anchor.BottomCenter", {0.5f, 0}, {0.5f, 0}},
                          {"Anchor.VertStretchRight", {1, 0}, {1, 1}},
                          {"Anchor.HorStretchMiddle", {0, 0.5f}, {1, 0.5f}},
                          {"Anchor.StretchAll", {0, 0}, {1, 1}},
                          {"16", {0, 0}, {1, 1}},  // outside the presets: nothing changes
                          {"-1", {0, 0}, {1, 1}}}) {
    SCOPED_TRACE(c.preset);
    // The preset is pasted in as Lua source, so a row can hold an enum name or a bare number.
    run(std::string("X.SetAnchor(panel, ") + c.preset + ")");
    EXPECT_EQ(rect(panel).anchor_min(), c.low);
    EXPECT_EQ(rect(panel).anchor_max(), c.high);
    // Anchors only: the anchored position, size delta and pivot stay as they were.
    EXPECT_EQ(rect(panel).anchored_position(), glm::vec2(10, 20));
    // With the size delta kept, the drawn size changes with the anchors: stretched over the 1280
    // wide screen, the panel becomes 1280 + 30 = 1310 wide.
    EXPECT_EQ(rect(panel).size_delta(), glm::vec2(30, 40));
    EXPECT_EQ(rect(panel).pivot(), glm::vec2(0.5f, 0.5f));
  }
  struct Pivot {
    const char* preset;
    glm::vec2 pivot;
  };
  // The last two rows again expect what the row before them set, here BottomRight.
  for (const Pivot& c : {Pivot{"Pivot.TopLeft", {0, 1}},
                         {"Pivot.TopRight", {1, 1}},
                         {"Pivot.MiddleLeft", {0, 0.5f}},
                         {"Pivot.MiddleCenter", {0.5f, 0.5f}},
                         {"Pivot.BottomCenter", {0.5f, 0}},
                         {"Pivot.BottomRight", {1, 0}},
                         {"9", {1, 0}},
                         {"-2", {1, 0}}}) {
    SCOPED_TRACE(c.preset);
    run(std::string("X.SetPivot(panel, ") + c.preset + ")");
    EXPECT_EQ(rect(panel).pivot(), c.pivot);
    // Still the anchors from StretchAll above, so setting a pivot does not touch them.
    EXPECT_EQ(rect(panel).anchor_min(), glm::vec2(0, 0));
  }
  run("X.SetAnchor(nil, 1) X.SetPivot(nil, 1)");  // nothing to set
}

// The local scale that gives a wanted world scale is that scale divided by the parent's, axis by
// axis. Under (2, 4, 1) a wish for (1, 2, 3) gives 1/2, 2/4 and 3/1, and the earlier local scale
// of 3 drops out. Where the parent or the transform itself is 0 on an axis, the result is 0.
TEST_F(Dropdowns, WorldScaleThroughTheLocalScale) {
  auto parent = world->create_object("Parent");
  auto child = world->create_object("Child");
  child->transform().SetParent(&parent->transform(), false);
  lua().set_global("child", reflect::Value(reflect::Ref<engine::Transform>(&child->transform())));
  struct Case {
    const char* name;
    glm::vec3 parent, local, wanted, result;
  };
  for (const Case& c : {
           Case{"under a half-scaled parent", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}},
           Case{"whatever the local scale was", {2, 4, 1}, {3, 3, 3}, {1, 2, 3}, {0.5f, 0.5f, 3}},
           Case{"a flattened transform stays flat", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
           Case{"under a flattened parent", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
           // An axis that a parent flattens cannot be scaled back: 0 rather than an endless scale.
           Case{"under a parent flat on one axis", {0, 2, 1}, {1, 1, 1}, {2, 2, 2}, {0, 1, 2}},
       }) {
    SCOPED_TRACE(c.name);
    // Both scales are set anew for each case, so no case depends on the one before it.
    parent->transform().set_local_scale(c.parent);
    child->transform().set_local_scale(c.local);
    run("Host.VUSK.UI.UIHelper.SetWorldScale(child, Host.Engine.Vector3(" + std::to_string(c.wanted.x) +
        ", " + std::to_string(c.wanted.y) + ", " + std::to_string(c.wanted.z) + "))");
    // An exact comparison works because each of these quotients has an exact binary value.
    EXPECT_EQ(child->transform().local_scale(), c.result);
  }
  // A missing transform is passed over without an error.
  run("Host.VUSK.UI.UIHelper.SetWorldScale(nil, Host.Engine.Vector3(1, 1, 1))");
}

// A field of a bound class is read, written and read back from Lua: it starts at 0 and then holds
// 42.
TEST_F(Dropdowns, TheBindingSelfTestClassReadsAndWritesItsField) {
  EXPECT_EQ(run(R"(
    local t = Host.VUSK.UI.TestLumoGenerate()
    local before = t.test
    t.test = 42
    return before .. ":" .. t.test
  )")
                .at(0)
                .as_text(),
            "0:42");
}

}  // namespace
}  // namespace facade_test
