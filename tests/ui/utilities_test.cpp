// The facade's utilities that a table of cases in one process shows best: the frames the small-file
// test pauses in, a simulated click and the raycast test, and the scroll views' switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "device/desktop/tools_utility.h"
#include "device/gateway.h"
#include "engine/canvas/image.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/storage/folders.h"
#include "facade_fixture.h"

namespace {

namespace fs = std::filesystem;
using facade_test::Facade;

// Swaps the tools utility plugin for one that answers with a folder under the persistent path, for
// as long as each test runs. The small-file test is then followed from outside, by counting what
// lies on disk after each frame.
struct Utilities : Facade {
  fs::path root = fs::path(engine::Folders::current().persistent()) / "utilities-storage";
  // Holds what install() gave back for the class, so that the destructor can put it in place
  // again.
  std::shared_ptr<device::Plugin> replaced;

  Utilities() {
    // Files left by an earlier run would be counted by files() and spoil the totals; a folder that
    // doesn't exist is no error here.
    fs::remove_all(root);
    auto storage = std::make_shared<device::MethodTable>(device::kToolsUtilityClass);
    // The handler captures this and reads root at each call, so the table must not stay installed
    // after the fixture is gone. The method name is a lookup key and has to keep this spelling.
    storage->on("GetAbosolutePath",
                [this](const device::Arguments&) { return reflect::Value(root.string()); });
    replaced = device::Gateway::current().install(device::kToolsUtilityClass, storage);
  }
  ~Utilities() override { device::Gateway::current().install(device::kToolsUtilityClass, replaced); }

  // Zero until the folder exists, since iterating over a missing directory would throw. Subfolders
  // are not entered.
  size_t files() const {
    const fs::path folder = root / "TestSmallFiles";
    if (!fs::exists(folder)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

TEST_F(Utilities, TheSmallFileTestPausesAFrameAfterEveryTwentiethFile) {
  start();
  ui->StartWriteSmallFilesTest(1024, 45);
  // A set folds frames with equal counts together, so the test fixes which totals appear between
  // frames, not how long each lasts. With 45 files the pauses fall after indexes 0, 20 and 40,
  // giving 1, 21 and 41; the frames left over after the end only add 45 again.
  std::set<size_t> seen;
  for (int i = 0; i < 12; ++i) {
    frame();
    seen.insert(files());
  }
  // A frame for the start, one for the buffer; then files 0, 1 to 20, 21 to 40 and 41 to 44.
  EXPECT_EQ(seen, (std::set<size_t>{0, 1, 21, 41, 45}));
  EXPECT_EQ(logged("Write Small File Done:True / "), 45u);
}

TEST_F(Utilities, AClickReachesTheObjectsOwnButtonAndTheRaycastTestNamesOnlyTheObjectHit) {
  start();
  auto screen = tappable_screen();
  auto panel = engine::SceneObject::Create("Panel");
  panel->transform().SetParent(&screen->transform(), false);
  auto& rect = panel->transform().upgrade();
  rect.set_size_delta({200, 200});
  auto button = engine::SceneObject::Create("Button");
  button->transform().SetParent(&panel->transform(), false);
  button->transform().upgrade().set_size_delta({100, 100});
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>();
  frame();
  use_notes();
  lua().set_global("panel", reflect::Value(panel));
  lua().set_global("button", reflect::Value(button));
  // The "|" splits the notes: "clicked" must come after it, which shows that the click on the
  // panel raised nothing. The nil click must add no note and no error. The point (640, 360) lies
  // over the button and (10, 10) misses it.
  run(R"(
    button:GetComponent("Button").onClick:AddListener(function() note("clicked") end)
    UI.Vello_KAGUClickGameObject(panel)
    note("|")
    UI.Vello_KAGUClickGameObject(button)
    UI.Vello_KAGUClickGameObject(nil)
    local at = function(x, y)
      local data = Host.Engine.PointerEventData()
      data.position = Host.Engine.Vector2(x, y)
      return data
    end
    note(tostring(UI.Vello_InRaycastScope(button, at(640, 360))))
    note(tostring(UI.Vello_InRaycastScope(panel, at(640, 360))))
    note(tostring(UI.Vello_InRaycastScope(button, at(10, 10))))
    note(tostring(UI.Vello_InRaycastScope(nil, at(640, 360))))
  )");
  // The panel has no handler of its own: its button's click is not raised through it.
  EXPECT_EQ(run("return taken()").at(0).as_text(), "| clicked true false false false");
}

TEST_F(Utilities, EveryActiveScrollViewBelowAnObjectIsListedWithItsEnabledFlag) {
  start();
  // This local hides the fixture's path of the same name.
  auto root = world->create_object("Views");
  const auto view = [&](const char* name, bool active, bool enabled, bool looping) {
    auto object = engine::SceneObject::Create(name);
    object->transform().SetParent(&root->transform(), false);
    object->transform().upgrade();
    // The two AddComponent calls return different reference types, so the looping one is converted
    // explicitly to give the conditional a common type.
    reflect::Ref<engine::ScrollRect> scroll =
        looping ? reflect::Ref<engine::ScrollRect>(object->AddComponent<engine::LoopScrollRect>())
                : object->AddComponent<engine::ScrollRect>();
    scroll->set_enabled(enabled);
    // Inactive and disabled are separate cases: "Hidden" is enabled but inactive and is left out,
    // while "Off" is active but disabled and is listed as false.
    object->SetActive(active);
  };
  view("On", true, true, false);
  view("Off", true, false, false);
  view("Hidden", false, true, false);
  view("Looping", true, true, true);
  use_notes();
  lua().set_global("root", reflect::Value(root));
  // pairs() promises no order, so the names are sorted before they are joined. A nil object gives
  // nil, not an empty table.
  run(R"(
    local found = {}
    for scroll, enabled in pairs(UI.GetAllScrollRect(root)) do found[#found + 1] = scroll.gameObject.name .. "=" .. tostring(enabled) end
    table.sort(found)
    note(table.concat(found, ","))
    note(tostring(UI.GetAllScrollRect(nil)))
  )");
  EXPECT_EQ(run("return taken()").at(0).as_text(), "Looping=true,Off=false,On=true nil");
}

// Checks names only and calls none of them, so no facade is started.
TEST_F(Utilities, ScriptsReachEveryScreenTextAndLanguageUtility) {
  // The voice download's completion and the two game-window finders come with their subsystems.
  run(R"(
    local members = {}
    for _, name in ipairs(bridge.members(Host.VUSK.UI.UIManager)) do members[name] = true end
    missing = {}
    for name in string.gmatch([[ScreenPosition2LocalPosition GetUIRectTransformScreenPosition
        World2ScreenPosition SwitchToRectTransform Vello_GetUIPos GetAngleFromYAxis InverseQuaterion
        NorimalizeRectTransform DestroyChildren GetTextContentLength SetStr4TextByIdx
        Vello_GetTextPreferredSize ConvertUTF8CodetoString GetRandomStr GetSystemLanguage_FullLanguage
        ApplyLanguageChange _DoApplyLanguageChange SetLocalLocalizeLayoutTextFix SetTimeScale GetTimeScale
        s_TimeScale Vello_ModifyTimeLineTimeScale EnableBloom SetCameraBloom Vello_EnableMainCameraBlur
        Vello_EnableUICameraMotionBlur BoxNear Vello_InRaycastScope Vello_KAGUClickGameObject
        RegisterEnhancedDropdownListShowAction GetAllScrollRect LoadBulletinInfo Vello_OpenURLResult
        StartWriteSmallFilesTest]], "%S+") do
      if not members[name] then missing[#missing + 1] = name end
    end
  )");
  // The list is a Lua global because this second chunk couldn't see a local of the first; on
  // failure the text names each absent member.
  EXPECT_EQ(run("return table.concat(missing, ' ')").at(0).as_text(), "");
}

}  // namespace
