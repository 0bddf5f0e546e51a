// Bundles opened at once and in the background on an injected frame loop, typed gets, unloads,
// references between bundles, damaged bundles, the manifest and the unused-asset sweep.
#include <gtest/gtest.h>

#include <thread>

#include "bundle_fixture.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace bundle_test;
using engine::AssetKind;

// The path is in mixed case while the bundles store theirs in lower case, so resolving the
// reference has to ignore case as the typed gets do. The material lies in the other bundle below,
// never beside the template.
const char* kTemplate = R"({"name": "Card", "components": [{"type": "Renderer", "fields": {
  "sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat", "kind": "Material"}]}}]})";

// One entry for each way of reading: raw text, a template, a picture and a plain data object. The
// template's entry names no dependencies, so its reference to the material stands only in the
// JSON.
base::Bytes ui_bundle() {
  return bundle("ui.assetbundle", {{"assets/res/ui/data2.bytes", bytes_of("abc")},
                                   {"assets/res/ui/card.prefab", bytes_of(kTemplate)},
                                   {"assets/res/ui/head.png", kPng},
                                   {"assets/res/ui/plain.asset", bytes_of(R"({"type": "DataAsset"})")}});
}
base::Bytes material_bundle() {
  return bundle("mat.assetbundle",
                {{"assets/res/mat/gold.mat", bytes_of(R"({"fields": {"renderQueue": 3000}})")}});
}

// The getter asks by path and type, and either a wrong type or an unknown path gives an empty Ref,
// not an error the caller must catch.
TEST_F(Bundles, TypedGetsIgnoreCaseAndWrongKindsGiveNone) {
  auto ui = AssetBundle::LoadFromMemory(ui_bundle());
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->name(), "ui.assetbundle");
  EXPECT_EQ(ui->LoadAsset<engine::TextAsset>("Assets/Res/UI/Data2.bytes")->get_text(), "abc");
  auto texture = ui->LoadAsset<engine::Texture2D>("assets/res/ui/head.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->format(), engine::TextureFormat::ARGB32);
  // GetPixel counts y from the bottom, so (0, 0) is the picture's green corner and (1, 1) its blue
  // top-right one.
  EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(0, 1, 0, 1));  // bottom-left
  EXPECT_EQ(texture->GetPixel(1, 1), engine::Color(0, 0, 1, 1));
  // One picture entry answers to two kinds. The sprite wraps the texture already loaded, so no
  // second copy of the pixels is made.
  auto sprite = ui->LoadAsset<engine::Sprite>("assets/res/ui/head.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture.get(), texture.get());
  EXPECT_EQ(ui->LoadAsset<engine::Texture2D>("assets/res/ui/head.png").get(), texture.get());  // shared
  EXPECT_TRUE(ui->LoadAsset<engine::SceneObject>("assets/res/ui/card.prefab"));
  EXPECT_TRUE(ui->LoadAsset<engine::Renderer>("assets/res/ui/card.prefab"));  // the root's component
  EXPECT_TRUE(ui->LoadAsset<engine::DataAsset>("assets/res/ui/plain.asset"));
  // Three ways to get nothing: text asked for as a material, a picture asked for as text, and a
  // path the bundle does not hold.
  EXPECT_FALSE(ui->LoadAsset<engine::Material>("assets/res/ui/data2.bytes"));
  EXPECT_FALSE(ui->LoadAsset<engine::TextAsset>("assets/res/ui/head.png"));
  EXPECT_FALSE(ui->LoadAsset<engine::TextAsset>("assets/res/ui/none.bytes"));
}

// The order under test is: a frame with the job still queued, the job, a second frame that
// completes the request, and a third by which the waiting step has resumed.
TEST_F(Bundles, AsyncOpenDecodesInTheBackgroundAndCompletesInAnUpdate) {
  auto request = AssetBundle::LoadFromMemoryAsync(ui_bundle(), &runner);
  bool told = false, resumed = false;
  request->completed.add(reflect::Delegate<void(Ref<engine::AsyncOperation>)>::from(
      [&](Ref<engine::AsyncOperation>) { told = true; }));
  // The request comes in as a parameter, so the coroutine's own frame keeps it; a captured one
  // would live in the lambda object instead. The flag is only a reference, so it must outlive the
  // step.
  auto waiter = [](Ref<engine::AssetBundleCreateRequest> r, bool& flag) -> engine::Step {
    const engine::WaitUntil done = r->wait();
    co_await done;
    flag = true;
  };
  runner.start(waiter(request, resumed));
  frame();
  EXPECT_FALSE(request->isDone());  // the background has not run
  EXPECT_LT(request->progress(), 1.f);
  run_jobs();
  EXPECT_FALSE(request->isDone());  // completion waits for the main thread
  frame();
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(told);
  ASSERT_TRUE(request->assetBundle);
  frame();
  EXPECT_TRUE(resumed);
  // A second open of the same name fails, also in the background.
  auto again = AssetBundle::LoadFromMemoryAsync(ui_bundle(), &runner);
  // The first request still holds the open bundle, so its name is taken. The request must still
  // complete, with no bundle and one logged error, or a waiter would hang.
  run_jobs();
  frame();
  frame();
  EXPECT_TRUE(again->isDone());
  EXPECT_FALSE(again->assetBundle);
  EXPECT_EQ(log.count(engine::LogType::Error), 1u);
}

TEST_F(Bundles, OpenOnARealThread) {
  // An empty runner puts the default background back in place of the fixture's queue, so
  // run_jobs() has nothing to do here.
  engine::set_background_runner({});
  auto request = AssetBundle::LoadFromMemoryAsync(material_bundle(), &runner);
  // The bound turns a load that never completes into a failed test, not a hang, and yielding lets
  // the worker get on between frames.
  for (int i = 0; i < 1000000 && !request->isDone(); ++i) {
    frame();
    std::this_thread::yield();
  }
  ASSERT_TRUE(request->assetBundle);
}

// Unload(false) closes the bundle but leaves its assets alive, while Unload(true) destroys them
// too. Either way the bundle's name is freed.
TEST_F(Bundles, UnloadWithAndWithoutLoadedAssetsAndReopen) {
  auto mat = AssetBundle::LoadFromMemory(material_bundle());
  EXPECT_FALSE(AssetBundle::LoadFromMemory(material_bundle()));  // the name is open
  auto kept = mat->LoadAsset<engine::Material>("assets/res/mat/gold.mat");
  // The JSON gives no name, so it comes from the file name without its extension.
  EXPECT_EQ(kept->name, "gold");
  EXPECT_EQ(kept->renderQueue, 3000);
  mat->Unload(false);
  EXPECT_FALSE(kept->destroyed());
  EXPECT_FALSE(mat->LoadAsset<engine::Material>("assets/res/mat/gold.mat"));
  auto reopened = AssetBundle::LoadFromMemory(material_bundle());
  ASSERT_TRUE(reopened);
  auto fresh = reopened->LoadAsset<engine::Material>("assets/res/mat/gold.mat");
  // The reopened bundle knows nothing of the material kept from before and makes its own, so two
  // copies now exist.
  EXPECT_NE(fresh.get(), kept.get());
  reopened->Unload(true);
  // Holding a Ref does not protect an asset from Unload(true): the object stays reachable but
  // reports itself destroyed.
  EXPECT_TRUE(fresh->destroyed());
}

TEST_F(Bundles, ReferenceToAnotherBundleResolvesOnceItIsOpen) {
  auto ui = AssetBundle::LoadFromMemory(ui_bundle());
  auto early = ui->LoadAsset<engine::Renderer>("assets/res/ui/card.prefab");
  // The slot stays in the list even when its material cannot be found, so the indexes of the
  // others would not shift.
  ASSERT_EQ(early->sharedMaterials.size(), 1u);
  EXPECT_FALSE(early->sharedMaterials[0]);  // not open yet: empty, and not kept
  auto mat = AssetBundle::LoadFromMemory(material_bundle());
  // Getting the template again is what fills the slot; opening the other bundle is not checked to
  // change anything by itself.
  auto later = ui->LoadAsset<engine::Renderer>("assets/res/ui/card.prefab");
  ASSERT_TRUE(later->sharedMaterials[0]);
  EXPECT_EQ(later->sharedMaterials[0].get(),
            mat->LoadAsset<engine::Material>("assets/res/mat/gold.mat").get());
  mat->Unload(true);
  EXPECT_TRUE(later->sharedMaterials[0]->destroyed());  // the template lives on without it
  EXPECT_FALSE(later->destroyed());
}

TEST_F(Bundles, DamagedBundlesGiveNone) {
  const base::Bytes good = ui_bundle();
  std::vector<base::Bytes> bad = {{},
                                  base::Bytes(good.begin(), good.begin() + good.size() / 2),
                                  base::Bytes(good.begin(), good.end() - 10),
                                  bytes_of("not a zip at all")};
  base::Bytes garbled = good;
  // XOR with a nonzero value changes every byte in the range, whatever it held.
  for (size_t i = 60; i < 90; ++i) garbled[i] ^= 0x5a;  // inside the first entry's data
  bad.push_back(garbled);
  bad.push_back(bundle("x", {}));  // fine: an empty bundle
  // The loop stops one short of the end, so the valid bundle must stay last in the list.
  for (size_t i = 0; i + 1 < bad.size(); ++i) EXPECT_FALSE(AssetBundle::LoadFromMemory(bad[i])) << i;
  EXPECT_TRUE(AssetBundle::LoadFromMemory(bad.back()));
  EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/bundle"));
  // In the background the same damage must end in a completed request without a bundle.
  auto request = AssetBundle::LoadFromMemoryAsync(garbled, &runner);
  run_jobs();
  frame();
  frame();
  EXPECT_TRUE(request->isDone());
  EXPECT_FALSE(request->assetBundle);
}

TEST(AssetBundleManifest, AllDependenciesAreTransitiveInManifestOrderWithoutTheBundle) {
  // From a the walk goes to b and d, from b to c, and from c back to a. That reaches a, b, c and
  // d; dropping the bundle asked for and sorting by manifest position gives c, b, d.
  auto m = engine::AssetBundleManifest::parse(R"({"bundles": [
    {"name": "c", "dependencies": ["a"]}, {"name": "b", "dependencies": ["c"]},
    {"name": "a", "dependencies": ["b", "d"]}, {"name": "d"}, {"name": "e", "dependencies": ["a"]}]})");
  EXPECT_EQ(m->GetAllDependencies("A"), (std::vector<std::string>{"c", "b", "d"}));  // a cycle through a
  EXPECT_EQ(m->GetAllDependencies("e"), (std::vector<std::string>{"c", "b", "a", "d"}));
  EXPECT_TRUE(m->GetAllDependencies("d").empty());
  EXPECT_TRUE(m->GetAllDependencies("unknown").empty());
}

TEST_F(Bundles, UnusedSweepDropsWhatOnlyTheBundleHolds) {
  auto ui = AssetBundle::LoadFromMemory(ui_bundle());
  // Only the id is kept. The temporary Ref dies with the statement, which leaves the bundle as the
  // sole holder.
  const uint64_t text = ui->LoadAsset<engine::TextAsset>("assets/res/ui/data2.bytes")->instance_id();
  auto held = ui->LoadAsset<engine::Texture2D>("assets/res/ui/head.png");
  auto sweep = engine::Resources::UnloadUnusedAssets(&runner);
  EXPECT_FALSE(sweep->isDone());
  for (int i = 0; i < 5 && !sweep->isDone(); ++i) frame();
  ASSERT_TRUE(sweep->isDone());
  // A new id shows the text was made afresh. Comparing addresses would prove less, since a new
  // object may land where the old one was.
  EXPECT_NE(ui->LoadAsset<engine::TextAsset>("assets/res/ui/data2.bytes")->instance_id(), text);
  EXPECT_EQ(ui->LoadAsset<engine::Texture2D>("assets/res/ui/head.png").get(), held.get());
}

}  // namespace
