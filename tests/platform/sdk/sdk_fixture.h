#pragma once
// The publisher SDK's client side in a world on a manual clock: the script host's environment, the
// test plug-ins of the SDK's device classes and a captured log.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/lua/lumo_manager.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "platform/sdk/sdk_v3d_callback_message.h"
#include "support/sdk_plugins.h"

namespace sdk_test {

using VUSK::Engine::Common::LumoManager;

struct Sdk : ::testing::Test {
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  test_support::SdkPlugins sdk;

  Sdk() {
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    HubSdkManager::CacheQMTRList.clear();
    HubSdkManager::FirstQMTRTime = std::numeric_limits<float>::max();
  }
  ~Sdk() override {
    LumoManager::DisposeLuaEnv();
    HubSdkManager::CacheQMTRList.clear();
  }

  /// The scene object the launch scene carries: the manager and the callback receiver.
  reflect::Ref<engine::SceneObject> holder() {
    auto object = world.create_object("HubSdkManager");
    object->AddComponent<HubSdkManager>();
    object->AddComponent<CvHubSdk::Vello3d::SdkV3dCallbackMessage>();
    return object;
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::m_LuaEnv->state().run(code); }
  void frame(double seconds = 0.1) {
    clock.advance(seconds);
    world.frame(seconds);
  }
  /// Log entries holding `text`.
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  size_t logged(engine::LogType type) { return log.count(type); }
};

}  // namespace sdk_test
