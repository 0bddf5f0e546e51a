// Player heads added from Lua: the head takes its owner, placement and view once, loads the shared
// template only while no manager holds it, and gives its resources back when destroyed; and the
// general-button test.
#include <regex>

#include "engine/canvas/image.h"
#include "facade_fixture.h"
#include "fx/clip/rect_clip_sync.h"
#include "host/config/global_switch_manager.h"
#include "ui/widgets/general_button_comp.h"
#include "ui/widgets/head_comp.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

struct Heads : Facade {
  ObjectRef screen, wnd, list;
  reflect::Ref<RectClipSync> clip;

  Heads() {
    // Drawn for a 188-unit placeholder: the frame and its effect scale with the placeholder, the
    // barrier is sized from 200.
    content.put("assets/Res/UI/Prefab/Component/Comp_Player_Head.prefab",
                R"({"name": "Comp_Player_Head", "rect": {},
      "components": [{"type": "Image"}],
      "children": [
        {"name": "HeadFrame", "transform": {"scale": [2, 2, 1]}, "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Barrier", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "HeadFrameEffect", "rect": {}},
        {"name": "VIP", "rect": {}},
        {"name": "Master", "rect": {}}]})");
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    wnd = widget("wnd", screen);
    wnd->AddComponent<engine::Canvas>();
    list = widget("list", wnd);
    clip = list->AddComponent<RectClipSync>();
    start();
    run("UI = Host.VUSK.UI.UIManager");
    lua().set_global("clip", reflect::Value(clip));
  }
  ~Heads() override { GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_SWITCHER = true; }

  /// A placeholder `width` units square, switched off as row templates keep it, published under its name.
  ObjectRef slot(const std::string& name, const ObjectRef& parent, float width = 94) {
    auto o = widget(name, parent);
    o->transform().as_rect()->set_size_delta({width, width});
    o->SetActive(false);
    return o;
  }
  ObjectRef widget(const std::string& name, const ObjectRef& parent) {
    auto o = world->create_object(name);
    o->transform().upgrade().SetParent(&parent->transform(), false);
    lua().set_global(name, reflect::Value(o));
    return o;
  }
  reflect::Ref<HeadComp> head_of(const std::string& global) {
    return lua().global(global).as_object().as<HeadComp>();
  }
  void settle() { frames(10); }
  size_t errors() { return log.count(engine::LogType::Error); }
};

TEST_F(Heads, AddHeadCompWithCanvasSetsTheHeadUpOnceAndLaysItsViewOut) {
  const auto row = slot("row", list);
  run(R"(head = UI.Vello_AddHeadCompWithCanvas("rank", row, wnd, clip, true, false))");
  const auto head = head_of("head");
  ASSERT_TRUE(head);
  EXPECT_TRUE(row->activeSelf());
  EXPECT_TRUE(
      std::regex_match(head->OwnerId, std::regex("rank_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-"
                                                 "[0-9a-f]{12}")))
      << head->OwnerId;
  EXPECT_EQ(head->Canvas, wnd->GetComponent<engine::Canvas>());
  EXPECT_TRUE(head->VisiableInMask);
  EXPECT_EQ(head->ClipSync, clip);

  // The first head of the run loads the template for its own owner id.
  EXPECT_FALSE(head->view);
  settle();
  ASSERT_TRUE(head->view);
  EXPECT_EQ(held(head->OwnerId), 1u);
  const auto& view = *head->view->transform().as_rect();
  EXPECT_EQ(view.parent(), &row->transform());
  EXPECT_EQ(view.size(), glm::vec2(94, 94));
  EXPECT_EQ(view.pivot(), glm::vec2(0.5f));
  EXPECT_EQ(head->GetImageHead(), head->view->GetComponent<engine::Image>());
  // 94 of 188 units: half the template's scale, and a barrier of 100.
  EXPECT_EQ(head->ImgHeadFrame->transform().local_scale(), glm::vec3(1, 1, 0.5f));
  EXPECT_EQ(head->Barrier->transform().as_rect()->size(), glm::vec2(100, 100));
  EXPECT_TRUE(head->HeadFrameFxPivot && head->VipGo && head->TitleGo);
  EXPECT_EQ(errors(), 0u);

  // Again with another owner and placement: the same head, untouched; only the row is shown.
  const std::string owner = head->OwnerId;
  const ObjectRef first_view = head->view;
  row->SetActive(false);
  run(R"(again = UI.Vello_AddHeadCompWithCanvas("shop", row, list, nil, false))");
  EXPECT_EQ(head_of("again"), head);
  EXPECT_TRUE(row->activeSelf());
  EXPECT_EQ(head->OwnerId, owner);
  EXPECT_EQ(head->ClipSync, clip);
  EXPECT_TRUE(head->VisiableInMask);
  settle();
  EXPECT_EQ(head->view, first_view);
  EXPECT_EQ(row->GetComponents<HeadComp>().size(), 1u);
}

TEST_F(Heads, AddHeadCompFindsItsClipSyncAboveAndLaterHeadsCopyTheManagersTemplate) {
  world->create_object("Heads")->AddComponent<HeadCompManager>();
  frame();
  const auto a = slot("a", list, 188);
  run(R"(a_head = UI.Vello_AddHeadComp("rank", a))");
  const auto head = head_of("a_head");
  ASSERT_TRUE(head);
  EXPECT_FALSE(head->Canvas);
  EXPECT_TRUE(head->VisiableInMask);  // the default
  settle();
  ASSERT_TRUE(head->view);
  EXPECT_EQ(head->ClipSync, clip);  // the nearest one above the placeholder
  EXPECT_EQ(head->ImgHeadFrame->transform().local_scale(), glm::vec3(2, 2, 1));
  ASSERT_TRUE(HeadCompManager::Inst && HeadCompManager::Inst->Template);

  // With the manager's template the view is there at once, and nothing is loaded for the new owner.
  const auto b = slot("b", wnd, 47);
  run(R"(b_head = UI.Vello_AddHeadComp("rank", b, false))");
  const auto second = head_of("b_head");
  ASSERT_TRUE(second && second->view);
  EXPECT_NE(second->OwnerId, head->OwnerId);
  EXPECT_EQ(held(second->OwnerId), 0u);
  EXPECT_FALSE(second->VisiableInMask);
  EXPECT_FALSE(second->ClipSync);
  EXPECT_EQ(second->Barrier->transform().as_rect()->size(), glm::vec2(50, 50));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Heads, WithTheHeadModuleOffAHeadIsAddedWithoutAView) {
  run("Host.GlobalSwitchManager.TURN_ON_MODULE_HEADCOMP_SWITCHER = false");
  slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  settle();
  const auto head = head_of("head");
  ASSERT_TRUE(head);
  EXPECT_FALSE(head->view);
  EXPECT_EQ(held(head->OwnerId), 0u);
}

TEST_F(Heads, WithoutAnObjectNoHeadIsAdded) {
  slot("row", list);
  run("Host.Engine.SceneObject.Destroy(row)");
  frame();
  for (const std::string call :
       {R"(UI.Vello_AddHeadComp("rank", nil))", R"(UI.Vello_AddHeadComp("rank", row))",
        R"(UI.Vello_AddHeadCompWithCanvas("rank", nil, wnd, clip))"}) {
    const size_t before = logged("Vello_AddHeadComp=====no go");
    EXPECT_TRUE(run("return " + call).at(0).is_nil()) << call;
    EXPECT_EQ(logged("Vello_AddHeadComp=====no go"), before + 1) << call;
  }
}

TEST_F(Heads, DestroyHeadCompTakesTheViewAndGivesTheResourcesBack) {
  const auto row = slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  settle();
  const auto head = head_of("head");
  ASSERT_TRUE(head && head->view);
  const ObjectRef view = head->view;
  const std::string owner = head->OwnerId;

  // Anything but a live head is left alone.
  run("UI.DestroyHeadComp(row) UI.DestroyHeadComp(nil) UI.DestroyHeadComp({})");
  frame();
  ASSERT_TRUE(head);
  run("UI.DestroyHeadComp(head)");
  frame();
  EXPECT_FALSE(head);
  EXPECT_FALSE(view);
  EXPECT_TRUE(row);
  EXPECT_EQ(held(owner), 0u);
  run("UI.DestroyHeadComp(head)");

  // A head destroyed while its template loads makes no view when the load ends.
  const auto other = slot("other", list);
  run(R"(early = UI.Vello_AddHeadComp("rank", other) UI.DestroyHeadComp(early))");
  const std::string early_owner = head_of("early")->OwnerId;
  settle();
  EXPECT_EQ(other->transform().childCount(), 0u);
  EXPECT_EQ(held(early_owner), 0u);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Heads, ScriptsMayReplaceTheHeadsMethods) {
  slot("row", list);
  run(R"(
    bridge.hotfix(Host.HeadComp, "SetOwnerId", function(self, owner) self.OwnerId = "fixed:" .. owner end)
    bridge.hotfix(Host.HeadComp, "InitComponent", function(self) inited = self end)
    head = UI.Vello_AddHeadComp("rank", row)
    bridge.hotfix(Host.HeadComp, "SetOwnerId", nil)
    bridge.hotfix(Host.HeadComp, "InitComponent", nil)
  )");
  settle();
  const auto head = head_of("head");
  EXPECT_EQ(head->OwnerId, "fixed:rank");
  EXPECT_EQ(head_of("inited"), head);
  EXPECT_FALSE(head->view);
}

TEST_F(Heads, IsGeneralButtonLooksAtTheObjectItselfOnly) {
  const auto button = widget("button", wnd);
  lua().set_global("comp", reflect::Value(button->AddComponent<GeneralButtonComp>()));
  widget("plain", wnd);
  const auto holder = widget("holder", wnd);
  widget("inner", holder)->AddComponent<GeneralButtonComp>();
  widget("gone", wnd);
  run("Host.Engine.SceneObject.Destroy(gone)");
  frame();
  const struct {
    const char* arg;
    bool result;
    bool logs;
  } cases[] = {{"comp", true, false},    {"button", true, false},  {"plain", false, false},
               {"holder", false, false}, {"'text'", false, false}, {"nil", false, true},
               {"gone", false, true}};
  for (const auto& c : cases) {
    const size_t before = logged("Vello_KAGUIsGeneralButton CheckGameObjectHasBeenDestoryed !!!");
    EXPECT_EQ(run(std::string("return UI.Vello_KAGUIsGeneralButton(") + c.arg + ")").at(0).as_bool(),
              c.result)
        << c.arg;
    EXPECT_EQ(logged("Vello_KAGUIsGeneralButton CheckGameObjectHasBeenDestoryed !!!"), before + c.logs)
        << c.arg;
  }
}

}  // namespace
}  // namespace facade_test
