// The sprite-name map and the late-bound atlases over a packed package, from scripts where scripts
// are the callers.
#include "host/resource/resource_fixture.h"

#include "engine/assets/sprite_atlas.h"
#include "resource/atlas_cache_manager.h"
#include "resource/resource_manager.h"
#include "resource/sprite_atlas_late_binding.h"

namespace {

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;

const char* const kAtlases[] = {"Activity", "FxUse", "General", "StoryLevel"};

struct AtlasManagers : resource_test::Client {
  /// The four atlases in both definitions, each late-bound over a folder of one picture.
  void put_atlases(const std::string& skip = "") {
    for (const std::string name : kAtlases) {
      for (const std::string suffix : {"", "_LD"}) {
        if (name + suffix == skip) continue;
        content.put("assets/Res/UI/UIAtlas/Atlas_" + name + suffix + ".spriteatlas",
                    R"({"includeInBuild": false, "packables": ["Assets/Res/UI/Sprite/)" + name + R"("]})");
      }
      content.put("assets/Res/UI/Sprite/" + name + "/" + name + "_Icon.png", test_support::png(2, 1));
    }
  }
  PromiseState settle(const std::shared_ptr<Promise<>>& promise) {
    frames_until([&] { return promise->State() != PromiseState::Pending; });
    return promise->State();
  }
  std::string path_of(const std::string& name, bool show_error) {
    lua.run("function path_of(n, e) return Host.AtlasCacheManager.Instance:GetSpritePath(n, e) end");
    return lua.call("path_of", {reflect::Value(name), reflect::Value(show_error)})[0].as_text();
  }
};

TEST_F(AtlasManagers, TheMapNamesEverySpritesPictureOnceLoaded) {
  put_atlases();
  content.install();
  const std::string name = "General_Icon";
  EXPECT_EQ(path_of(name, true), "");  // nothing is known before the map
  EXPECT_EQ(logged("!!! Failed to locate spriteName: General_Icon, please check"), 1u);

  EXPECT_EQ(settle(AtlasCacheManager::Instance().LoadSpritePathMapNew()), PromiseState::Resolved);
  EXPECT_EQ(logged("End load LoadSpritePathMap data success!"), 1u);
  EXPECT_EQ(path_of(name, true), "Assets/Res/UI/Sprite/General/General_Icon.png");
  EXPECT_EQ(path_of("Nope", false), "");
  EXPECT_EQ(logged("Failed to locate spriteName"), 1u);  // the quiet ask logs nothing
  // The map's reference went back; its names stay known.
  EXPECT_EQ(ResourceManager::Instance().FindOwner(ResourceOwner(&AtlasCacheManager::Instance())), nullptr);
  EXPECT_EQ(path_of("Activity_Icon", false), "Assets/Res/UI/Sprite/Activity/Activity_Icon.png");
}

TEST_F(AtlasManagers, AMapWithANameTwiceKeepsTheFirstPath) {
  content.put("assets/Res/UI/UIAtlas_CN/SpriteAtlasMapAsset.asset", R"({"type": "SpriteAtlasMapAsset",
    "fields": {"map": [{"name": "A", "path": "first.png"}, {"name": "B", "path": "b.png"},
                       {"name": "A", "path": "second.png"}]}})");
  content.install();
  EXPECT_EQ(settle(AtlasCacheManager::Instance().LoadSpritePathMapNew()), PromiseState::Resolved);
  EXPECT_EQ(path_of("A", true), "first.png");
  EXPECT_EQ(path_of("B", true), "b.png");
  EXPECT_EQ(logged("!!! SpriteAtlasMapAsset duplicate key: A"), 1u);
}

TEST_F(AtlasManagers, AMapThatDoesNotLoadRejectsAndKnowsNoName) {
  // Some other data asset where the map belongs.
  content.put("assets/Res/UI/UIAtlas_CN/SpriteAtlasMapAsset.asset",
              R"({"type": "VUSK.Engine.AssetBundleRouteData", "fields": {"list": []}})");
  content.install();
  EXPECT_EQ(settle(AtlasCacheManager::Instance().LoadSpritePathMapNew()), PromiseState::Rejected);
  EXPECT_EQ(logged("End load LoadSpritePathMap data failed!"), 1u);
  EXPECT_EQ(path_of("A", false), "");
}

TEST_F(AtlasManagers, RequestsAreAnsweredWhenThePreloadBringsTheAtlasAndAtOnceAfter) {
  put_atlases();
  content.install();
  lua.run(R"(
    mgr = Host.SpriteAtlasLateBindingManager.Instance
    got = {}
    local function answer(label) return function(atlas) got[#got + 1] = label .. ":" .. atlas.name end end
    mgr:OnAtlasRequested("Atlas_General", answer("first"))
    mgr:OnAtlasRequested("Atlas_General_LD", answer("ld"))
    mgr:OnAtlasRequested("Atlas_General", answer("second"))
    mgr:OnAtlasRequested("Atlas_Unknown", answer("unknown"))
  )");
  EXPECT_EQ(logged("!!! OnAtlasRequested Atlas_General_LD -> NO_NEED_ATLAS_TAG"), 1u);
  EXPECT_EQ(logged("!!! OnAtlasRequested Skip load originTag: Atlas_General_LD"), 1u);

  auto& binding = SpriteAtlasLateBindingManager::Instance();
  const auto preload = binding.PreloadResource();
  // A sprite that the general atlas packs, asked for while the preload runs.
  auto sprite = ResourceManager::Instance().GetAsset<engine::Sprite>(
      "Assets/Res/UI/Sprite/General/General_Icon.png", "LoadSprite");
  reflect::Ref<engine::Sprite> shown;
  sprite->Then([&](const reflect::Ref<engine::Sprite>& s) { shown = s; });
  EXPECT_EQ(settle(preload), PromiseState::Resolved);
  ASSERT_TRUE(frames_until([&] { return bool(shown); }));

  // The waiting requests in their order; the low-definition and unknown tags never.
  EXPECT_EQ(lua.run("return table.concat(got, ',')")[0].as_text(),
            "first:atlas_general,second:atlas_general");
  // The third is the engine's own request for the sprite, late or at once as the loads fall.
  EXPECT_EQ(logged("resolve tag: Atlas_General"), 3u);
  ASSERT_TRUE(shown->texture);  // bound through the engine's own request
  EXPECT_EQ(shown->texture.get(),
            binding._dict.at("Atlas_General")->GetSprite("General_Icon")->texture.get());
  EXPECT_EQ(binding._dict.size(), 4u);
  EXPECT_EQ(binding._promiseDict.size(), 1u);  // "Atlas_Unknown" waits for ever

  // Once loaded, inside the call.
  EXPECT_EQ(lua.run(R"(
    mgr:OnAtlasRequested("Atlas_FxUse", function(atlas) got[#got + 1] = atlas.name end)
    return got[#got]
  )")[0]
                .as_text(),
            "atlas_fxuse");
  EXPECT_EQ(logged("!!! OnAtlasRequested resolve tag: Atlas_FxUse"), 1u);
  // The handler is registered once however often the preload runs.
  EXPECT_EQ(settle(binding.PreloadResource()), PromiseState::Resolved);
  EXPECT_EQ(engine::SpriteAtlasManager::atlasRequested.size(), 1u);
}

TEST_F(AtlasManagers, ALowEndDeviceUsesTheLowDefinitionAtlasesOnly) {
  put_atlases();
  content.install();
  lua.run(R"(
    bridge.hotfix(Host.Utilities, "IsLowEndIOSDevice", function() return true end)
    got = {}
    local mgr = Host.SpriteAtlasLateBindingManager.Instance
    mgr:OnAtlasRequested("Atlas_General", function(atlas) got[#got + 1] = atlas.name end)
    mgr:OnAtlasRequested("Atlas_General_LD", function(atlas) got[#got + 1] = atlas.name end)
  )");
  EXPECT_EQ(settle(SpriteAtlasLateBindingManager::Instance().PreloadResource()), PromiseState::Resolved);
  EXPECT_EQ(lua.run("return table.concat(got, ',')")[0].as_text(), "atlas_general_ld");
  EXPECT_EQ(logged("Skip load originTag: Atlas_General"), 1u);
  lua.run(R"(bridge.hotfix(Host.Utilities, "IsLowEndIOSDevice", nil))");  // it would outlive the state
}

TEST_F(AtlasManagers, OneMissingAtlasRejectsThePreloadAndKeepsNone) {
  put_atlases("StoryLevel");
  content.install();
  lua.run(R"(
    got = 0
    Host.SpriteAtlasLateBindingManager.Instance:OnAtlasRequested("Atlas_General", function() got = got + 1 end)
  )");
  EXPECT_EQ(settle(SpriteAtlasLateBindingManager::Instance().PreloadResource()), PromiseState::Rejected);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(SpriteAtlasLateBindingManager::Instance()._dict.empty());
  EXPECT_EQ(lua.run("return got")[0].as_int(), 0);
}

}  // namespace
