// The head reel and the subsystem's small widgets from Lua, on a manual clock: the order of the
// heads and the invisible cell edge, the slow-down onto the stop head, freezing without focus, the
// point-colour sweep across its areas, polygon hit areas, the attach model and the world mask.
#include <glm/gtc/quaternion.hpp>

#include "../../fx/parts/parts_fixture.h"
#include "engine/animation/animation_curve.h"
#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "ui/widgets/point_color_ctrl.h"
#include "ui/widgets/ui_attach_model.h"
#include "ui/widgets/ui_polygon_image.h"
#include "ui/widgets/vyk_animation_event.h"
#include "ui/widgets/vyk_head_scroll_mgr.h"

namespace {

struct HeadScroll : parts_test::PartsFixture {
  reflect::Ref<VYKHeadScrollMgr> reel;
  reflect::Ref<engine::SceneObject> strip;

  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
  reflect::Ref<engine::RawImage> cell(const char* name) {
    auto o = engine::SceneObject::Create(name);
    o->transform().upgrade().SetParent(&strip->transform(), false);
    return o->AddComponent<engine::RawImage>();
  }
  /// A 100 x 100 reel turning 50 units an eighth-second frame, so that every second frame is a cell edge,
  /// with the heads "h0" to "h<n-1>" and the stop head "stop".
  void make_reel(int heads, reflect::Ref<engine::AnimationCurve> curve) {
    auto root = world.create_object("Reel");
    root->transform().upgrade().set_size_delta({100, 100});
    root->SetActive(false);
    strip = engine::SceneObject::Create("Strip");
    strip->transform().upgrade().SetParent(&root->transform(), false);
    reel = root->AddComponent<VYKHeadScrollMgr>();
    reel->Image1 = cell("Image1");
    reel->Image2 = cell("Image2");
    reel->AniCur = std::move(curve);
    reel->SpeedCoeff = 400;
    root->SetActive(true);
    global("reel", reflect::Value(reel));
    run(R"(
      shown = {}
      finished = 0
      reel.StopTexFinish = function() finished = finished + 1 end
      heads = {}
      for i = 0, )" +
        std::to_string(heads - 1) + R"( do
        local t = Host.Engine.Texture2D(4, 4) t.name = "h" .. i reel:AddTexture(t)
      end
      reel:AddTexture(nil)
      local stop = Host.Engine.Texture2D(4, 4) stop.name = "stop"
      reel:SetStopTexture(stop)
      function names() return reel.Image1.texture.name .. "/" .. reel.Image2.texture.name end
    )");
  }
  std::string names() { return text("names()"); }
  std::string str(const std::string& expression) { return text("tostring(" + expression + ")"); }
  float reel_y() const { return reel->mScrollTrans->local_position().y; }
};

TEST_F(HeadScroll, TheHeadsTurnInOrderAndEachCellEdgeKeepsThePictureInPlace) {
  make_reel(3, engine::AnimationCurve::Constant(0, 5, 1));
  EXPECT_EQ(reel->Image2->transform().local_position(), glm::vec3(0, -100, 0));
  EXPECT_EQ(reel->mEndCurveXVal, 5.f);
  EXPECT_EQ(reel->TextureList.size(), 3u);  // the missing one is not added
  run("reel:StartRandomScroll()");
  EXPECT_EQ(names(), "h0/h1");
  std::vector<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    const float y = reel_y();
    const std::string lower = text("reel.Image2.texture.name");
    frame(0.125);
    if (reel_y() < y) {
      // The head below moved into the top cell as the strip moved back a cell: nothing jumps.
      EXPECT_EQ(text("reel.Image1.texture.name"), lower);
      EXPECT_NEAR(reel_y(), y + 50 - 100, 1e-3);
      seen.push_back(names());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"h1/h2", "h2/h0", "h0/h1", "h1/h2", "h2/h0", "h0/h1"}));
  // Held while turning steadily: never more than the last frame's time.
  EXPECT_EQ(reel->mScrollTime, 0.125f);
  run("reel:CalScrollCurveXValue()");
  EXPECT_EQ(reel->mScrollTime, 0.f);

  // Without focus the reel stands still and goes on from there.
  world.application_focus(false);
  const float held = reel_y();
  frame(0.125);
  EXPECT_EQ(reel_y(), held);
  world.application_focus(true);
  frame(0.125);
  EXPECT_NEAR(reel_y(), held == 50 ? 0 : held + 50, 1e-3);

  // Stopping at any time shows the stop head at rest.
  run("reel:StopScroll()");
  EXPECT_EQ(text("reel.Image1.texture.name"), "stop");
  EXPECT_EQ(reel_y(), 0.f);
  frame(0.125);
  EXPECT_EQ(reel_y(), 0.f);
  EXPECT_EQ(str("finished"), "0");
}

TEST_F(HeadScroll, TheSlowDownBringsTheStopHeadInAtTheFirstEdgeAfterTheCurveAndStopsACellLater) {
  make_reel(3, engine::AnimationCurve::Constant(0, 2, 1));
  EXPECT_EQ(reel->mEndCurveXVal, 2.f);
  run("reel:StartRandomScroll() reel:StartMatchDecScroll()");
  int frames = 0;
  while (str("reel.AutoStop") == "false" && frames < 100) {
    frame(0.125);
    ++frames;
  }
  // Edges every quarter second: 2 s itself is still inside the curve, the next edge brings it in.
  EXPECT_EQ(frames, 18);
  EXPECT_EQ(text("reel.Image2.texture.name"), "stop");
  EXPECT_EQ(str("finished"), "0");
  frame(0.125);
  EXPECT_EQ(str("finished"), "0");
  frame(0.125);
  EXPECT_EQ(str("finished"), "1");
  EXPECT_EQ(str("reel.StartScroll"), "false");
  EXPECT_EQ(names(), "stop/stop");
  EXPECT_EQ(reel_y(), 0.f);

  // A reel whose top cell already shows the stop head when the slow-down ends stops at that edge.
  run("reel:ClearTextures() reel:AddTexture(reel.mStopTex) reel:StartRandomScroll() "
      "reel:StartMatchDecScroll()");
  for (int i = 0; i < 18; ++i) frame(0.125);
  EXPECT_EQ(str("finished"), "2");
  EXPECT_EQ(str("reel.AutoStop"), "false");

  // Without heads the reel turns and shows nothing new.
  run("reel:ClearTextures() reel:StartRandomScroll()");
  for (int i = 0; i < 6; ++i) frame(0.125);
  EXPECT_EQ(reel->mHeadImIdx, 0);
  EXPECT_LT(reel_y(), 100.f);
}

TEST_F(HeadScroll, AnUnlockSweepsItsAreasJumpingTheGapsAndACallbackMayStartTheNext) {
  auto o = world.create_object("Points");
  o->transform().upgrade().set_size_delta({100, 100});
  o->SetActive(false);
  auto image = o->AddComponent<engine::Image>();
  image->set_material(reflect::make<engine::Material>(std::string("Points")));
  auto ctrl = o->AddComponent<PointColorCtrl>();
  PointColorItemRectList swept, next, bare;
  swept.Idx = 3;
  swept.ItemRectList = {{0, 0.3f}, {0.5f, 1}};
  next.Idx = 4;
  next.ItemRectList = {{0, 1}};
  bare.Idx = 5;
  ctrl->ItemRectList = {swept, next, bare};
  o->SetActive(true);
  const auto progress = [&](int idx) {
    return image->material()->GetFloatArray("_UnlockProgressArray").at(idx);
  };
  ASSERT_EQ(image->material()->GetFloatArray("_UnlockProgressArray").size(), 32u);
  EXPECT_EQ(progress(3), 1.1f);
  global("points", reflect::Value(ctrl));
  run(R"(
    done = {}
    points:SetColorIndex(2, Host.Engine.Color(1, 0, 0, 1), true)
    points:SetColorIndex(32, Host.Engine.Color(0, 1, 0, 1), true)
    points:StartPlayUnlockAni(40, 1, function() done[#done + 1] = "out of range" end)
    points:StartPlayUnlockAni(7, 1, function() done[#done + 1] = "no entry" end)
    points:StartPlayUnlockAni(3, 0.5, function(idx)
      done[#done + 1] = idx .. " " .. tostring(points.IsUnlocking)
      points:StartPlayUnlockAni(4, 1, function(i) done[#done + 1] = tostring(i) end)
    end)
  )");
  std::vector<float> values;
  int frames = 0;
  while (text("done[1] or ''").empty() && frames < 40) {
    frame(0.125);
    ++frames;
    values.push_back(progress(3));
  }
  // 0.0625 a frame: up to 0.3, over the gap to 0.5, up to 1 after 13 frames (1.6 s), then 1.1.
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(values.at(3), 0.25f);
  EXPECT_EQ(values.at(4), 0.5f);
  EXPECT_EQ(values.at(11), 0.9375f);
  EXPECT_EQ(values.back(), 1.1f);
  EXPECT_EQ(text("done[1]"), "3 false");
  // The callback's own start keeps running.
  EXPECT_EQ(text("tostring(points.IsUnlocking) .. ' ' .. points.UnlockIdx"), "true 4");
  for (int i = 0; i < 8; ++i) frame(0.125);
  EXPECT_EQ(text("table.concat(done, ',')"), "3 false,4");
  EXPECT_EQ(progress(4), 1.1f);
  EXPECT_EQ(image->material()->GetVectorArray("_ColorArray").at(2).y, 0.f);
  // An entry without areas finishes at once.
  run(R"(points:StartPlayUnlockAni(5, 1, function(i) done[#done + 1] = "bare " .. i end))");
  EXPECT_EQ(text("done[#done] .. ' ' .. tostring(points.IsUnlocking)"), "bare 5 false");
}

TEST_F(HeadScroll, SmallWidgetsFromLuaPolygonsTextFormsEventsTheAttachModelAndTheMask) {
  // A polygon hit area: the reset rectangle grown by 0.1, then a triangle that refuses its corner.
  auto shape = world.create_object("Shape");
  shape->transform().upgrade().set_size_delta({100, 40});
  auto polygon = shape->AddComponent<engine::PolygonCollider2D>();
  auto hit = shape->AddComponent<UIPolygonEmptyImage>();
  hit->polygon = polygon;
  global("hit", reflect::Value(hit));
  EXPECT_TRUE(hit->IsRaycastLocationValid({49, 19}, nullptr));  // no points yet: the whole rectangle
  run("hit:ResetPolygonPos()");
  EXPECT_TRUE(polygon->isTrigger);
  ASSERT_EQ(polygon->points.size(), 4u);
  EXPECT_EQ(polygon->points[0], engine::Vector2(-50.1f, -20.1f));
  EXPECT_EQ(polygon->points[2], engine::Vector2(50.1f, 20.1f));
  run("hit:SetPolygonPos({Host.Engine.Vector2(0, 0), Host.Engine.Vector2(50, 0), Host.Engine.Vector2(0, "
      "20)})");
  EXPECT_TRUE(hit->IsRaycastLocationValid({10, 5}, nullptr));
  EXPECT_FALSE(hit->IsRaycastLocationValid({40, 15}, nullptr));

  EXPECT_EQ(text("Host.ColorItem(true, Host.Engine.Color(1, 0, 0, 1)):ToString()"), "(1,0,0)");
  EXPECT_EQ(text("Host.ColorItem():ToString() .. ' ' .. tostring(Host.ColorItem().Exist)"), "(null) false");

  auto events = world.create_object("Events");
  global("emitter", reflect::Value(events->AddComponent<VYKAnimationEvent>()));
  global("listener", reflect::Value(events->AddComponent<VYKAnimationEventListener>()));
  run(R"(
    heard = {}
    local notify = Host.VUSK.Engine.Common.LumoManager.notifyCallback
    emitter:EmitAnimationEvent("before")  -- no callback yet: nothing
    notify.OnGeneralAnimationEvent = function(name, arg) heard[#heard + 1] = "[" .. name .. "|" .. arg .. "]" end
    notify.OnAnimationEvent = function(name) heard[#heard + 1] = name end
    emitter:EmitAnimationEvent("Shake")
    emitter:EmitAnimationEvent("")
    listener:AllInBetScore()
  )");
  EXPECT_EQ(text("table.concat(heard, ' ')"), "[Shake|] [|] AllInBetScore");

  // The attach model sits on its target, its rows offset along the target's forward and up.
  auto target = world.create_object("Model");
  target->transform().set_position({10, 0, 5});
  target->transform().set_rotation(engine::euler_to_quat({0, 90, 0}));
  auto group = world.create_object("Group");
  group->transform().set_local_scale({2, 2, 2});
  group->SetActive(false);
  auto numbers = world.create_object("NumLst"), foot = world.create_object("FootLst");
  numbers->transform().SetParent(&group->transform(), false);
  foot->transform().SetParent(&group->transform(), false);
  auto attach = group->AddComponent<UIAttachModel>();
  attach->m_TargetObject = target;
  attach->m_NumOffset2 = {1, 3, 0};
  attach->m_FootOffset = {2, 0, 0};
  group->SetActive(true);
  frame(0.125);
  const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(group->transform().position(), {10, 0, 5}));
  EXPECT_TRUE(near(numbers->transform().position(), {12, 6, 5}));
  EXPECT_TRUE(near(foot->transform().position(), {14, 0, 5}));
  EXPECT_NEAR(glm::dot(numbers->transform().rotation(), target->transform().rotation()), 1, 1e-5);
  global("Model", reflect::Value(target));
  run("Model.transform.position = Host.Engine.Vector3(0, 1, 0)");
  frame(0.125);
  EXPECT_TRUE(near(numbers->transform().position(), {2, 7, 0}));

  // The mask's alpha texture covers a 200 x 100 rectangle centred on (50, 20).
  auto mask_object = world.create_object("Mask");
  mask_object->SetActive(false);
  auto& mask_rect = mask_object->transform().upgrade();
  mask_rect.set_size_delta({200, 100});
  mask_rect.set_position({50, 20, 0});
  auto material = reflect::make<engine::Material>(std::string("Masked"));
  mask_object->AddComponent<SimpleMask>()->mats = {material, nullptr};
  mask_object->SetActive(true);
  frame(0.125);
  EXPECT_EQ(material->GetTextureScale("_AlphaTex"), engine::Vector2(1.f / 200, 1.f / 100));
  EXPECT_EQ(material->GetTextureOffset("_AlphaTex"), engine::Vector2(0.25f, 0.3f));
}

}  // namespace
