#pragma once
// A client with the UI facade in its scene: templates packed by the real packer, the script host's
// own environment, a world on a manual clock and the background work run by hand before each frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine_core/support.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/helpers/ui_main_camera.h"
#include "host/lua/lumo_manager.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/package.h"
#include "ui/facade/ui_manager.h"

namespace facade_test {

using VUSK::Engine::Common::LumoManager;
using VUSK::UI::UIDefine;
using VUSK::UI::UIManager;

/// A window template: a canvas root with a child "Panel" holding a "Button".
inline std::string window_template(const std::string& name, int order = 0) {
  return R"({"name": ")" + name + R"(", "layer": "UI",
    "rect": {"anchorMin": [0.2, 0.2], "anchorMax": [0.3, 0.3], "sizeDelta": [100, 100]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": )" +
         std::to_string(order) + R"(}}],
    "children": [{"name": "Panel", "rect": {}, "children": [{"name": "Button", "rect": {}}]}]})";
}

struct Facade : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  test_support::PackagedContent content;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  reflect::Ref<UIManager> ui;
  reflect::Ref<engine::Camera> ui_camera;  ///< the facade's MainCamera, which draws the root canvas
  test_support::FrameDriver driver{[this]() -> engine::World& { return *world; }, &clock};

  Facade() {
    world->create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
  }
  ~Facade() override {
    world.reset();
    // The resource manager outlives the test: give back whatever the test left held.
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
    UIDefine::DicWndDefine().clear();
    LumoManager::DisposeLuaEnv();
  }

  /// Packs the content written so far and puts the facade in the scene as the main template lays it
  /// out: "Main/UIManager" with the facade, its child "Camera" with the UI camera, and below that the
  /// root canvas drawn by that camera, holding "CommonUIRoot".
  void start() {
    content.install();
    auto main = world->create_object("Main");
    auto manager = engine::SceneObject::Create("UIManager");
    manager->transform().SetParent(&main->transform(), false);
    auto eye = engine::SceneObject::Create("Camera");
    eye->set_layer(engine::LayerMask::NameToLayer("UI"));
    eye->transform().SetParent(&manager->transform(), false);
    ui_camera = eye->AddComponent<engine::Camera>();
    ui_camera->orthographic = true;
    ui_camera->depth = 3;
    ui_camera->clearFlags = engine::CameraClearFlags::Depth;
    ui_camera->cullingMask = 1 << engine::LayerMask::NameToLayer("UI");
    eye->AddComponent<VUSK::Engine::UIMainCamera>();
    auto root = engine::SceneObject::Create("UIRoot");
    root->set_layer(eye->layer());
    root->transform().SetParent(&eye->transform(), false);
    root->transform().upgrade();
    auto canvas = root->AddComponent<engine::Canvas>();
    canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->set_worldCamera(ui_camera);
    auto common = engine::SceneObject::Create("CommonUIRoot");
    common->transform().SetParent(&root->transform(), false);
    ui = manager->AddComponent<UIManager>();
    ui->MainCamera = ui_camera;
    ui->CommonUIRoot = reflect::Ref<engine::RectTransform>(&common->transform().upgrade());
    frame();
  }
  script::ScriptState& lua() { return LumoManager::m_LuaEnv->state(); }
  reflect::ValueList run(const std::string& code) { return lua().run(code); }
  /// `UI` for the facade, and a log of what callbacks saw: `note(text)` adds, `taken()` gives the
  /// notes so far, joined by blanks, and forgets them.
  void use_notes() {
    run(R"(
      UI = Host.VUSK.UI.UIManager
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function taken() local text = table.concat(seen, " ") seen = {} return text end
    )");
  }
  /// Hands the scripts' callbacks to the facade, as the script host does after the main file ran.
  void fetch_callbacks() { UIManager::RegLuaGlobalFunctions(*LumoManager::m_LuaEnv); }

  void frame() { driver.frame(); }
  void frames(int n) { driver.frames(n); }
  /// A 1280 x 720 screen taking taps: an event system and a screen canvas with a raycaster, which
  /// outlives the facade.
  reflect::Ref<engine::SceneObject> tappable_screen() {
    engine::Input::reset();
    engine::Screen::set_size(1280, 720);
    auto events = world->create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    screen->AddComponent<engine::GraphicRaycaster>();
    return screen;
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  /// References the owner holds in the resource manager.
  static size_t held(const std::string& owner) {
    const auto* data = RoviraDezeri::Engine::ResourceManager::Instance().FindOwner(owner);
    return data ? data->list.size() : 0;
  }
};

}  // namespace facade_test
