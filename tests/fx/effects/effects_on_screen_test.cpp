// Effects with particle systems placed by a script and drawn for real: one on a window, between the
// window's two images by canvas order; one on a render object and one in the world, under the camera.
// They end on time and go back to the pool. Set VUSK_EFFECT_SHOTS to a folder to keep the frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effects_fixture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/random/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "fx/placed/c_ui_fx.h"
#include "scene/render_object.h"

namespace fxtest {
namespace {

using engine::Color32;
using render_test::near;

/// A template whose child "Core" holds one particle 40 across that stays, of `color`, at `order`.
std::string particle_template(const std::string& name, const std::string& root, const char* color, int order,
                              float seconds) {
  return R"({"name": ")" + name + R"(", "components": [)" + root +
         R"(], "children": [{"name": "Core", "components": [
      {"type": "ParticleSystem", "fields": {
        "main": {"duration": 5, "loop": false, "startSize": {"constant": 40}, "startSpeed": {"constant": 0},
                 "startLifetime": {"constant": 100}, "startColor": {"color": )" +
         color + R"(}},
        "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "minCount": 1, "maxCount": 1}]},
        "shape": {"enabled": false}}},
      {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": )" +
         std::to_string(order) + R"(,
        "sharedMaterials": [{"asset": "Assets/Res/Fx/Test/Spark.mat", "kind": "Material"}]}},
      {"type": "EffectFxEvent", "fields": {"duration": )" +
         std::to_string(seconds) + R"(}}]}]})";
}

struct EffectsOnScreen : Effects {
  engine::Random random;
  engine::Current<engine::Random>::Scope use_random{random};
  EffectsOnScreen() : Effects(true) {}

  reflect::Ref<engine::SceneObject> ui(engine::SceneObject& parent, const char* name, glm::vec2 size,
                                       glm::vec2 at) {
    auto o = world().create_object(name);
    auto& r = o->transform().upgrade();
    r.SetParent(&parent.transform(), false);
    r.set_size_delta(size);
    r.set_anchored_position(at);
    return o;
  }
  void image(engine::SceneObject& root, const char* name, glm::vec2 size, glm::vec2 at, engine::Color color,
             int order) {
    auto o = ui(root, name, size, at);
    auto canvas = o->AddComponent<engine::Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(order);
    o->AddComponent<engine::Image>()->set_color(color);
  }
  void shot(const char* name) {
    if (const char* shots = std::getenv("VUSK_EFFECT_SHOTS"))
      screen->save_png(std::filesystem::path(shots) / name);
  }
};

TEST_F(EffectsOnScreen, WindowObjectAndWorldEffectsDrawInOrderAndEndOnTime) {
  content.put("assets/Res/Fx/Test/Spark.mat", R"({"shader": "Particles/AlphaBlended"})");
  content.put("assets/Res/Fx/Test/Glitter.prefab", particle_template("Glitter", "", "[0, 1, 0, 1]", 1, 1.5f));
  content.put("assets/Res/Fx/Test/Halo.prefab",
              particle_template("Halo", R"({"type": "CWorldPositionFX"})", "[1, 1, 0, 1]", 0, 0.5f));
  content.put("assets/Res/Fx/Test/Glint.prefab",
              particle_template("Glint", R"({"type": "CObjectFX"})", "[0, 1, 1, 1]", 0, 1.0f));
  extra_table =
      R"(, {"Path": "fx/test/glitter.prefab", "Type": 5}, {"Path": "fx/test/halo.prefab", "Type": 3},
                    {"Path": "fx/test/glint.prefab", "Type": 1})";
  start();
  pool.AddPoolSet("fx/test/glitter.prefab");

  // The window: a camera canvas with a red image under order 0 and a blue one under order 2.
  auto root = world().create_object("Window");
  root->transform().upgrade();
  auto canvas = root->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(screen->camera);
  canvas->set_planeDistance(5);
  image(*root, "Back", {60, 60}, {0, 0}, {1, 0, 0, 1}, 0);
  image(*root, "Front", {30, 30}, {20, 0}, {0, 0, 1, 1}, 2);
  ui(*root, "Slot", {0, 0}, {0, 0});
  auto model = world().create_object("Model")->AddComponent<CRenderObject>();
  model->SetPosition(135, 95, 10);

  run(R"(
    ended = {}
    slot = SO.Find("Slot")
    shine = FX:AddUIFXByPath_EndPlayCb("fx/test/glitter.prefab", slot, false, 0, 1, -1, 1, 1, 1, false, false,
      function() ended[#ended + 1] = "shine" end)
    halo = FX:AddWorldAbsPosistionFXByPath("fx/test/halo.prefab", 30, 30, 10, 0, 0, 0, 1, 0, 1, -1, 0, 0, 0, nil,
      function() ended[#ended + 1] = "halo" end)
    glint = FX:AddObjectFXByPath("fx/test/glint.prefab", SO.Find("Model"):GetComponent("CRenderObject"), 0, 1, 1, -1,
      nil, function() ended[#ended + 1] = "glint" end)
  )");
  for (int i = 0; i < 50 && !(run("return shine.m_FX.m_FXPrefab ~= nil and halo.gameObject ~= nil and "
                                  "glint.gameObject ~= nil")[0]
                                  .as_bool());
       ++i)
    frame(1);
  const uint64_t arrived = now();
  frame(16);
  shot("effects_window_and_world.png");
  const Color32 red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
  EXPECT_TRUE(near(screen->pixel(55, 60), red));                    // the back image alone
  EXPECT_TRUE(near(screen->pixel(70, 60), green));                  // the window's effect over it
  EXPECT_TRUE(near(screen->pixel(95, 60), blue));                   // the front image over the effect
  EXPECT_TRUE(near(screen->pixel(30, 30), yellow));                 // the world effect
  EXPECT_TRUE(near(screen->pixel(135, 95), Color32(0, 255, 255)));  // the one on the render object

  // The world effect ends after its 0.5 s, the object's after 1 s, the window's after 1.5 s.
  pass(static_cast<uint32_t>(arrived + 600 - now()));
  EXPECT_EQ(run("return table.concat(ended, ' ')")[0].as_text(), "halo");
  EXPECT_FALSE(near(screen->pixel(30, 30), yellow));
  pass(1000);
  EXPECT_EQ(run("return table.concat(ended, ' ')")[0].as_text(), "halo glint shine");
  EXPECT_FALSE(near(screen->pixel(135, 95), Color32(0, 255, 255)));
  shot("effects_ended.png");
  EXPECT_TRUE(near(screen->pixel(70, 60), red));
  EXPECT_TRUE(engine::SceneObject::Find("Slot")->transform().children().empty());
  EXPECT_TRUE(engine::SceneObject::Find("Slot")->GetComponents<VUSK::UI::CUIFx>().empty());
  EXPECT_EQ(live_timers(), 0u);
}

}  // namespace
}  // namespace fxtest
