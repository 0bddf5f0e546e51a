#pragma once
// The client's own launch scene on real frames, with or without its controller, a loopback site
// for the launch's downloads, and the ways a player and a test reach it: taps, the bar, the lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/launch_scene.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/app/application.h"
#include "engine/assets/texture.h"
#include "engine/input/input.h"
#include "engine/render/gl/device.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "host/settings/settings.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "launch/texts/launch_texts.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/http_server.h"
#include "support/render_fixture.h"

namespace launch_test {

using VUSK::Engine::CLaunchButton;
using VUSK::Engine::CLaunchPatchWnd;
using VUSK::Engine::EnumLaunchModule;
using VUSK::Engine::PatchMgr;

/// The "client_app_" events posted since the list was cleared, in order.
inline std::vector<std::string> events() {
  std::vector<std::string> names;
  for (const std::string& report : HubSdkManager::CacheQMTRList) {
    const size_t at = report.find("client_app_");
    if (at != std::string::npos) names.push_back(report.substr(at, report.find('"', at) - at));
  }
  return names;
}

inline bool posted(const std::string& name) {
  for (const auto& event : events())
    if (event == name) return true;
  return false;
}

struct LaunchScene : ::testing::Test {
  static constexpr int kWidth = 960, kHeight = 540;
  render_test::RenderFixture f{kWidth, kHeight};
  engine::Application application;
  engine::Current<engine::Application>::Scope application_scope{application};
  test_support::HttpServer site;
  std::vector<reflect::Ref<engine::SceneObject>> roots;
  reflect::Ref<CLaunchPatchWnd> window;

  /// The scene without its controller: the window alone, shown, with the texts and a record.
  void build(bool controller = false) {
    engine::Input::reset();
    engine::Screen::set_size(kWidth, kHeight);
    HubSdkManager::CacheQMTRList.clear();
    base::Json scene = base::parse_json(app::kLaunchScene, true);
    // The SDK's pump would send the posted events on, out of the list the tests read.
    auto& list = scene["roots"];
    for (auto it = list.begin(); it != list.end();) {
      const auto& name = (*it)["name"];
      it = name == "HubSdkManager" || (!controller && name == "LaunchCtrl") ? list.erase(it) : it + 1;
    }
    roots = app::build_launch_scene(f.world, scene);
    for (const auto& root : roots)
      if (auto found = root->GetComponentsInChildren<CLaunchPatchWnd>(true); !found.empty())
        window = found[0];
    ASSERT_TRUE(window);
    if (controller) return;
    auto host = f.world.create_object("Host")->AddComponent<engine::Component>();
    host->StartCoroutine(window->LoadLanguagesData({}));
    host->StartCoroutine(PatchMgr::Inst().LoadLocalData({}));
    for (int i = 0; i < 3; ++i) f.frame();
    window->set_LocalData(PatchMgr::Inst().GetLocalData());
    language("EN");
  }
  ~LaunchScene() override {
    if (auto record = PatchMgr::Inst().GetLocalData()) record->set_Language("EN");
    engine::Input::reset();
    Settings::current().load_text("{}");
  }

  static void language(const std::string& code) { PatchMgr::Inst().GetLocalData()->set_Language(code); }
  std::string text(const std::string& key) const { return window->Text(key); }
  std::string status_line() const {
    const auto& line = window->m_PatchMessageText;
    return line->object()->activeSelf() ? line->get_text() : std::string("<hidden>");
  }
  float bar() const { return window->m_ProgressBar->GetProgress(); }
  bool box_shown() const { return window->m_MessageBox->object()->activeInHierarchy(); }
  std::string box_message() const { return window->m_MessageBox->m_MessageText->get_text(); }
  static bool shown(const reflect::Ref<CLaunchButton>& button) {
    return button->object()->activeInHierarchy();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) f.frame();
  }
  void tap(const reflect::Ref<CLaunchButton>& button) {
    f.frame();  // lays the row out again after a button came or went
    const glm::vec3 at = button->object()->transform().position();
    engine::Input::inject_touch(1, engine::TouchPhase::Began, {at.x, at.y});
    f.frame();
    engine::Input::inject_touch(1, engine::TouchPhase::Ended, {at.x, at.y});
    f.frame();
  }
  void tap_ok() { tap(window->m_MessageBox->m_OkButton); }
  void tap_cancel() { tap(window->m_MessageBox->m_CancelButton); }

  /// The frame as drawn, kept as a picture under VUSK_LAUNCH_SHOTS when that is set.
  std::vector<uint8_t> shot(const std::string& name) {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    f.display->device().bind_target(nullptr);
    f.display->device().read_pixels(0, 0, kWidth, kHeight, rgba.data());
    if (const char* folder = std::getenv("VUSK_LAUNCH_SHOTS")) {
      auto picture = reflect::make<engine::Texture2D>(kWidth, kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
          picture->SetPixel(x, y, engine::Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1));
        }
      base::write_file_atomic(std::filesystem::path(folder) / (name + ".png"),
                              base::ByteView(picture->EncodeToPNG()));
    }
    return rgba;
  }
};

}  // namespace launch_test
