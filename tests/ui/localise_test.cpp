// Font routing, disabled text colours, right-to-left reshaping, theme views and the text set-up,
// driven from Lua through the real bridge.
#include <string>

#include "engine/canvas/image.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/canvas/selectable.h"
#include "engine/text/arabic_shaper.h"
#include "engine/text/text.h"
#include "facade_fixture.h"
#include "ui/widgets/font_route_manager.h"
#include "ui/widgets/localize_components.h"
#include "ui/widgets/theme_view_auto_builder.h"

namespace facade_test {
namespace {

using VUSK::UI::FontDisableManager;

// Each test gets its own Screen object as default parent, a started host, and three Lua globals.
// The globals are assigned without local, so every later run() call can use the names.
struct LocaliseFacade : Facade {
  reflect::Ref<engine::SceneObject> screen;
  LocaliseFacade() {
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    start();
    run("UI = Host.VUSK.UI.UIManager Routes = Host.VUSK.UI.FontRouteManager.Instance "
        "Disable = Host.VUSK.UI.FontDisableManager");
  }
  // The object's name becomes a Lua global too, so it has to be a valid Lua identifier for scripts
  // to use it, and a second widget of the same name replaces the first in Lua. Without a parent
  // the object hangs under Screen.
  reflect::Ref<engine::SceneObject> widget(const std::string& name, engine::SceneObject* parent = nullptr) {
    auto o = world->create_object(name);
    o->transform().upgrade().SetParent(&(parent ? *parent : *screen).transform(), false);
    lua().set_global(name, reflect::Value(o));
    return o;
  }
  // Reads only the first result and expects text; an expression that may give nil goes through
  // is_nil instead.
  std::string lua_text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  bool is_nil(const std::string& expression) { return run("return " + expression).at(0).is_nil(); }
};

TEST_F(LocaliseFacade, FontNamesAreFileStemsAndRoutesAnswerBeforeTheyAreFinished) {
  struct Case {
    const char* path;
    const char* name;  // nullptr: no name
  };
  // The name runs from the last slash to the last dot after it. In a/b.c/Serif.otf the directory's
  // dot is ignored, and in Assets/v1.2/NoExt the only dot belongs to a directory, so there is no
  // name. A leading dot gives an empty name, which is not the same as nil.
  for (const auto& [path, name] : {Case{"Assets/Res/Font/Sans.ttf", "Sans"}, Case{"a/b.c/Serif.otf", "Serif"},
                                   Case{"Plain.ttc", "Plain"}, Case{"Assets/v1.2/NoExt", nullptr},
                                   Case{"Assets/Res/Font/.hidden", ""}}) {
    const std::string call = std::string("Routes:GetFontName('") + path + "')";
    // This tests the pointer, not the text, so the empty name of .hidden is compared as a string.
    if (name)
      EXPECT_EQ(lua_text(call), name) << path;
    else
      EXPECT_TRUE(is_nil(call)) << path;
  }
  // The memo keeps the answer: a bad path is reported once.
  run("Routes:GetFontName('Assets/v1.2/NoExt')");
  EXPECT_EQ(logged("GetFontName invalid fontPath: Assets/v1.2/NoExt"), 1u);

  // Routes are keyed by language and file stem, not by path. RouteA with AR is taken from here on,
  // which is why X/RouteA.ttf collides with it at the end of the test.
  run("Routes:Initialize('Assets/Res/Font/RouteA.ttf', 'AR', 'Assets/Res/Font/AR/RouteAArabic.ttf')");
  EXPECT_EQ(lua_text("Routes:GetRouteFontPath('RouteA', 'AR', false)"),
            "Assets/Res/Font/AR/RouteAArabic.ttf");
  // The last argument chooses between the ordinary and the special route. Initialize fills only
  // the ordinary one, so the special one is still nil.
  EXPECT_TRUE(is_nil("Routes:GetRouteFontPath('RouteA', 'AR', true)"));
  EXPECT_TRUE(is_nil("Routes:GetRouteFontPath('RouteA', 'EN', false)"));
  EXPECT_EQ(lua_text("Routes:GetFontPath('RouteAArabic')"), "Assets/Res/Font/AR/RouteAArabic.ttf");

  // A second file of the same name keeps the first path.
  run("Routes:InitalizeSpecial('Assets/Res/Font/RouteA.ttf', 'AR', 'Other/RouteAArabic.ttf')");
  EXPECT_EQ(logged("TryAddFontPath duplicate Other/RouteAArabic.ttf"), 1u);
  EXPECT_EQ(lua_text("Routes:GetFontPath('RouteAArabic')"), "Assets/Res/Font/AR/RouteAArabic.ttf");
  // The refused name entry does not stop the route: the special route answers with the new path
  // while the lookup by name keeps the old one.
  EXPECT_EQ(lua_text("Routes:GetRouteFontPath('RouteA', 'AR', true)"), "Other/RouteAArabic.ttf");

  // The same (language, font) twice is the caller's error.
  EXPECT_FALSE(
      run("return pcall(function() Routes:Initialize('X/RouteA.ttf', 'AR', 'Y/Z.ttf') end)").at(0).as_bool());
}

TEST_F(LocaliseFacade, GreyedTextsGetTheirFirstColoursBack) {
  auto button = widget("button");
  auto selectable = button->AddComponent<engine::Button>();
  auto label = widget("label", button.get());
  auto text = label->AddComponent<engine::Text>();
  auto outline = label->AddComponent<engine::Outline>();
  const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  text->set_color(red);
  outline->set_effectColor(blue);
  // widget() publishes only the object, so the component needs a global of its own.
  lua().set_global("selectable", reflect::Value(selectable));

  // Only the engine's outline: the shadow item stays absent.
  run("attr = Disable.GenFontTextAttr(label)");
  EXPECT_EQ(lua_text("attr:ToString()"),
            "TextColor: (1,0,0), OutlineColor: (0,0,1), ShadowColor: (null), NewOutlineColor: (null)");

  // Disabling twice under id 7 checks that the second call does not save the grey colours as the
  // originals; if it did, the restore below would bring back grey instead of red and blue.
  run("selectable.interactable = false Disable.UpdateTextState(7, selectable) Disable.UpdateTextState(7, "
      "selectable)");
  EXPECT_EQ(text->color(), FontDisableManager::FONT_DISABLE_COLOR);
  EXPECT_EQ(outline->effectColor(), FontDisableManager::OUTLINE_DISABLE_COLOR);
  EXPECT_FALSE(selectable->interactable());
  run("selectable.interactable = true Disable.UpdateTextState(7, selectable)");
  EXPECT_EQ(text->color(), red);
  EXPECT_EQ(outline->effectColor(), blue);
  EXPECT_TRUE(selectable->interactable());
  // The saved entry goes once the colours are back, so nothing stale is left under this id.
  EXPECT_FALSE(FontDisableManager::m_FontOrgColorDic.contains(7));

  // Cleaning forgets without restoring.
  run("Disable.SetTextDisableState(8, label) Disable.CleanTextDisableState(8) "
      "Disable.RestoreTextDisableState(8, label)");
  // The text was red again before this step, so the grey comes from id 8. With its saved colours
  // cleaned away, the restore has nothing to put back.
  EXPECT_EQ(text->color(), FontDisableManager::FONT_DISABLE_COLOR);
}

TEST_F(LocaliseFacade, AForcedRightToLeftTextIsReshapedOncePerChange) {
  auto label = widget("label");
  auto text = label->AddComponent<engine::Text>();
  label->AddComponent<VUSK::UI::LocalizeLayoutText>();
  lua().set_global("text", reflect::Value(text));
  const std::string arabic = "سلام (1)";
  const std::string shaped = engine::ArabicShaper::Shape(arabic);
  // If shaping left this sample unchanged, the comparisons below would pass without any reshaping.
  ASSERT_NE(shaped, arabic);
  text->set_text(arabic);
  EXPECT_EQ(text->get_text(), arabic);  // no forcing, and no language that reads right to left

  // Forcing acts at once on the text already set; no new set_text is needed.
  run("UI.SetLocalLocalizeLayoutTextFix(text, true, false)");
  EXPECT_EQ(text->get_text(), shaped);
  run("UI.SetLocalLocalizeLayoutTextFix(text, true, false)");
  EXPECT_EQ(text->get_text(), shaped);
  // Callers keep passing the unshaped text, and reading it back gives the shaped form while the
  // forcing lasts.
  text->set_text(arabic);
  EXPECT_EQ(text->get_text(), shaped);

  auto plain = widget("plain")->AddComponent<engine::Text>();
  lua().set_global("plain", reflect::Value(plain));
  for (const char* call : {"UI.SetLocalLocalizeLayoutTextFix(plain, true, true)",
                           "UI.SetLocalLocalizeLayoutTextFix(nil, true, true)"}) {
    // Both calls log the same message, so only the difference to a count taken just before shows
    // that this call logged.
    const size_t before = logged("!!! SetLocalLocalizeLayoutTextForceFix has no LocalizeLayoutText");
    run(call);
    EXPECT_EQ(logged("!!! SetLocalLocalizeLayoutTextForceFix has no LocalizeLayoutText"), before + 1) << call;
  }
}

TEST_F(LocaliseFacade, ThemeViewsWithoutTheirNamesChangeNothing) {
  auto holder = widget("holder");
  auto image = holder->AddComponent<engine::Image>();
  auto builder = holder->AddComponent<VUSK::UI::ThemeViewAutoBuilder>();
  builder->ViewType = VUSK::UI::ThemeViewType::ImageMaterial;
  lua().set_global("builder", reflect::Value(builder));

  run("builder:UpdateView('Gold', 'wnd', '')");  // no Postfix
  EXPECT_EQ(builder->ThemePrefix, "Gold");
  // The second argument becomes the Postfix. The prefix Gold remains from the call before, so this
  // call gets one step further and stops at the next missing name.
  run("UI.ChangeThemeViewAutoBuilder(holder, 'Star', 'wnd')");  // no ResParentPath
  EXPECT_EQ(builder->Postfix, "Star");
  // A set-up that stops early must leave the image visible and hold no resource for the window.
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(held("wnd"), 0u);

  widget("bare");
  for (const auto& [call, line] :
       {std::pair{"UI.ChangeThemeViewAutoBuilder(nil, 'a', 'wnd')", "go is null"},
        std::pair{"UI.ChangeThemeViewAutoBuilder(bare, 'a', 'wnd')", "viewAutoBuilder is null"}}) {
    const size_t before = logged(line);
    run(call);
    EXPECT_EQ(logged(line), before + 1) << call;
  }
}

TEST_F(LocaliseFacade, TheTextSetUpNeedsItsFontPart) {
  auto label = widget("label");
  auto text = label->AddComponent<engine::Text>();
  // A size other than the requested 30 makes it visible that the failed call left the text alone.
  text->set_fontSize(14);
  EXPECT_TRUE(is_nil("UI.Vello_KAGUInitText(label, 'Sans', 30)"));
  EXPECT_EQ(text->fontSize(), 14);
  EXPECT_EQ(logged("no font comp!!! label"), 1u);
  EXPECT_TRUE(is_nil("UI.Vello_KAGUInitText(nil, 'Sans', 30)"));
  EXPECT_EQ(logged("no go comp!!! "), 1u);

  // A new text carries its effects and the three localisation parts; an unknown font changes nothing.
  run("made = UI.Vello_KAGUAddTextComp(holder or label, 'Made')");
  // The script passes holder or label; holder is not set in this test, so the new text is created
  // under label.
  const auto made = label->transform().Find("Made");
  ASSERT_NE(made, nullptr);
  // An Outline is also a Shadow, so this count includes outlines.
  EXPECT_EQ(made->object()->GetComponents<engine::Shadow>().size(), 2u);
  EXPECT_FALSE(made->object()->GetComponent<engine::Text>()->raycastTarget());
  for (const bool has : {bool(made->object()->GetComponent<VUSK::UI::LocalizeText>()),
                         bool(made->object()->GetComponent<VUSK::UI::LocalizeLayoutText>())})
    EXPECT_TRUE(has);
  // Reading a field of font below also proves that the third part exists. Unlike a missing font
  // part, an unknown font name does not stop the set-up: size 26 is still applied.
  run("font = UI.Vello_GetLocalizeFont(label, 'Made') made = UI.Vello_KAGUInitText(made.gameObject, "
      "'NoSuchFont', 26)");
  EXPECT_EQ(lua_text("font._forceFontPath"), "");
  EXPECT_EQ(made->object()->GetComponent<engine::Text>()->fontSize(), 26);
}

}  // namespace
}  // namespace facade_test
