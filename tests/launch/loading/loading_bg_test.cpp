// The loading background: the UI camera held above the rest while it shows, and the stored
// material and effect the scripts chose, loaded from a packed package.
#include <algorithm>
#include <filesystem>

#include "../../ui/facade_fixture.h"
#include "base/text.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/storage/preferences.h"
#include "launch/loading/c_loading_specail_bg.h"
#include "launch/loading/china_intro_manager.h"

namespace {

struct LoadingBg : facade_test::Facade {
  std::filesystem::path prefs_file = std::filesystem::temp_directory_path() / "vusk-loading-bg-prefs.json";
  engine::Preferences prefs{prefs_file};
  engine::Current<engine::Preferences>::Scope use_prefs{prefs};
  reflect::Ref<engine::Camera> camera;
  reflect::Ref<engine::SceneObject> bg;
  reflect::Ref<CLoadingSpecailBg> special;

  LoadingBg() {
    content.put("assets/Res/UI/Texture/VYK/Material/LoadingBg.mat", R"({"fields": {"renderQueue": 3000}})");
    content.put("assets/Res/UI/Texture/Event/Summer.mat", R"({"fields": {"renderQueue": 3001}})");
    content.put("assets/Res/Fx/UI/Prefab/Sparkle.prefab",
                R"({"name": "Sparkle", "children": [{"name": "Core"}]})");
    start();
    camera = ui_camera;  // the UI camera of the facade's layout, at depth 3
    bg = world->create_object("Bg");
    bg->AddComponent<engine::Image>();
    special = bg->AddComponent<CLoadingSpecailBg>();
  }
  ~LoadingBg() override { std::filesystem::remove(prefs_file); }
  reflect::Ref<engine::Image> image() { return bg->GetComponent<engine::Image>(); }
  /// References the background holds in the resource manager to the default material.
  size_t held_default() const {
    const auto* data = RoviraDezeri::Engine::ResourceManager::Instance().FindOwner(special.get());
    if (!data) return 0;
    return std::ranges::count_if(data->list, [](const auto& entry) {
      return base::equals_ignore_case(entry.first, CLoadingSpecailBg::kLoadingDefaultPath);
    });
  }
};

TEST_F(LoadingBg, HoldsTheUICameraAboveTheRestWhileShown) {
  EXPECT_EQ(special->mBgImage, image());  // taken from its own object
  frame();
  EXPECT_EQ(camera->depth, 10);
  EXPECT_TRUE(special->isDoneDepth);
  camera->depth = 4;  // raised once, not every frame
  frame();
  EXPECT_EQ(camera->depth, 4);
  bg->SetActive(false);
  EXPECT_EQ(camera->depth, 3);
  EXPECT_FALSE(special->isDoneDepth);
  bg->SetActive(true);
  frame();
  EXPECT_EQ(camera->depth, 10);
}

TEST_F(LoadingBg, TheStoredMaterialWinsAndOnlyItIsReleasedWhenHidden) {
  // Nothing stored: the default material, whose path is not kept for release.
  special->UpdateBg();
  ASSERT_TRUE(image()->material());
  EXPECT_EQ(image()->material()->name, "loadingbg");  // packed names are lower case
  EXPECT_EQ(special->mBgAssetPath, "");

  prefs.set_string(CLoadingSpecailBg::kLoadingLocalKey, "Assets/Res/UI/Texture/Event/Summer.mat");
  special->UpdateBg();
  EXPECT_EQ(image()->material()->name, "summer");
  EXPECT_EQ(special->mBgAssetPath, "Assets/Res/UI/Texture/Event/Summer.mat");
  bg->SetActive(false);
  EXPECT_EQ(special->mBgAssetPath, "");

  // A stored path that loads nothing leaves an image already on the default as it is.
  prefs.set_string(CLoadingSpecailBg::kLoadingLocalKey, "Assets/Res/UI/Texture/Event/Missing.mat");
  const auto summer = image()->material();
  special->UpdateBg();
  EXPECT_EQ(image()->material()->name, "loadingbg");  // packed names are lower case
  EXPECT_NE(image()->material(), summer);
  const size_t references = held_default();
  EXPECT_GT(references, 0u);
  special->UpdateBg();  // already on the default: not loaded again
  EXPECT_EQ(held_default(), references);
  EXPECT_EQ(special->mBgAssetPath, "Assets/Res/UI/Texture/Event/Missing.mat");
  // Destroyed, it holds nothing more.
  engine::DestroyImmediate(bg);
  EXPECT_FALSE(RoviraDezeri::Engine::ResourceManager::Instance().FindOwner(special.get()));
}

TEST_F(LoadingBg, TheStoredEffectShowsAFrameLaterAndIsClearedOnce) {
  special->UpdateFx();
  EXPECT_FALSE(special->mFxGo);  // nothing stored
  prefs.set_string(CLoadingSpecailBg::kLoadingLocalPrefabKey, "Assets/Res/Fx/UI/Prefab/Sparkle.prefab");
  special->UpdateFx();
  ASSERT_TRUE(special->mFxGo);
  EXPECT_EQ(special->mFxGo->transform().parent(), &bg->transform());
  EXPECT_FALSE(special->mFxGo->activeSelf());
  frame();
  EXPECT_TRUE(special->mFxGo->activeSelf());
  // Again: the same effect is shown anew, not a second one made.
  const auto first = special->mFxGo;
  special->UpdateFx();
  EXPECT_EQ(special->mFxGo, first);
  EXPECT_EQ(bg->transform().childCount(), 1);
  bg->SetActive(false);
  EXPECT_FALSE(first->activeSelf());
  special->ClearFx();
  EXPECT_FALSE(special->mFxGo);
  EXPECT_EQ(special->mPrefabAssetPath, "");
}

TEST_F(LoadingBg, TheIntroIsOfferedUntilAnyVersionIsStored) {
  run("intro = Host.ChinaIntroManager.Instance");
  EXPECT_EQ(run("return intro:NeedPlayIntro(), intro:GetLastPlayIntroVersion()"),
            (reflect::ValueList{true, ""}));
  // Stored by an older build: never offered again, also after an update.
  run("intro:SetLastPlayIntroVersion('100000')");
  EXPECT_EQ(prefs.get_string("KEY_LAST_PLAY_INTRO_VERSION"), "100000");
  EXPECT_EQ(run("return intro:NeedPlayIntro(), intro:GetLastPlayIntroVersion()"),
            (reflect::ValueList{false, "100000"}));
}

}  // namespace
