// A dealt table at 1280x720: the table template of the client's own content with 100 cards on it,
// 20 of them turning and bending by the scripts' card tweens. Our own time is the frame's logic,
// tweens and the draw lists' collection (the bend is computed there) and sort, without GL; the
// whole frame adds drawing on the display, the software renderer when there is no GPU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "fx/cards/card_effect_manager.h"
#include "fx/cards/card_res_manager.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "resource/resource_manager.h"
#include "scene/card_table.h"

namespace {

using VUSK::Engine::CardEffectManager;

// DealtTable installs the packed content, loads the table prefab, deals the cards onto it and
// starts the endless tweens on some of them. Its frame() advances the clock and the world by the
// same step. One benchmark builds it without a display and adds the collecting and sorting of draw
// items by hand; the other gives it a display and a render system, so the same frame() also draws.
// The cards share one mesh and one material. The number of moving cards must divide the number of
// cards for the deal to give exactly that many.
constexpr int kCards = 100, kMoving = 20;

/// A card-sized sheet of 6 x 8 cells that bends along its length by two shapes, in and out, on the
/// child the bend tweens look for: what the card tweens move and bend.
reflect::Ref<engine::Mesh> card_mesh() {
  // Built on first use and shared by all cards and scenes afterwards.
  static const reflect::Ref<engine::Mesh> mesh = [] {
    auto m = reflect::make<engine::Mesh>();
    constexpr int kX = 6, kZ = 8;
    engine::BlendShape in{"in", {}, {}}, out{"out", {}, {}};
    for (int z = 0; z <= kZ; ++z)
      for (int x = 0; x <= kX; ++x) {
        // The grid has 7 x 9 = 63 vertices, with u and v running from 0 to 1 across its width and
        // length.
        const float u = float(x) / kX, v = float(z) / kZ;
        m->vertices.push_back({(u - 0.5f) * 0.47f, 0, (v - 0.5f) * 0.7f});
        m->normals.push_back({0, 1, 0});
        m->uv[0].push_back({u, v});
        // A parabola that leaves both ends in place and lifts the middle most: 0 at v = 0, 0.06 at
        // v = 0.25, 0.08 at v = 0.5 and 0 again at v = 1.
        const float lift = 0.08f * (1 - (2 * v - 1) * (2 * v - 1));
        // The deltas are pushed in step with the vertices, because a blend shape's entry n moves
        // vertex n.
        in.delta_positions.push_back({0, lift, 0});
        out.delta_positions.push_back({0, -lift, 0});
      }
    m->submeshes.resize(1);
    for (int z = 0; z < kZ; ++z)
      for (int x = 0; x < kX; ++x) {
        // The corners of one cell, with kX + 1 vertices to a row. The first cell has a = 0, b = 1,
        // c = 7 and d = 8, giving the triangles 0, 7, 1 and 1, 7, 8, wound alike so that they face
        // the same way.
        const uint32_t a = uint32_t(z * (kX + 1) + x), b = a + 1, c = a + kX + 1, d = c + 1;
        m->submeshes[0].insert(m->submeshes[0].end(), {a, c, b, b, c, d});
      }
    m->blendShapes = {in, out};
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

reflect::Ref<engine::SceneObject> make_card(engine::World& world,
                                            const reflect::Ref<engine::Material>& face) {
  // The outer object is the one placed on the table and given to the tweens; the mesh hangs on the
  // child, whose name matters to the bend tween.
  auto card = world.create_object("Card");
  auto sheet = engine::SceneObject::Create("card_001");
  sheet->transform().SetParent(&card->transform(), false);
  auto renderer = sheet->AddComponent<engine::SkinnedMeshRenderer>();
  renderer->sharedMesh = card_mesh();
  renderer->sharedMaterials = {face};
  return card;
}

/// The client's own content, packed once per process.
void install_content() {
  static const bool installed = [] {
    const auto package = std::filesystem::temp_directory_path() / "vusk-bench-card-table";
    // The folder name is fixed, so what an earlier run left there has to go before packing.
    std::filesystem::remove_all(package);
    pack::build_package({std::filesystem::path(VUSK_SOURCE_DIR) / "content/base"}, package, std::nullopt);
    // The packaged folder must be set before the resource manager is initialised below, which is
    // to work from this content.
    engine::Folders::current().set_packaged(package);
    VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();
    return true;
  }();
  (void)installed;
}

// The order of the members matters: time refers to the clock, and each scope to the object it
// makes current. Members are destroyed in reverse, so the render system goes before the display
// and the world it was built on.
struct DealtTable {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope tween_scope{tweens};
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> renderer;
  reflect::Ref<engine::Camera> camera;
  reflect::Ref<CardTable> table;

  explicit DealtTable(bool draw) {
    // Comes first, since the table prefab further down is loaded from this content.
    install_content();
    if (draw) {
      display = engine::Display::open({true, 1280, 720, "bench"});
      renderer = std::make_unique<engine::RenderSystem>(world, *display);
    }
    auto eye = world.create_object("Camera");
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    eye->transform().set_position({0, 6.2f, -6.4f});
    eye->transform().LookAt({0, 0, -0.2f});
    // The prefab is stored in a static that CreateCardTable() relies on, so it has to be set
    // before that call.
    VUSK::Engine::CardResManager::CardTablePrefabNew =
        RoviraDezeri::Engine::ResourceManager::Instance().GetAssetSync<engine::SceneObject>(
            "Assets/Res/Character/NPC/VYKCard/Prefab/CardTablePrefab.prefab", "CardTableBench");
    table = VUSK::Engine::CardResManager::Inst().CreateCardTable();
    auto face = reflect::make<engine::Material>(engine::Shader::Find("Standard"));
    face->SetColor("_Color", engine::Color(0.95f, 0.93f, 0.88f, 1));
    // Four hands of seven, the rest spread over the middle in rows.
    engine::Transform* seats[] = {table->myCardAre.get(), table->frontCardAre.get(), table->leftCardAre.get(),
                                  table->rightCardAre.get()};
    for (int i = 0; i < kCards; ++i) {
      auto card = make_card(world, face);
      engine::Transform& placed = card->transform();
      // The first 28 cards fill the hands, seven to a seat. Card 9 goes to seat 1, the front one,
      // as place 2 of 7.
      if (i < 28) {
        placed.SetParent(seats[i / 7], false);
        placed.set_local_position(table->getPosByCardIdx(i % 7, 7).glm());
        placed.set_local_euler(table->getLocalRotationByIdx(i % 7, 7).glm());
      } else {
        placed.SetParent(table->centerCardAre.get(), false);
        const int k = i - 28;
        // The other 72 cards make six rows of twelve, each row 0.01 higher than the one before so
        // that overlapping cards do not lie in the same plane. Card k = 30 is in column 6 of row
        // 2, at x = 0.3, y = 0.02, z = -0.4.
        placed.set_local_position(
            {float(k % 12) * 0.55f - 3.0f, 0.01f * float(k / 12), float(k / 12) * 0.3f - 1.0f});
      }
      // Every fifth card moves: 0, 5, 10 and so on to 95, six of them in the hands and fourteen in
      // the middle.
      if (i % (kCards / kMoving) == 0) {
        const reflect::Value target{reflect::Ref<reflect::Object>(card)};
        CardEffectManager::Vello_DoTweenWheelRotate2(target, engine::Vector3(0, 360, 0), 1.5f, {}, {}, 1, -1,
                                                     3, true);
        CardEffectManager::Vello_DoTweenLocalBlendSharp(target, 0, 0, 100, 0.7f, {}, 4, -1, true);
      }
    }
  }
  ~DealtTable() {
    // Runs while the world and its cards still exist. The tween dictionary and the prefab are
    // statics that outlive the scene, so they are emptied here, or the next scene would start with
    // this one's entries.
    tweens.KillAll();
    CardEffectManager::tweenDic.clear();
    VUSK::Engine::CardResManager::CardTablePrefabNew = nullptr;
  }
  void frame() {
    clock.advance(1.0 / 60);
    world.frame(1.0 / 60);
  }
};

void BM_CardTableOwnFrame(benchmark::State& state) {
  DealtTable scene(false);
  // The list and the order live outside the loop, so storage they keep can be used again in the
  // next iteration.
  engine::DrawList list;
  std::vector<const engine::DrawItem*> order;
  for (auto _ : state) {
    scene.frame();
    list.clear();
    for (engine::DrawSource* source : engine::DrawSource::all()) source->collect(scene.camera.get(), list);
    // The order holds pointers to draw items, so it has to be made anew after each clearing and
    // collecting.
    engine::sort_items(list, order);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["items"] = double(order.size());
}

void BM_CardTableWholeFrame(benchmark::State& state) {
  DealtTable scene(true);
  // One frame ahead of the timing takes the work that only a first drawing needs.
  scene.frame();
  for (auto _ : state) scene.frame();
  state.counters["draw_calls"] = scene.renderer->stats().draw_calls;
}

}  // namespace

BENCHMARK(BM_CardTableOwnFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardTableWholeFrame)->Unit(benchmark::kMillisecond);
