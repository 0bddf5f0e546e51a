#pragma once
// A client with the UI facade in its scene: templates packed by the real packer, the script host's
// own environment, a world on a manual clock and the background work run by hand before each frame.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "../engine_core/support.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/lua/lumo_manager.h"
#include "resource/resource_manager.h"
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
  std::deque<std::function<void()>> jobs;
  test_support::PackagedContent content;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  reflect::Ref<UIManager> ui;

  Facade() {
    engine::set_background_runner([this](std::function<void()> job) { jobs.push_back(std::move(job)); });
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
    engine::set_background_runner({});
  }

  /// Packs the content written so far and puts the facade in the scene, under a screen canvas.
  void start() {
    content.install();
    auto root = world->create_object("UIManager");
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    auto common = engine::SceneObject::Create("CommonUIRoot");
    common->transform().SetParent(&root->transform(), false);
    ui = root->AddComponent<UIManager>();
    ui->CommonUIRoot = reflect::Ref<engine::RectTransform>(&common->transform().upgrade());
    frame();
  }
  script::ScriptState& lua() { return LumoManager::m_LuaEnv->state(); }
  reflect::ValueList run(const std::string& code) { return lua().run(code); }
  /// Hands the scripts' callbacks to the facade, as the script host does after the main file ran.
  void fetch_callbacks() { UIManager::RegLuaGlobalFunctions(*LumoManager::m_LuaEnv); }

  void frame() {
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
    clock.advance(0.016);
    world->frame(0.016);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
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
