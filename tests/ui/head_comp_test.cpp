// Player heads added from Lua: the head takes its owner, placement and view once, loads the shared
// template only while no manager holds it, hands each layer to the scripts and completes once they
// report all of them, and gives its resources back when reset or destroyed; and the general-button
// test.
#include <filesystem>
#include <regex>

#include "base/file.h"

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

  /// With `client_template` the client's own head template and its art, else a bare one.
  explicit Heads(bool client_template = false) {
    if (client_template) {
      const std::filesystem::path base = std::filesystem::path(VUSK_SOURCE_DIR) / "content/base";
      for (const auto& entry :
           std::filesystem::recursive_directory_iterator(base / "assets/Res/UI/Texture/Head"))
        if (entry.is_regular_file())
          content.put(std::filesystem::relative(entry.path(), base).generic_string(),
                      base::read_file_text(entry.path()));
      const std::string prefab = "assets/Res/UI/Prefab/Component/Comp_Player_Head.prefab";
      content.put(prefab, base::read_file_text(base / prefab));
    } else {
      bare_template();
    }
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
  ~Heads() override {
    for (bool* on : {&GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_SWITCHER,
                     &GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_VIP_SWITCHER, &HeadComp::ENABLE_CLEAN_UP})
      *on = true;
  }

  void bare_template() {
    // Drawn for a 188-unit placeholder: the frame and its effect scale with the placeholder, the
    // barrier is sized from 200.
    content.put("assets/Res/UI/Prefab/Component/Comp_Player_Head.prefab",
                R"({"name": "Comp_Player_Head", "rect": {},
      "components": [{"type": "Image"}],
      "children": [
        {"name": "HeadFrame", "transform": {"scale": [2, 2, 1]}, "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Barrier", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "HeadFrameEffect", "rect": {}},
        {"name": "HighLight", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "VIP", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Xunzhang", "rect": {}, "children": [
          {"name": "HeadMedal", "rect": {}, "components": [{"type": "Image"}]}]},
        {"name": "Master", "rect": {}},
        {"name": "ScrollRoot", "rect": {}}]})");
  }
  /// Every layer slot of the notification table records its name, with ":" and the layer's data
  /// as the head holds it when its slot runs, into `calls`.
  void record_slots() {
    run(R"lua(
      calls = {}
      local slots = Host.VUSK.Engine.Common.LumoManager.notifyCallback
      local data = {
        UpdateHeadMedal = function(h) return h.MedalId end,
        UpdateHeadImage = function(h) return h.HeadImage .. "," .. h.ImageUrl end,
        UpdateVip = function(h) return h.VipLevel .. "," .. h.VipHideFlag end,
        UpdateHeadFrame = function(h) return h.HeadFrameId end,
        UpdateHeadFrameEffect = function(h) return h.HeadFrameEffectId end,
        UpdateTitleInfo = function(h) return h.TitleId end,
      }
      for name, of in pairs(data) do
        slots[name] = function(h) calls[#calls + 1] = name .. ":" .. of(h) .. (h == head and "" or " (another head)") end
      end
    )lua");
  }
  std::string calls() {
    return run("local out = table.concat(calls, \" \") calls = {} return out").at(0).as_text();
  }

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
  record_slots();
  run("Host.GlobalSwitchManager.TURN_ON_MODULE_HEADCOMP_SWITCHER = false");
  slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  settle();
  const auto head = head_of("head");
  ASSERT_TRUE(head);
  EXPECT_FALSE(head->view);
  EXPECT_EQ(held(head->OwnerId), 0u);
  // Without a view no layer is ever handed to the scripts.
  run(R"(head:LoadWithCallback(1, 2, "", 3, 0, 4, 5, 6, nil) head:ReplaceMedal(2) head:UpdateTitleInfo())");
  EXPECT_EQ(calls(), "");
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

TEST_F(Heads, TheLayersAreDrawnInOrderAndTheHeadCompletesOnceEveryTrackedLayerIsReported) {
  record_slots();
  const auto row = slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  EXPECT_EQ(calls(), "");  // no view yet: nothing to draw
  settle();
  const auto head = head_of("head");
  ASSERT_TRUE(head && head->view);
  // Laid out, the head is drawn once with its defaults.
  EXPECT_EQ(calls(),
            "UpdateHeadMedal:-1 UpdateHeadImage:0, UpdateVip:0,0 UpdateHeadFrame:0 UpdateHeadFrameEffect:0 "
            "UpdateTitleInfo:0");

  // Medal 0, VIP 0 and no frame, effect or title: only the avatar is awaited.
  run(R"(
    done = 0
    head.ImgHead.enabled = false
    head:LoadWithCallback(0, 12, "http://pic/12", 0, 0, 0, 0, 0, function() done = done + 1 end)
  )");
  EXPECT_EQ(calls(),
            "UpdateHeadMedal:0 UpdateHeadImage:12,http://pic/12 UpdateVip:0,0 UpdateHeadFrame:0 "
            "UpdateHeadFrameEffect:0 UpdateTitleInfo:0");
  EXPECT_EQ(run("return done").at(0).as_int(), 0);
  run("head:OneLoadSucc(1)");
  EXPECT_TRUE(head->ImgHead->enabled());
  EXPECT_EQ(run("return done").at(0).as_int(), 1);
  run("head:OneLoadSucc(1)");  // again while all stay done
  EXPECT_EQ(run("return done").at(0).as_int(), 2);

  // Every layer set: the callback waits for the last report, and a new load restarts the tracking.
  run(R"(head:LoadWithCallback(7, 3, "", 2, 0, 5, 6, 8, function() done = done + 10 end))");
  EXPECT_EQ(calls(),
            "UpdateHeadMedal:7 UpdateHeadImage:3, UpdateVip:2,0 UpdateHeadFrame:5 UpdateHeadFrameEffect:6 "
            "UpdateTitleInfo:8");
  for (const char* layer : {"Title", "Medal", "Vip", "HeadImage", "HeadFrameEffect"}) {
    run(std::string("head:OneLoadSucc(Host.HeadCompType.") + layer + ")");
    EXPECT_EQ(run("return done").at(0).as_int(), 2) << layer;
  }
  run("head:OneLoadSucc(Host.HeadCompType.HeadFrame)");
  EXPECT_EQ(run("return done").at(0).as_int(), 12);

  // A hidden VIP counts as done from the start.
  run(R"(head:LoadWithCallback(0, 3, "", 4, 1, 0, 0, 0, function() done = -1 end) head:OneLoadSucc(1))");
  calls();
  EXPECT_EQ(run("return done").at(0).as_int(), -1);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Heads, ReplacingALayerStoresItAndRedrawsThatLayerOnly) {
  record_slots();
  const auto row = slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  settle();
  calls();
  const struct {
    const char* call;
    const char* drawn;
  } cases[] = {{"head:ReplaceMedal(3)", "UpdateHeadMedal:3"},
               {"head:ReplaceHeadImage(9, 'u')", "UpdateHeadImage:9,u"},
               {"head:ReplaceVip(5, 1)", "UpdateVip:5,1"},
               {"head:ReplaceHeadFrame(11)", "UpdateHeadFrame:11"},
               {"head:ReplaceHeadFrameEffect(12)", "UpdateHeadFrameEffect:12"},
               {"head:ReplaceTitleInfo(13)", "UpdateTitleInfo:13"},
               {"head:ReplaceTitleInfo_Ex(14, function(go) titled = go end)", "UpdateTitleInfo:14"},
               {"head:SetMedal(4) head:SetVip(1, 0) head:SetVipLayerOffset(2) head:SetTitleId(1)", ""}};
  for (const auto& c : cases) {
    run(c.call);
    EXPECT_EQ(calls(), c.drawn) << c.call;
  }
  const auto head = head_of("head");
  EXPECT_EQ(head->MedalId, 4);
  EXPECT_EQ(head->VipLevel, 1);
  EXPECT_EQ(head->VipLayerOffset, 2);
  EXPECT_TRUE(head->TitleLoadCallback);

  // A layer's module switch silences its slot; the value is still stored.
  run("Host.GlobalSwitchManager.TURN_ON_MODULE_HEADCOMP_VIP_SWITCHER = false head:ReplaceVip(8, 0)");
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(head->VipLevel, 8);
  // The placeholder follows CompSetActive.
  run("head:CompSetActive(false)");
  EXPECT_FALSE(row->activeSelf());
}

TEST_F(Heads, ResetResourcesGivesTheHeadsReferencesBackOnlyWithCleanUpOn) {
  const auto row = slot("row", list);
  run(R"(head = UI.Vello_AddHeadComp("rank", row))");
  settle();
  const auto head = head_of("head");
  ASSERT_TRUE(head && head->view);
  ASSERT_EQ(held(head->OwnerId), 1u);
  run("Host.HeadComp.ENABLE_CLEAN_UP = false head:ResetResources() head:CleanUpResources()");
  EXPECT_EQ(held(head->OwnerId), 1u);
  run("Host.HeadComp.ENABLE_CLEAN_UP = true head:ResetResources()");
  EXPECT_EQ(held(head->OwnerId), 0u);
  EXPECT_TRUE(head->view);
  EXPECT_EQ(errors(), 0u);
}

struct ClientHeads : Heads {
  ClientHeads() : Heads(true) {}
};

TEST_F(ClientHeads, TheManagerKeepsTheTemplatesArtAliveWhenTheHeadThatLoadedItIsReset) {
  const auto manager = world->create_object("Heads");
  manager->AddComponent<HeadCompManager>();
  frame();
  slot("a", list, 94);
  slot("b", list);
  run(R"(a_head = UI.Vello_AddHeadComp("rank", a))");
  settle();
  run(R"(b_head = UI.Vello_AddHeadComp("rank", b))");
  const auto first = head_of("a_head"), second = head_of("b_head");
  ASSERT_TRUE(first && first->view && second && second->view);
  // The client's template has every part at its path, and the neutral material.
  for (const auto& head : {first, second}) {
    EXPECT_TRUE(head->ImgHead && head->ImgHeadFrame && head->Barrier && head->HighLight && head->ImgVip &&
                head->ImgMedal);
    EXPECT_TRUE(head->HeadFrameFxPivot && head->MedalGo && head->VipGo && head->TitleGo &&
                head->ScrollRootGo);
    ASSERT_TRUE(head->_emptyMaterialAsset && head->_emptyMaterialAsset->Empty);
  }
  EXPECT_EQ(first->Barrier->transform().as_rect()->size(), glm::vec2(100, 100));
  EXPECT_EQ(errors(), 0u);

  const auto empty = second->_emptyMaterialAsset->Empty;
  const auto frame_sprite = second->ImgHeadFrame->sprite();
  ASSERT_TRUE(frame_sprite && frame_sprite->texture);
  // The first head is recycled: its own references go, the template's art stays for every head.
  run("a_head:ResetResources()");
  settle();
  EXPECT_EQ(held(first->OwnerId), 0u);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(frame_sprite && frame_sprite->texture);
  EXPECT_EQ(first->ImgHead->m_Material, empty);
  run("b_head:ResetResources()");
  EXPECT_EQ(second->ImgHeadFrame->m_Material, empty);
  EXPECT_TRUE(empty);

  // The manager gives its reference back when it goes: with no head holding one, the art goes too.
  engine::Destroy(manager);
  settle();
  EXPECT_FALSE(HeadCompManager::Inst);
  EXPECT_FALSE(empty);
  EXPECT_EQ(errors(), 0u);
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
