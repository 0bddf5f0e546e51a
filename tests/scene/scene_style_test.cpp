// Scene recolouring by the two built-in styles, and the point markers and colour handed to every
// shader: what is set, on which materials, and what is not sent again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "host/lua/lumo_manager.h"
#include "scene/style/point_light_mgr.h"
#include "scene/style/style_scene_effect_manager.h"

namespace {

using engine::Color;
using engine::Material;
using reflect::Ref;

const Color kUntouched(0.5f, 0.5f, 0.5f, 0.5f);

struct Recolour : ::testing::Test {
  engine::World world;
  Ref<engine::SceneObject> scene = world.create_object("Scene");
  Ref<StyleSceneEffectManager> manager = scene->AddComponent<StyleSceneEffectManager>();

  /// A child with one mesh renderer whose slots hold fresh materials of these names.
  Ref<engine::MeshRenderer> child(const std::string& name, const std::vector<std::string>& materials,
                                  bool active = true) {
    auto object = world.create_object(name);
    object->transform().SetParent(&scene->transform());
    auto renderer = object->AddComponent<engine::MeshRenderer>();
    for (const auto& m : materials) {
      auto material = reflect::make<Material>(m);
      material->SetColor("_ColorA", kUntouched);
      renderer->sharedMaterials.push_back(material);
    }
    object->SetActive(active);
    return renderer;
  }
};

TEST_F(Recolour, EachStyleSetsTheFirstFragmentsColoursOnTheRenderersOwnCopies) {
  auto floor = child("Floor", {"Classic03_d_2685_floor", "Plain", "Classic03_d_2685_Classic01_d_2685"});
  auto hidden = child("Hidden", {"Classic04_d_2685"}, false);
  const Ref<Material> shared = floor->sharedMaterials[0];

  struct Case {
    int style;
    std::array<float, 3> a03, b03, a01;  // Classic03 colours, Classic01 colour A
  };
  for (const Case& c : {Case{1, {1, 0.13f, 0}, {0.96f, 0.76f, 0.2f}, {0.21f, 0.08f, 0}},
                        Case{2, {0.46f, 0, 1}, {0.92f, 0.41f, 0.7f}, {0, 0, 0}}}) {
    SCOPED_TRACE(c.style);
    manager->SetSceneStyleA(c.style);
    const auto& slots = floor->sharedMaterials;
    EXPECT_EQ(slots[0]->GetColor("_ColorA"), Color(c.a03[0], c.a03[1], c.a03[2], 1));
    EXPECT_EQ(slots[0]->GetColor("_ColorB"), Color(c.b03[0], c.b03[1], c.b03[2], 1));
    EXPECT_EQ(slots[0]->GetFloat("_ColorAFactor"), 1.0f);
    EXPECT_EQ(slots[0]->GetFloat("_ColorBFactor"), 1.0f);
    EXPECT_EQ(slots[1]->GetColor("_ColorA"), kUntouched);  // no fragment in its name
    EXPECT_FALSE(slots[1]->HasProperty("_ColorB"));
    // Both fragments in one name: the first in table order wins.
    EXPECT_EQ(slots[2]->GetColor("_ColorA"), Color(c.a01[0], c.a01[1], c.a01[2], 1));
  }
  EXPECT_EQ(shared->GetColor("_ColorA"), kUntouched);  // the copies were edited, not the shared one
  EXPECT_EQ(hidden->sharedMaterials[0]->GetColor("_ColorA"), kUntouched);  // inactive: not looked at

  // An unknown style changes nothing.
  const Color before = floor->sharedMaterials[0]->GetColor("_ColorA");
  manager->SetSceneStyleA(3);
  EXPECT_EQ(floor->sharedMaterials[0]->GetColor("_ColorA"), before);
}

TEST_F(Recolour, TheFirstManagerStaysTheInstanceAndScriptsCallIt) {
  auto second = world.create_object("Second")->AddComponent<StyleSceneEffectManager>();
  EXPECT_EQ(StyleSceneEffectManager::get_Inst().get(), manager.get());
  EXPECT_EQ(StyleSceneEffectManager::StyleAConfig.size(), 3u);  // filled anew, not doubled

  auto floor = child("Floor", {"Classic01_d_2685"});
  VUSK::Engine::Common::LumoManager::CreateLuaEnv();
  VUSK::Engine::Common::LumoManager::RegisterCFunction();
  VUSK::Engine::Common::LumoManager::DoLuaScript("Host.StyleSceneEffectManager.Inst:SetSceneStyleA(2)");
  VUSK::Engine::Common::LumoManager::DisposeLuaEnv();
  EXPECT_EQ(floor->sharedMaterials[0]->GetColor("_ColorB"), Color(0.6f, 0, 1, 1));

  engine::DestroyImmediate(scene);
  EXPECT_FALSE(StyleSceneEffectManager::get_Inst());
  engine::DestroyImmediate(second->gameObject());
}

struct PointLights : ::testing::Test {
  engine::World world;
  Ref<engine::SceneObject> root = world.create_object("Lights");
  Ref<PointLightMgr> manager = root->AddComponent<PointLightMgr>();
  const Color sentinel{0.25f, 0.25f, 0.25f, 0.25f};
  const std::vector<engine::Vector4> marked{engine::Vector4(9, 9, 9, 9)};

  void marker(float x, bool active = true) {
    auto object = world.create_object("Point");
    object->transform().SetParent(&root->transform());
    object->transform().set_position({x, 2, 3});
    object->AddComponent<PointLight>();
    object->SetActive(active);
  }
  /// Overwrites what was sent, so that a later read shows whether it was sent again.
  void mark() {
    engine::Shader::SetGlobalColor("_PointColor", sentinel);
    engine::Shader::SetGlobalVectorArray("_Points", marked);
    engine::Shader::SetGlobalInt("_Points_Num", -1);
  }
};

TEST_F(PointLights, SendsTheColourPastTheTriggerAndThePositionsOnlyWhenTheProgressMoves) {
  marker(1);
  marker(5, false);  // inactive: not a point
  marker(7);
  manager->pointCol = Color(1, 0.5f, 0, 1);
  manager->pointTrigger = 0.5f;
  engine::Shader::SetGlobalColor("_PointColor", sentinel);
  world.frame(0.016);  // start
  EXPECT_EQ(manager->len, 2);
  EXPECT_EQ(engine::Shader::GetGlobalColor("_PointColor"), Color(0, 0, 0, 1));

  mark();
  manager->UpdatePointLight(0.5f);  // at the trigger: still black, and black was sent already
  EXPECT_EQ(engine::Shader::GetGlobalColor("_PointColor"), sentinel);
  const auto points = engine::Shader::GetGlobalVectorArray("_Points");
  ASSERT_EQ(points.size(), 20u);
  EXPECT_EQ(points[0], engine::Vector4(1, 2, 3, 0));
  EXPECT_EQ(points[1], engine::Vector4(7, 2, 3, 0));
  EXPECT_EQ(points[2], engine::Vector4(0, 0, 0, 0));
  EXPECT_EQ(engine::Shader::GetGlobalInt("_Points_Num"), 2);

  mark();
  manager->UpdatePointLight(0.5f);  // the same progress: nothing again
  EXPECT_EQ(engine::Shader::GetGlobalVectorArray("_Points"), marked);
  EXPECT_EQ(engine::Shader::GetGlobalInt("_Points_Num"), -1);

  manager->UpdatePointLight(0.75f);
  EXPECT_EQ(engine::Shader::GetGlobalColor("_PointColor"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(engine::Shader::GetGlobalVectorArray("_Points").size(), 20u);
  mark();
  manager->UpdatePointLight(0.8f);  // still the same colour: not sent again
  EXPECT_EQ(engine::Shader::GetGlobalColor("_PointColor"), sentinel);
  manager->UpdatePointLight(0.1f);
  EXPECT_EQ(engine::Shader::GetGlobalColor("_PointColor"), Color(0, 0, 0, 1));
}

TEST_F(PointLights, MoreMarkersThanTheShadersHoldSendTwentyAndSayTwenty) {
  for (int i = 0; i < 23; ++i) marker(static_cast<float>(i));
  world.frame(0.016);
  manager->UpdatePointLight(1);
  EXPECT_EQ(manager->len, 23);
  const auto points = engine::Shader::GetGlobalVectorArray("_Points");
  ASSERT_EQ(points.size(), 20u);
  EXPECT_EQ(points[19], engine::Vector4(19, 2, 3, 0));
  EXPECT_EQ(engine::Shader::GetGlobalInt("_Points_Num"), 20);
}

}  // namespace
