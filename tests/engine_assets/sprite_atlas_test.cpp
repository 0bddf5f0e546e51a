// Sprite atlases packed by vusk-pack: atlases load from their bundles, sprites of late-bound atlases
// wait for the atlas request to be answered, and the packer writes the sprite-name map.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "../engine_core/support.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/texture.h"
#include "package_builder.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetBundle;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::SpriteAtlasManager;
using reflect::Ref;

// Packs a small tree of pictures and atlases inside the test process, then either loads the
// bundles through the engine or decodes their entries directly. The fixture listens for atlas
// requests and stores each with its answer callback, so a test decides when, with what and whether
// a request is answered. The request event and the list of loaded bundles are shared by the whole
// process, so the destructor takes the listener off and unloads what was opened.
struct Atlases : ::testing::Test {
  core_test::TempFolder temp;
  fs::path source = temp.path() / "src", package = temp.path() / "pkg";
  std::vector<std::pair<std::string, SpriteAtlasManager::AtlasCallback>> requests;

  // Kept as a member because the destructor must hand the same handler to remove that the
  // constructor gave to add.
  const decltype(SpriteAtlasManager::atlasRequested)::Handler asked =
      decltype(SpriteAtlasManager::atlasRequested)::Handler::from(
          [this](std::string tag, SpriteAtlasManager::AtlasCallback answer) {
            requests.emplace_back(std::move(tag), std::move(answer));
          });
  // Atlas_General and Atlas_General_LD pack the same folder, named once without and once with a
  // closing slash, and both are left out of the build. Atlas_Common does not set includeInBuild
  // and packs one picture by its path. Unpacked.png is in no atlas. The pictures differ in size,
  // so a test can tell by width which one it was given.
  Atlases() {
    put("assets/Res/UI/UIAtlas/Atlas_General.spriteatlas",
        R"({"includeInBuild": false, "packables": ["Assets/Res/UI/Sprite/General"]})");
    put("assets/Res/UI/UIAtlas/Atlas_General_LD.spriteatlas",
        R"({"includeInBuild": false, "packables": ["Assets/Res/UI/Sprite/General/"]})");
    put("assets/Res/UI/UIAtlas/Atlas_Common.spriteatlas",
        R"({"packables": ["Assets/Res/UI/Sprite/Common/Empty.png"]})");
    put("assets/Res/UI/Sprite/General/Icon_Gold.png", test_support::png(4, 2));
    put("assets/Res/UI/Sprite/General/Sub/Icon_Gem.png", test_support::png(2, 2));
    put("assets/Res/UI/Sprite/Common/Empty.png", test_support::png(1, 1));
    put("assets/Res/UI/Sprite/Common/Unpacked.png", test_support::png(1, 3));
    put("assets/Res/UI/Icons/Sprites/PROFILE_ICON_SEX_1.png", test_support::png(3, 3));
    SpriteAtlasManager::atlasRequested.add(asked);
  }
  ~Atlases() override {
    SpriteAtlasManager::atlasRequested.remove(asked);
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
  }

  void put(const std::string& relative, std::string_view bytes) {
    base::create_folders((source / relative).parent_path());
    base::write_file_atomic(source / relative, bytes);
  }
  void build() { pack::build_package({source}, package, std::nullopt); }
  Ref<AssetBundle> open(const std::string& bundle) {
    return AssetBundle::LoadFromFile((package / "assetbundles" / bundle).string());
  }
  // Reads the bundle file without loading it into the engine, so no sprite is made and no atlas
  // asked for. The path must be in lower case, as the packer stores it; an absent one makes at
  // throw, which fails the test.
  engine::bundle_format::Entry entry(const std::string& bundle, const std::string& path) {
    return engine::bundle_format::decode(base::read_file_bytes(package / "assetbundles" / bundle))
        .assets.at(path);
  }
};

TEST_F(Atlases, LateBoundSpritesShowOnceTheirAtlasIsHandedOver) {
  build();
  auto general = open("assets/res/ui/sprite/general.assetbundle");
  auto sub = open("assets/res/ui/sprite/general/sub.assetbundle");
  auto common = open("assets/res/ui/sprite/common.assetbundle");
  auto atlases = open("assets/res/ui/uiatlas.assetbundle");
  ASSERT_TRUE(general && sub && common && atlases);

  // The picture itself loads as ever; its sprite waits, asking for both atlases that pack it.
  EXPECT_TRUE(general->LoadAsset<engine::Texture2D>("Assets/Res/UI/Sprite/General/Icon_Gold.png"));
  auto gold = general->LoadAsset<Sprite>("Assets/Res/UI/Sprite/General/Icon_Gold.png");
  ASSERT_TRUE(gold);
  EXPECT_FALSE(gold->texture);
  // One request goes out for each atlas tag on the picture, while the waiting count goes by
  // sprites: two requests, one sprite waiting.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].first, "Atlas_General");
  EXPECT_EQ(requests[1].first, "Atlas_General_LD");
  EXPECT_EQ(SpriteAtlasManager::WaitingCount(), 1u);

  auto atlas = atlases->LoadAsset<SpriteAtlas>("assets/res/ui/uiatlas/atlas_general.spriteatlas");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->spriteCount(), 2);  // the folder's pictures at any depth
  // Sprite names are found whatever their case. Icon_Gem lies in the Sub folder and is 2 pixels
  // wide, Icon_Gold 4.
  ASSERT_TRUE(atlas->GetSprite("ICON_GEM"));
  EXPECT_EQ(atlas->GetSprite("icon_gem")->texture->width(), 2);

  // Answered late: the waiting sprite shows the atlas's picture from then on.
  requests[0].second(atlas);
  ASSERT_TRUE(gold->texture);
  // Compares addresses: the sprite shares the atlas's texture and does not hold an equal copy.
  EXPECT_EQ(gold->texture.get(), atlas->GetSprite("Icon_Gold")->texture.get());
  // The rectangle is filled in with the texture; z is the width, 4 for the 4 by 2 picture.
  EXPECT_EQ(gold->rect.z, 4);
  EXPECT_EQ(SpriteAtlasManager::WaitingCount(), 0u);
  EXPECT_EQ(SpriteAtlasManager::Bound("Atlas_General").get(), atlas.get());

  // Once bound, a new sprite of the atlas is bound at once, without a request.
  auto gem = sub->LoadAsset<Sprite>("assets/res/ui/sprite/general/sub/icon_gem.png");
  ASSERT_TRUE(gem && gem->texture);
  EXPECT_EQ(requests.size(), 2u);
  // A late answer for the other tag changes nothing shown; none is no answer.
  requests[1].second(atlases->LoadAsset<SpriteAtlas>("assets/res/ui/uiatlas/atlas_common.spriteatlas"));
  requests[1].second(nullptr);
  EXPECT_EQ(gold->texture.get(), atlas->GetSprite("Icon_Gold")->texture.get());

  // An atlas in the build binds nothing late.
  auto empty = common->LoadAsset<Sprite>("assets/res/ui/sprite/common/empty.png");
  ASSERT_TRUE(empty && empty->texture);
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(Atlases, ARequestNobodyAnswersLeavesTheSpriteWaiting) {
  build();
  auto general = open("assets/res/ui/sprite/general.assetbundle");
  // Removes the fixture's listener too, so the request made by the next load reaches nobody.
  SpriteAtlasManager::atlasRequested.clear();
  auto gold = general->LoadAsset<Sprite>("assets/res/ui/sprite/general/icon_gold.png");
  ASSERT_TRUE(gold);
  EXPECT_FALSE(gold->texture);
  EXPECT_EQ(SpriteAtlasManager::WaitingCount(), 1u);
}

TEST_F(Atlases, PackerMapsEverySpriteNameToItsPicture) {
  build();
  // Atlas pictures are tagged with the late-bound atlases that pack them, and with no other.
  EXPECT_EQ(
      entry("assets/res/ui/sprite/general.assetbundle", "assets/res/ui/sprite/general/icon_gold.png").atlases,
      (std::vector<std::string>{"Atlas_General", "Atlas_General_LD"}));
  // Atlas_Common does pack this picture, but as it is part of the build it leaves no tag.
  EXPECT_TRUE(entry("assets/res/ui/sprite/common.assetbundle", "assets/res/ui/sprite/common/empty.png")
                  .atlases.empty());
  // Dependencies come in path order, so icon_gold stands before sub/icon_gem.
  EXPECT_EQ(entry("assets/res/ui/uiatlas.assetbundle", "assets/res/ui/uiatlas/atlas_general.spriteatlas")
                .dependencies,
            (std::vector<std::string>{"assets/res/ui/sprite/general/icon_gold.png",
                                      "assets/res/ui/sprite/general/sub/icon_gem.png"}));

  // No source file has this path: the packer makes the map from the pictures it finds.
  const auto map =
      entry("assets/res/ui/uiatlas_cn.assetbundle", "assets/res/ui/uiatlas_cn/spriteatlasmapasset.asset");
  const base::Json written = base::parse_json(base::as_text(map.bytes));
  EXPECT_EQ(written.at("type"), "SpriteAtlasMapAsset");
  // Names as the files spell them, in name order; a picture outside atlases and "Sprites" is none.
  const base::Json expected = base::parse_json(R"([
    {"name": "Empty", "path": "Assets/Res/UI/Sprite/Common/Empty.png"},
    {"name": "Icon_Gem", "path": "Assets/Res/UI/Sprite/General/Sub/Icon_Gem.png"},
    {"name": "Icon_Gold", "path": "Assets/Res/UI/Sprite/General/Icon_Gold.png"},
    {"name": "PROFILE_ICON_SEX_1", "path": "Assets/Res/UI/Icons/Sprites/PROFILE_ICON_SEX_1.png"}])");
  // Unpacked.png is absent, as its folder is called Sprite and no atlas packs it.
  // PROFILE_ICON_SEX_1 is in no atlas either but counts because it lies in a folder called
  // Sprites.
  EXPECT_EQ(written.at("fields").at("map"), expected);

  // A map the content brings is packed as it is.
  const std::string own =
      R"({"type": "SpriteAtlasMapAsset", "fields": {"map": [{"name": "x", "path": "y"}]}})";
  // The names in this map match no picture, so if the packer rebuilt or merged it the bytes would
  // differ.
  put("assets/Res/UI/UIAtlas_CN/SpriteAtlasMapAsset.asset", own);
  build();
  EXPECT_EQ(base::as_text(entry("assets/res/ui/uiatlas_cn.assetbundle",
                                "assets/res/ui/uiatlas_cn/spriteatlasmapasset.asset")
                              .bytes),
            own);
}

TEST_F(Atlases, BrokenAtlasesAndSharedSpriteNamesStopTheBuild) {
  struct Case {
    const char* file;
    std::string text;
    const char* reason;
  };
  // A packable that matches nothing, a packables value that is text and not a list, and a picture
  // whose name is already taken by the Icon_Gold of Atlas_General.
  const Case cases[] = {
      {"assets/Res/UI/UIAtlas/Bad.spriteatlas", R"({"packables": ["Assets/Res/UI/Nothing"]})",
       "packable 'assets/res/ui/nothing' gives no picture"},
      {"assets/Res/UI/UIAtlas/Bad.spriteatlas", R"({"packables": "Assets/Res/UI/Sprite"})",
       "Bad.spriteatlas"},
      {"assets/Res/UI/Other/Sprites/Icon_Gold.png", test_support::png(1, 1),
       "sprite name 'Icon_Gold' is given by both"},
  };
  for (const Case& c : cases) {
    put(c.file, c.text);
    try {
      // The build has to throw base::Failure. An exception of another type is not caught here and
      // fails the test by itself.
      build();
      ADD_FAILURE() << "built with " << c.file;
    } catch (const base::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.reason), std::string::npos) << failure.what();
    }
    // Takes the bad file away again, so the next case fails on its own file alone.
    fs::remove(source / c.file);
  }
  // No build in this test succeeded, so a package folder would mean that a failed one had left
  // output behind.
  EXPECT_FALSE(fs::exists(package));
}

}  // namespace
