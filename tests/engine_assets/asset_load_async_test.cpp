// Asynchronous asset loads: decoding in the background, making the asset in a later update, loads
// shared while in flight, unloads meanwhile, damaged entries, and the same on real threads.
#include <gtest/gtest.h>

#include <thread>

#include "bundle_fixture.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace bundle_test;
using engine::AssetBundleRequest;
using engine::Texture2D;

const char* kCard = R"({"name": "Card", "components": [{"type": "Renderer", "fields": {
  "sharedMaterials": [{"asset": "Assets/Res/Card/Face.mat"}, {"asset": "Assets/Res/Other/Gold.mat"}]}}]})";

// A template referring to a material beside it and to one in another bundle, with the references
// recorded as the packer records them; and a picture.
base::Bytes card_bundle() {
  return bundle("card.assetbundle",
                {{"assets/res/card/card.prefab",
                  bytes_of(kCard),
                  {"assets/res/card/face.mat", "assets/res/other/gold.mat"}},
                 {"assets/res/card/face.mat", bytes_of(R"({"fields": {"renderQueue": 2500}})")},
                 {"assets/res/card/head.png", kPng}});
}
base::Bytes other_bundle() {
  return bundle("other.assetbundle",
                {{"assets/res/other/gold.mat", bytes_of(R"({"fields": {"renderQueue": 3000}})")}});
}

template <class T>
Ref<T> asset_of(const Ref<AssetBundleRequest>& request) {
  return request->asset.as<T>();
}

TEST_F(Bundles, AsyncLoadDecodesInTheBackgroundAndMakesTheAssetInALaterUpdate) {
  auto card = AssetBundle::LoadFromMemory(card_bundle());
  auto other = AssetBundle::LoadFromMemory(other_bundle());
  auto picture = card->LoadAssetAsync("Assets/Res/Card/Head.png", reflect::type_of<Texture2D>(), &runner);
  auto root =
      card->LoadAssetAsync("assets/res/card/card.prefab", reflect::type_of<engine::Renderer>(), &runner);
  ASSERT_EQ(jobs.size(), 2u);
  frame();
  frame();
  EXPECT_FALSE(picture->isDone());  // nothing is made before the background has run
  EXPECT_FALSE(root->isDone());
  run_jobs();
  EXPECT_FALSE(picture->isDone());  // the asset is made on the main thread
  frame();
  ASSERT_TRUE(picture->isDone() && root->isDone());
  auto texture = asset_of<Texture2D>(picture);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->name, "head");
  EXPECT_EQ(texture->format(), engine::TextureFormat::ARGB32);
  EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(0, 1, 0, 1));
  auto renderer = asset_of<engine::Renderer>(root);
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
  EXPECT_EQ(renderer->sharedMaterials[0]->renderQueue, 2500);
  EXPECT_EQ(renderer->sharedMaterials[1].get(),
            other->LoadAsset<engine::Material>("assets/res/other/gold.mat").get());
  // Loaded assets are shared with the synchronous loads, and a loaded asset completes in the call.
  EXPECT_EQ(card->LoadAsset<Texture2D>("assets/res/card/head.png").get(), texture.get());
  auto again = card->LoadAssetAsync("assets/res/card/head.png", reflect::type_of<engine::Sprite>(), &runner);
  ASSERT_TRUE(again->isDone());
  EXPECT_EQ(asset_of<engine::Sprite>(again)->texture.get(), texture.get());
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

TEST_F(Bundles, RequestsForAnAssetInFlightShareOneDecode) {
  auto card = AssetBundle::LoadFromMemory(card_bundle());
  auto first = card->LoadAssetAsync("assets/res/card/head.png", reflect::type_of<Texture2D>(), &runner);
  auto second = card->LoadAssetAsync("ASSETS/RES/CARD/HEAD.PNG", reflect::type_of<engine::Sprite>(), &runner);
  auto wrong =
      card->LoadAssetAsync("assets/res/card/head.png", reflect::type_of<engine::TextAsset>(), &runner);
  EXPECT_EQ(jobs.size(), 1u);
  run_jobs();
  frame();
  ASSERT_TRUE(first->isDone() && second->isDone() && wrong->isDone());
  ASSERT_TRUE(asset_of<Texture2D>(first));
  EXPECT_EQ(asset_of<engine::Sprite>(second)->texture.get(), first->asset.get());
  EXPECT_FALSE(wrong->asset);  // another kind gives none
  // A synchronous load while one is in flight is answered at once; the later result gives way to it.
  auto face = card->LoadAssetAsync("assets/res/card/face.mat", reflect::type_of<engine::Material>(), &runner);
  auto now = card->LoadAsset<engine::Material>("assets/res/card/face.mat");
  run_jobs();
  frame();
  EXPECT_EQ(face->asset.get(), now.get());
  // A load whose step was stopped is not joined: the next request starts its own.
  auto stopped =
      card->LoadAssetAsync("assets/res/card/card.prefab", reflect::type_of<engine::SceneObject>(), &runner);
  runner.stop_all();
  jobs.clear();
  auto fresh =
      card->LoadAssetAsync("assets/res/card/card.prefab", reflect::type_of<engine::SceneObject>(), &runner);
  EXPECT_EQ(jobs.size(), 1u);
  run_jobs();
  frame();
  EXPECT_TRUE(asset_of<engine::SceneObject>(fresh));
  EXPECT_FALSE(stopped->isDone());
}

TEST_F(Bundles, UnloadWhileDecodingDropsTheResult) {
  for (const bool decoded_first : {false, true}) {
    auto card = AssetBundle::LoadFromMemory(card_bundle());
    auto request = card->LoadAssetAsync("assets/res/card/head.png", reflect::type_of<Texture2D>(), &runner);
    if (decoded_first) run_jobs();
    card->Unload(true);
    frame();
    ASSERT_TRUE(request->isDone()) << decoded_first;
    EXPECT_FALSE(request->asset);
    run_jobs();  // a decode that finishes after the unload goes nowhere
    frame();
    // The name opens again and loads afresh.
    auto reopened = AssetBundle::LoadFromMemory(card_bundle());
    auto later = reopened->LoadAssetAsync("assets/res/card/head.png", reflect::type_of<Texture2D>(), &runner);
    run_jobs();
    frame();
    EXPECT_TRUE(asset_of<Texture2D>(later));
    reopened->Unload(true);
  }
  EXPECT_EQ(log.count(engine::LogType::Error), 0u);
}

TEST_F(Bundles, DamagedOrMissingEntriesGiveNoneAndLogWhy) {
  struct Case {
    const char* path;
    const char* bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"assets/res/bad/head.png", "not a picture", "not a PNG or JPEG picture"},
      {"assets/res/bad/card.prefab", R"({"name": )", "parse error"},
      {"assets/res/bad/card.prefab", R"({"components": [{"type": "NoSuchThing"}]})", "NoSuchThing"},
      {"assets/res/bad/gold.mat", R"({"fields": {"renderQueue": "high"}})", "renderQueue"},
  };
  for (const Case& c : cases) {
    auto bad = AssetBundle::LoadFromMemory(bundle("bad.assetbundle", {{c.path, bytes_of(c.bytes)}}));
    auto request = bad->LoadAssetAsync(c.path, reflect::type_of<reflect::Object>(), &runner);
    run_jobs();
    frame();
    ASSERT_TRUE(request->isDone()) << c.path;
    EXPECT_FALSE(request->asset) << c.path;
    const auto entries = log.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.back().text.find(c.path), std::string::npos) << entries.back().text;
    EXPECT_NE(entries.back().text.find(c.reason), std::string::npos) << entries.back().text;
    bad->Unload(true);
  }
  auto card = AssetBundle::LoadFromMemory(card_bundle());
  auto missing = card->LoadAssetAsync("assets/res/card/none.png", reflect::type_of<Texture2D>(), &runner);
  EXPECT_FALSE(missing->isDone());  // in a later update, as any load that is not ready
  frame();
  ASSERT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset);
}

// Run under the thread sanitizer too: decoding on the default workers while frames run.
TEST_F(Bundles, AsyncLoadsOnRealThreads) {
  engine::set_background_runner({});
  auto card = AssetBundle::LoadFromMemory(card_bundle());
  auto other = AssetBundle::LoadFromMemory(other_bundle());
  std::vector<Ref<AssetBundleRequest>> requests;
  for (const char* path : {"assets/res/card/head.png", "assets/res/card/card.prefab",
                           "assets/res/card/face.mat", "assets/res/card/head.png"})
    requests.push_back(card->LoadAssetAsync(path, reflect::type_of<reflect::Object>(), &runner));
  auto dropped =
      other->LoadAssetAsync("assets/res/other/gold.mat", reflect::type_of<engine::Material>(), &runner);
  other->Unload(true);
  const auto all_done = [&] {
    for (const auto& r : requests)
      if (!r->isDone()) return false;
    return dropped->isDone();
  };
  for (int i = 0; i < 1000000 && !all_done(); ++i) {
    frame();
    std::this_thread::yield();
  }
  ASSERT_TRUE(all_done());
  for (const auto& r : requests) EXPECT_TRUE(r->asset);
  EXPECT_EQ(requests[0]->asset.get(), requests[3]->asset.get());
  EXPECT_FALSE(dropped->asset);
}

}  // namespace
