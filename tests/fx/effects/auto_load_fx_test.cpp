// Effects that follow the story camera's roll progress: loaded on a real render object through the
// effect manager when the progress enters their range, faded at its edges, destroyed on leaving.
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/particles/auto_load_fx.h"
#include "scene/render_object.h"
#include "scene/story/story_camera_control.h"

namespace fxtest {
namespace {

struct ProgressEffects : Effects {
  reflect::Ref<StoryCameraControl> control;
  reflect::Ref<AutoLoadFx> auto_fx;
  reflect::Ref<engine::SceneObject> root, faded;
  reflect::Ref<engine::Material> material;

  ProgressEffects() {
    extra_table = R"(, {"Path": "fx/ui/prefab/glow.prefab", "Type": 1})";
    content.put("assets/Res/Fx/UI/Prefab/Glow.prefab", effect_template("Glow", "CObjectFX", {-1}));
    start();
    // The camera moves in depth along 100 units of path; bounce bounds of 0 % and 100 % make the
    // roll progress the share of the path.
    auto eye = world().create_object("StoryCamera");
    auto camera = eye->AddComponent<engine::Camera>();
    auto map = world().create_object("StoryMap");
    map->SetActive(false);
    control = map->AddComponent<StoryCameraControl>();
    control->m_MainCamera = camera;
    control->runMode = RunMode::eMove;
    control->m_Param.m_CamLowBounceBound = 0;
    control->m_Param.m_CamHighBounceBound = 100;
    control->m_KeyPoints = {world().create_object("Start"), world().create_object("End")};
    control->m_KeyPoints[1]->transform().set_position({0, 0, -100});
    auto_fx = map->AddComponent<AutoLoadFx>();
    root = world().create_object("FxRoot");
    faded = world().create_object("Faded");
    material = reflect::make<engine::Material>(std::string("faded"));
    material->SetFloat("_CustomAlphaFactor", 7);
    faded->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
    AutoLoadFx::FxInfo info;
    info.FxRoot = root;
    info.FxPath = "glow";
    info.ShowFrom = 0.2f;
    info.ShowFadeIn = 0.3f;
    info.ShowFadeOut = 0.7f;
    info.ShowEnd = 0.8f;
    info.FxObj = faded;
    auto_fx->m_FxInfoLst = {info};
    map->SetActive(true);
    frame();
  }
  const AutoLoadFx::FxInfo& info() const { return auto_fx->m_FxInfoLst[0]; }
  float alpha() const {
    return faded->GetComponent<engine::MeshRenderer>()->material()->GetFloat("_CustomAlphaFactor");
  }
  void roll_to(float progress) {
    control->JumpToTarget(progress, {});
    frame();
  }
};

TEST_F(ProgressEffects, EffectsLoadFadeAndGoWithTheRollProgress) {
  EXPECT_EQ(auto_fx->m_NewCamraControl, control);  // taken from its own object
  EXPECT_FALSE(info().Loaded);
  EXPECT_EQ(root->transform().childCount(), 0);
  EXPECT_FLOAT_EQ(alpha(), 1);

  roll_to(0.25f);
  EXPECT_FLOAT_EQ(auto_fx->curProgress, 0.25f);
  ASSERT_TRUE(info().Loaded);
  const auto ro = info().FxRO;
  ASSERT_TRUE(ro);
  EXPECT_EQ(ro->object()->name(), "RenderObject");
  EXPECT_EQ(ro->transform().parent_object(), root.get());
  const uint32_t glow = effects.GetEffectInfoId("fx/ui/prefab/glow.prefab");
  EXPECT_TRUE(ro->IsFXExists(glow));
  EXPECT_NEAR(alpha(), 0.5f, 1e-4);

  // Loaded once per entry: moving within the range keeps the same render object.
  roll_to(0.5f);
  EXPECT_EQ(info().FxRO, ro);
  EXPECT_FLOAT_EQ(alpha(), 1);
  roll_to(0.75f);
  EXPECT_NEAR(alpha(), 0.5f, 1e-4);

  // Leaving destroys the render object and its effect.
  roll_to(0.9f);
  EXPECT_FALSE(info().Loaded);
  EXPECT_FALSE(info().FxRO);
  EXPECT_FALSE(ro->IsFXExists(glow));
  EXPECT_FLOAT_EQ(alpha(), 1);

  // Entering again loads afresh.
  roll_to(0.79f);
  ASSERT_TRUE(info().FxRO);
  EXPECT_TRUE(info().FxRO->IsFXExists(glow));
  EXPECT_NEAR(alpha(), 0.1f, 1e-4);
}

}  // namespace
}  // namespace fxtest
