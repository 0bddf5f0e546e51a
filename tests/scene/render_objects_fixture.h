#pragma once
// Render objects as scripts use them: the client's card content (content/base) packed with what a
// test adds, the script host's own environment, a world on a manual clock, the background work run
// by hand before each frame, and the card templates stored as start-up stores them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/lua/lumo_manager.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "resource/c_resource_mgr.h"
#include "resource/new_card_resource_manager.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"
#include "scene/render_objects/card_render_object.h"
#include "support/frame_driver.h"
#include "support/package.h"
#include "support/render_fixture.h"

namespace render_objects_test {

using RoviraDezeri::Engine::ResourceManager;
using VUSK::Engine::Common::LumoManager;

inline const std::string kCardTemplate = "Assets/Res/Character/NPC/VYKCard/Prefab/CardBend.prefab";
inline const std::string kActionTemplate =
    "Assets/Res/Character/NPC/VYKCard/Prefab/VykCardActionTemplate.prefab";
inline const std::string kTextures = "assets/Res/Character/NPC/VYKCard/Model/Textures/";

/// The textures of content/base that the tests ask for by name.
inline const std::vector<std::string> kCardTextures = {"custom_card_back_face_0",
                                                       "custom_card_back_face_1",
                                                       "custom_card_empty_back_0",
                                                       "custom_card_empty_back_1",
                                                       "card_face_light",
                                                       "card_face_dark",
                                                       "card_symbol_ring",
                                                       "card_symbol_diamond",
                                                       "card_symbol_star",
                                                       "card_symbol_bars",
                                                       "0",
                                                       "1",
                                                       "2",
                                                       "3",
                                                       "4",
                                                       "5",
                                                       "6",
                                                       "7",
                                                       "8",
                                                       "9"};

struct RenderObjects : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  test_support::PackagedContent content;
  /// A headless screen for the tests that look at what is drawn; made before the world's content.
  std::unique_ptr<render_test::RenderFixture> screen;
  std::unique_ptr<engine::World> own_world;
  std::vector<std::string> categories{"Default"};
  test_support::FrameDriver driver{[this]() -> engine::World& { return world(); }, &clock};

  explicit RenderObjects(bool draw = false, int width = 640, int height = 360) {
    if (draw)
      screen = std::make_unique<render_test::RenderFixture>(width, height);
    else
      own_world = std::make_unique<engine::World>();
    world().create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
    VUSK::Engine::CAppClient::IsRunning = true;
    VUSK::Engine::CResourceMgr::StartUp();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
  }
  ~RenderObjects() override {
    run(R"(bridge.hotfix(Host.NewCardResourceManager, "GetTextureAsync", nil))");
    for (const auto& category : categories) NewCardResourceManager::Instance().RemoveCategory(category);
    CRenderObject::CCardROResourceNew = nullptr;
    CRenderObject::CCardActionROResourceNew = nullptr;
    CRenderObject::AssetTornado = nullptr;
    CRenderObject::AssetBlackHole = nullptr;
    CCardRenderObject::bgPath = "custom_card_back_face_0";
    CCardActionRenderObject::bgPath = "custom_card_empty_back_0";
    screen.reset();
    own_world.reset();
    auto& resources = ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
    LumoManager::DisposeLuaEnv();
    VUSK::Engine::CAppClient::IsRunning = false;
  }

  engine::World& world() { return screen ? screen->world : *own_world; }

  /// Packs content/base with what the test wrote, stores the card templates and loads the card
  /// textures into the default category.
  void start() {
    const auto package =
        std::filesystem::path(engine::Folders::current().persistent()) / "render-objects-package";
    std::filesystem::remove_all(package);
    pack::build_package({std::filesystem::path(VUSK_SOURCE_DIR) / "content/base", content.source}, package,
                        std::nullopt);
    engine::Folders::current().set_packaged(package);
    VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();
    CRenderObject::CCardROResourceNew = load<engine::SceneObject>(kCardTemplate);
    CRenderObject::CCardActionROResourceNew = load<engine::SceneObject>(kActionTemplate);
    auto& textures = NewCardResourceManager::Instance();
    textures.RegisterTextures("Default", kCardTextures);
    textures.LoadRegisterTextures("Default");
    ASSERT_TRUE(frames_until(
        [&] { return textures.GetLoadStatus("Default") == NewCardResourceManager::LoadStatus::Loaded; }));
    ASSERT_TRUE(CRenderObject::CCardROResourceNew && CRenderObject::CCardActionROResourceNew);
  }

  /// An asset loaded under the test's own owner.
  template <class T>
  reflect::Ref<T> load(const std::string& path) {
    reflect::Ref<T> asset;
    bool done = false;
    ResourceManager::Instance().GetAsset<T>(path, "render-objects-test", [&](const reflect::Ref<T>& loaded) {
      asset = loaded;
      done = true;
    });
    frames_until([&] { return done; });
    return asset;
  }

  static script::ScriptState& lua() { return LumoManager::m_LuaEnv->state(); }
  static reflect::ValueList run(const std::string& code) { return lua().run(code); }
  template <class T>
  static reflect::Ref<T> object(const std::string& expression) {
    const auto values = run("return " + expression);
    if (values.empty() || values[0].kind() != reflect::Value::Kind::Object) return {};
    return values[0].as_object().as<T>();
  }

  void frame() { driver.frame(); }
  void frames(int n) { driver.frames(n); }
  template <class F>
  bool frames_until(F done) {
    return driver.frames_until(done, 200);
  }
  /// The screen's camera looks down on the table from the player's side, as the card pictures do.
  void look_down_on_table(engine::Color background) {
    auto& camera = *screen->camera;
    camera.orthographic = false;
    camera.fieldOfView = 30;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 100;
    camera.backgroundColor = background;
    camera.transform().set_position(glm::vec3(0, 8, -2.5f));
    camera.transform().LookAt(glm::vec3(0, 0, 0));
  }
  /// The pixel under the point (dx, 0, dy) away from a card a script holds in `card`.
  engine::Color32 at(const std::string& card, float dx = 0, float dy = 0) {
    const auto ro = object<CRenderObject>(card);
    const auto point = screen->camera->WorldToScreenPoint(
        engine::Vector3(ro->transform().position() + glm::vec3(dx, 0, dy)));
    return screen->pixel(static_cast<int>(point.x), static_cast<int>(point.y));
  }
  /// Keeps the frame as a picture when VUSK_CARD_SHOTS names a folder.
  void save(const char* name) {
    if (const char* shots = std::getenv("VUSK_CARD_SHOTS"))
      screen->save_png(std::filesystem::path(shots) / name);
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace render_objects_test
