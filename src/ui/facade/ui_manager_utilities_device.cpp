// The facade's utilities that reach past the widgets: the device's language, the time scale, the UI
// camera's motion blur, the event system, bulletins, addresses and the small-file write test.
#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "device/desktop/url_opener.h"
#include "engine/app/application.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/input/event_system.h"
#include "engine/input/execute_events.h"
#include "engine/step/step.h"
#include "host/app/game_main.h"
#include "host/helpers/ui_main_camera.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/pools/scratch.h"
#include "host/utilities/utilities.h"
#include "net/http_helper.h"
#include "platform/native/native_utility.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/image_effects/motion_blur.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_utilities.h"

namespace VUSK::UI {

namespace {

namespace fs = std::filesystem;

/// The small-file test writes at most this much in all.
constexpr int64_t kSmallFilesLimit = int64_t{64} << 20;
// Each failed attempt, the last one included, is followed by a half-second wait, so a file that
// can never be created holds the test up for two seconds.
constexpr int kWriteAttempts = 4;

/// Makes the folder of `path` when missing, replaces the file and writes `count` bytes of `data`
/// from `offset`. False, logged, when the file cannot be created; a failed write raises.
bool write_all_bytes(const std::string& path, const std::vector<uint8_t>& data, size_t offset, size_t count) {
  // These filesystem calls take no error_code, so a folder that cannot be made or a file that
  // cannot be removed raises an exception and does not return false.
  const fs::path folder = fs::path(path).parent_path();
  if (!fs::exists(folder)) {
    D::Log("CreateDirIfNotExist:" + folder.string());
    fs::create_directories(folder);
  }
  // The old file has to go first, because the exclusive open below fails on an existing one.
  if (fs::exists(path)) {
    D::Log(fmt::format("Delete exists file: {0}", path));
    fs::remove(path);
  }
  // Exclusive: a file that reappeared since is a failed attempt, not one written over.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    D::LogError(
        fmt::format("WriteAllBytes: Create File Fail: {0}.{1}", "system_error", std::strerror(errno)));
    return false;
  }
  size_t done = 0;
  // write may accept fewer bytes than it was asked for, so the loop continues from what is done
  // until the whole slice is out.
  while (done < count) {
    const ssize_t n = ::write(fd, data.data() + offset + done, count - done);
    // An interrupted call wrote nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before the close, which may overwrite errno. The descriptor is closed on this path
      // too, before the exception leaves.
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "writing " + path);
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

// The folder is taken by value because the coroutine goes on over later frames, after the caller's
// temporary string is gone. The caller has already checked that both numbers are positive and that
// their product is within the limit.
engine::Step write_small_files(std::string folder, int32_t size, int32_t fileNum) {
  D::Log("Test Start");
  co_await engine::NextFrame{};
  // One buffer holds the contents of all files, and file i is the slice that starts at size * i.
  // Both factors are widened before they are multiplied.
  std::vector<uint8_t> buffer(static_cast<size_t>(size) * static_cast<size_t>(fileNum));
  // The bytes count 0 to 255 and start over, across file borders. With a size of 100, file 3
  // starts at offset 300 and its first byte is 300 % 256 = 44.
  for (size_t k = 0; k < buffer.size(); ++k) buffer[k] = static_cast<uint8_t>(k % 256);
  D::Log("Data Init Done");
  co_await engine::NextFrame{};
  for (int32_t i = 0; i < fileNum; ++i) {
    // The number is appended directly to the folder, which therefore has to end in a slash.
    const std::string file = fmt::format("{0}{1}.data", folder, i);
    bool written = false;
    // Only a false result is tried again. An exception from write_all_bytes leaves the coroutine
    // body, and the remaining files are not written.
    for (int attempt = 0; attempt < kWriteAttempts && !written; ++attempt) {
      written = write_all_bytes(file, buffer, static_cast<size_t>(size) * i, static_cast<size_t>(size));
      if (!written) {
        D::LogError(fmt::format("write file fail, wait 0.5 second: {0}", file));
        co_await engine::WaitForSeconds{0.5f};
      }
    }
    D::Log(fmt::format("Write Small File Done:{0} / {1}", written ? "True" : "False", file));
    // Yields after files 0, 20, 40 and so on, so that at most twenty files are written in one go
    // between frames.
    if (i % 20 == 0) co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

}  // namespace

std::string UIManagerUtilities::GetSystemLanguage_FullLanguage() {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetSystemLanguage_FullLanguage);
  // The host's own table covers the languages of the launch texts; the game has codes for more.
  if (std::string code = Utilities::GetSystemLanguage(); code != "EN") return code;
  static const std::pair<std::string_view, std::string_view> more[] = {
      {"Dutch", "NL"},   {"Indonesian", "ID"}, {"Polish", "PL"},     {"Thai", "TH"},
      {"Turkish", "TR"}, {"Ukrainian", "UK"},  {"Vietnamese", "VI"},
  };
  // Reached only when the host answered "EN", which is not taken as final: the engine's own
  // language name is looked up in the table. The match is exact, so "Dutch" gives "NL" and any
  // other spelling falls through to "EN".
  const std::string& language = engine::Application::current().system_language;
  for (const auto& [name, code] : more) {
    if (name == language) return std::string(code);
  }
  return "EN";
}

void UIManagerUtilities::SetTimeScale(float scale) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::SetTimeScale, scale);
  // The clamp would not keep NaN out: every comparison with it is false, so min hands back the NaN
  // and max then hands back 0. The previous scale stays in force.
  if (std::isnan(scale)) return;  // would stop every clock for good
  // Values outside the range are moved to its ends: 25 is stored as 10 and -1 as 0.
  UIManager::s_TimeScale = std::max(0.0f, std::min(scale, 10.0f));
}

float UIManagerUtilities::GetTimeScale() {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetTimeScale);
  // This is the stored request, so directly after SetTimeScale it can differ from what the host is
  // running at.
  return UIManager::s_TimeScale;
}

void UIManagerUtilities::Vello_EnableUICameraMotionBlur(bool enable, float blurAmount) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_EnableUICameraMotionBlur, enable, blurAmount);
  const auto camera = VUSK::Engine::UIMainCamera::Main();
  const auto blur = camera ? camera->gameObject()->GetComponent<MotionBlur>() : nullptr;
  if (!blur) return;
  // Set before the switch, so the effect does not come on with an old amount. The amount is stored
  // when switching off as well.
  blur->blurAmount = blurAmount;
  blur->set_enabled(enable);
}

bool UIManagerUtilities::Vello_InRaycastScope(const reflect::Value& go,
                                              const reflect::Ref<engine::PointerEventData>& eventData) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_InRaycastScope, go, eventData);
  const auto object = facade::scene_object(go);
  const auto system = engine::EventSystem::current();
  // Without an object, event data or a current event system the answer is false, with nothing
  // logged.
  if (!object || !eventData || !system) return false;
  std::vector<engine::RaycastResult> hits;
  system->RaycastAll(*eventData, hits);
  // The order of the hits does not matter: the object counts even when something else was hit in
  // front of it. A hit on one of its children does not count, since the comparison is with the
  // object itself.
  for (const auto& hit : hits) {
    if (hit.gameObject == object) return true;
  }
  return false;
}

void UIManagerUtilities::Vello_KAGUClickGameObject(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_KAGUClickGameObject, go);
  const auto object = facade::scene_object(go);
  if (!object) return;
  // The event data is made for this one call and no pointer position is set on it, so handlers
  // cannot learn a place from it.
  const auto data = reflect::make<engine::PointerEventData>(engine::EventSystem::current());
  engine::ExecuteEvents::Execute(object.get(), *data, engine::ExecuteEvents::submitHandler);
}

reflect::Ref<reflect::Table> UIManagerUtilities::GetAllScrollRect(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::GetAllScrollRect, go);
  const auto object = facade::scene_object(go);
  const auto& environment = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  // The script environment is needed as well as the object, because the result is a table that
  // lives in it.
  if (!object || !environment) return {};
  // An empty table is obtained by running a tiny chunk in the script state and taking its first
  // result. The flags put into it are a snapshot, and later changes to the views do not show in
  // it.
  auto table = environment->state().run("return {}", "GetAllScrollRect").at(0).as_table();
  // The recycling scroll views are scroll views here, so one walk finds both kinds.
  for (const auto& view : ComponentListCache::Instance().InChildren<engine::ScrollRect>(*object, false))
    table->set(reflect::Value(view), reflect::Value(view->enabled()));
  return table;
}

void UIManagerUtilities::LoadBulletinInfo(int32_t eType, const LoadCompletedHandler& handler,
                                          const std::string& urlName) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::LoadBulletinInfo, eType, handler, urlName);
  // Without a completion nobody would receive the result, so nothing is loaded. Both cases return
  // without a log line, and the handler is not called.
  if (!handler.OnLoadCompleted || !VUSK::Game::GameMain::Inst) return;
  // The coroutine is started on GameMain and not on the facade.
  VUSK::Game::GameMain::Inst->StartCoroutine(
      VUSK::Engine::Network::HTTPHelper::LoadBulletinInfo(eType, handler, urlName));
}

void UIManagerUtilities::Vello_OpenURLResult(const std::string& url) {
  VUSK_HOTFIX_STATIC(&UIManagerUtilities::Vello_OpenURLResult, url);
  // Never through a shell; a refused scheme (file: among them) is logged by the opener.
  device::UrlOpener::open(url);
}

// Checks everything before the coroutine starts, since write_small_files relies on it. This one is
// a member of UIManager because it starts the coroutine on the instance.
void UIManager::StartWriteSmallFilesTest(int32_t size, int32_t fileNum) {
  VUSK_HOTFIX(&UIManager::StartWriteSmallFilesTest, size, fileNum);
  const std::string root = NativeUtility::GetAbosolutePath();
  // The test creates folders and deletes files of the same name, so the place must be definite: an
  // empty root would turn into "/TestSmallFiles/" at the top of the file system, and a relative
  // one would depend on the working directory.
  if (root.empty() || !fs::path(root).is_absolute())
    return D::LogError("StartWriteSmallFilesTest refused: the storage root \"" + root +
                       "\" is not an absolute folder");
  // Tested before the product, because two negative numbers would multiply to a positive one, and
  // a negative size would become huge when cast to size_t.
  if (size <= 0 || fileNum <= 0)
    return D::LogError(fmt::format("StartWriteSmallFilesTest refused: {} files of {} bytes", fileNum, size));
  // Multiplied in 64 bits: 65536 files of 65536 bytes are 2^32, which would not fit in 32 bits.
  // The limit itself is allowed, so 1024 files of 65536 bytes still run.
  if (int64_t{size} * fileNum > kSmallFilesLimit)
    return D::LogError(
        fmt::format("StartWriteSmallFilesTest refused: {} files of {} bytes pass 64 MiB", fileNum, size));
  StartCoroutine(write_small_files(root + "/TestSmallFiles/", size, fileNum));
}

void UIManagerUtilities::describe_device(reflect::TypeBuilder<UIManager>& type) {
  type.method("GetSystemLanguage_FullLanguage", &GetSystemLanguage_FullLanguage);
  type.method("SetTimeScale", &SetTimeScale);
  type.method("GetTimeScale", &GetTimeScale);
  // Scripts may leave the blur amount out and then get 0.8, also when they switch the effect off.
  type.method("Vello_EnableUICameraMotionBlur", &Vello_EnableUICameraMotionBlur).defaults(0.8f);
  type.method("Vello_InRaycastScope", &Vello_InRaycastScope);
  type.method("Vello_KAGUClickGameObject", &Vello_KAGUClickGameObject);
  type.method("GetAllScrollRect", &GetAllScrollRect);
  type.method("LoadBulletinInfo", &LoadBulletinInfo).defaults(std::string());
  type.method("Vello_OpenURLResult", &Vello_OpenURLResult);
  type.method("StartWriteSmallFilesTest", &UIManager::StartWriteSmallFilesTest);
}

}  // namespace VUSK::UI
