// The table template of the client's own content, packed as the client ships it: its anchors, its
// pile, and how it looks from the player's seat. Set VUSK_CARD_SHOTS to a folder to keep the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../engine_core/support.h"
#include "base/file.h"
#include "engine/assets/texture.h"
#include "engine/render/gl/device.h"
#include "engine/scene/instantiate.h"
#include "engine/storage/folders.h"
#include "fx/cards/card_res_manager.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "resource/resource_manager.h"
#include "scene/card_table.h"
#include "support/render_fixture.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
const std::string kTablePrefab = "Assets/Res/Character/NPC/VYKCard/Prefab/CardTablePrefab.prefab";

struct TableOnScreen : ::testing::Test {
  core_test::LogCapture log;
  render_test::RenderFixture f{kWidth, kHeight};
  std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4);

  TableOnScreen() {
    const auto package = std::filesystem::path(engine::Folders::current().persistent()) / "table-package";
    pack::build_package({std::filesystem::path(VUSK_SOURCE_DIR) / "content/base"}, package, std::nullopt);
    engine::Folders::current().set_packaged(package);
    VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();
    // The player's seat: above the near edge, looking down over the hand to the far side.
    auto& eye = f.camera->transform();
    f.camera->orthographic = false;
    f.camera->fieldOfView = 45;
    f.camera->backgroundColor = engine::Color(0.08f, 0.08f, 0.1f, 1);
    eye.set_position({0, 6.2f, -6.4f});
    eye.LookAt({0, 0, -0.2f});
  }
  ~TableOnScreen() override {
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    resources.DestroyOrCancelAllAsset("CardTableTest");
  }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * kWidth + x) * 4]; }
  void grab(const char* name) {
    f.frame();
    f.display->device().bind_target(nullptr);
    f.display->device().read_pixels(0, 0, kWidth, kHeight, rgba.data());
    if (const char* shots = std::getenv("VUSK_CARD_SHOTS"))
      f.save_png(std::filesystem::path(shots) / (std::string(name) + ".png"));
  }
};

TEST_F(TableOnScreen, TheTemplateGivesEveryAnchorAndDrawsAFeltTableWithItsPile) {
  auto prefab = RoviraDezeri::Engine::ResourceManager::Instance().GetAssetSync<engine::SceneObject>(
      kTablePrefab, "CardTableTest");
  ASSERT_TRUE(prefab);
  VUSK::Engine::CardResManager::CardTablePrefabNew = prefab;
  const auto table = VUSK::Engine::CardResManager::Inst().CreateCardTable();
  VUSK::Engine::CardResManager::CardTablePrefabNew = nullptr;
  ASSERT_TRUE(table);
  for (const auto* anchor :
       {&table->myCardAre, &table->frontCardAre, &table->leftCardAre, &table->rightCardAre,
        &table->centerCardAre, &table->createCardAre, &table->pileCardAre, &table->discardAre,
        &table->frontCardAre2V2, &table->calcScoreAre})
    EXPECT_TRUE(anchor->alive());
  ASSERT_TRUE(table->cardBack);
  EXPECT_TRUE(table->cardBack->sharedMaterial()->GetTexture("_MainTex"));
  EXPECT_EQ(table->radius, 2);  // the template keeps the construction values

  grab("card_table");
  const auto screen = [&](glm::vec3 world) {
    const engine::Vector3 p = f.camera->WorldToScreenPoint(engine::Vector3(world));
    return at(int(p.x), int(p.y));
  };
  // Felt in the middle and at the seats, the rim towards the edges, the room outside.
  for (const glm::vec3 point :
       {glm::vec3(0, 0, 0.2f), table->myCardAre->position(), table->frontCardAre->position()}) {
    const uint8_t* p = screen(point);
    EXPECT_GT(p[1], p[0] + 40);
    EXPECT_GT(p[1], 70);
  }
  const uint8_t* rim = screen({0, 0, -2.88f});
  EXPECT_GT(rim[0], rim[2] + 30);  // wood: red over blue
  const uint8_t* room = at(2, kHeight - 2);
  EXPECT_LT(room[0] + room[1] + room[2], 90);
  // The pile's back is blue.
  const uint8_t* pile = screen(table->pileCardAre->position() + glm::vec3(0, 0.14f, 0));
  EXPECT_GT(pile[2], pile[1] + 30);
}

}  // namespace
