// The script side of the frame-loop component: the script archive, StartUp, and the accessors the
// scripts call.
#include <charconv>

#include "base/file.h"
#include "engine/storage/folders.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/design_data/bin_design_data_loader_v2.h"
#include "host/logging/d.h"
#include "host/logging/debugger.h"
#include "host/lua/lumo_manager.h"
#include "host/timing/client_version.h"
#include "launch/loading_wnd.h"
#include "launch/patch_mgr.h"
#include "net/ip_country_service_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Game {

using VUSK::Engine::CAppClient;
using VUSK::Engine::Common::LumoManager;

namespace {

constexpr const char* kScriptArchive = "assets/res/syncload/vusklua.assetbundle";

std::optional<int32_t> decimal(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void GameMain::LoadLuaAsset() {
  D::Log("Begin LoadLuaAsset ");
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  std::shared_ptr<const base::Bytes> stream;
  if (patches.GetFilePatchStatus(kScriptArchive) == VUSK::Engine::EnumFilePatchStatus::Patched) {
    const std::string full = patches.get_PatchPath() + kScriptArchive;
    if (!base::file_exists(full)) {
      D::LogError(reflect::Value("LoadLuaAsset failed to locate " + full));
      return;
    }
    D::Log("LoadLuaAsset use patched file " + full);
    stream = std::make_shared<const base::Bytes>(base::read_file_bytes(full));
  } else {
    stream = std::make_shared<const base::Bytes>(base::read_file_bytes(
        std::filesystem::path(engine::Folders::current().packaged()) / "assetbundles" / kScriptArchive));
  }
  LumoManager::LuaFileStream = stream;
  LumoManager::set_LuaZipArchive(base::ZipReader::open_memory(stream));
  D::Log("End LoadLuaAsset success!");
}

void GameMain::RunLuaScript_LuaStartup() {
  D::Log("Begin call startup lua script");
  if (!LumoManager::m_LuaEnv) base::fail(base::FailureKind::InvalidOperation, "no script environment");
  const reflect::Value startup = LumoManager::m_LuaEnv->state().global("StartUp");
  if (startup.kind() != reflect::Value::Kind::Callable) {
    base::fail(base::FailureKind::NotFound, "The script global StartUp is not a function");
  }
  reflect::Delegate<void()>{startup.as_callable()}();
  D::Log("After call startup lua script");
}

uint64_t GameMain::get_ClientMainPlayerId() { return Inst ? Inst->m_ulClientMainPlayerId : 0; }

void GameMain::set_ClientMainPlayerId(uint64_t id) {
  if (Inst) Inst->m_ulClientMainPlayerId = id;
}

int32_t GameMain::VersionPart(const std::string& text, bool patch) {
  if (text == "Development Build") return -1;
  const size_t p = text.find('p');
  if (p == std::string::npos || p == 0) return -1;
  const std::optional<int32_t> value =
      patch ? decimal(std::string_view(text).substr(p + 1)) : decimal(std::string_view(text).substr(0, p));
  return value.value_or(-1);
}

int32_t GameMain::GetAppEngineVersion() {
  const std::string text = VUSK::Engine::CClientVersion::VersionInfo();
  if (text == "Development Build") return -1;
  return decimal(text).value_or(-1);
}

int32_t GameMain::GetAppGameVersion() {
  return VersionPart(VUSK::Engine::PatchMgr::Inst().get_GameVersion(), false);
}

int32_t GameMain::GetAppPatchVersion() {
  return VersionPart(VUSK::Engine::PatchMgr::Inst().get_GameVersion(), true);
}

std::string GameMain::GetAppRPCProListVersion() {
  return VUSK::Engine::CClientVersion::g_RPCProListVersionInfo;
}

std::string GameMain::UnHandleExceptionCallback(const reflect::Ref<reflect::Object>&) {
  return Debugger::GetLogContext() + "\n" + LumoManager::PrintLuaStack(false).value_or("");
}

void GameMain::SetLoadingWndTip(const std::string& tip) { VUSK::UI::CLoadingWnd::set_Tip(tip); }

void GameMain::VelloLogOutput(const std::string& text) { D::Log(text); }

uint32_t GameMain::g_App_GetGlobalTime() {
  return static_cast<uint32_t>(static_cast<double>(CAppClient::get_ServerTime()) / 1000.0 + 0.5);
}

void GameMain::g_App_SetGlobalTime(uint64_t ms) { CAppClient::set_ServerTime(ms); }

uint32_t GameMain::g_App_GetLastSyncServerTime() {
  return static_cast<uint32_t>(CAppClient::GetLastSyncServerTime() / 1000);
}

double GameMain::g_App_GetClientUTCTimeMillisecond() {
  return static_cast<double>(CAppClient::GetClientUTCTimeMillisecond());
}

double GameMain::g_App_GetServerTimeMillisecond() {
  return static_cast<double>(CAppClient::get_ServerTime());
}

double GameMain::bdd_readNumber(int32_t tableId, int32_t keyId, int32_t offset) {
  try {
    return CBinDesignDataLoaderV2::Instance().ReadDataNumber(tableId, keyId, offset);
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return 0;
  }
}

std::optional<std::string> GameMain::bdd_readString(int32_t tableId, int32_t keyId, int32_t offset) {
  try {
    return CBinDesignDataLoaderV2::Instance().ReadDataString(tableId, keyId, offset);
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return std::nullopt;
  }
}

std::string GameMain::GetCountryCode() { return IPCountryServiceMgr::Instance()->GetCountryCode(); }
std::string GameMain::GetRegionCode() { return IPCountryServiceMgr::Instance()->GetRegionCode(); }
float GameMain::GetGeoIPRequestTime() { return IPCountryServiceMgr::Instance()->GetGeoIPRequestTime(); }

void GameMain::StartDownLoadEnginePatch() {
  if (Inst) Inst->StartCoroutine(VUSK::Engine::PatchMgr::Inst().DownloadRemoteEngineVersionCoroutine(Inst));
}

void GameMain::StartDownLoadEngine() {
  if (Inst) Inst->StartCoroutine(VUSK::Engine::PatchMgr::Inst().DownloadEnginePatch(Inst));
}

void GameMain::BackToBaseEngineVersion() { VUSK::Engine::PatchMgr::Inst().CleanEnginePatch(); }

}  // namespace VUSK::Game

VUSK_CLASS(VUSK::Game::GameMain, engine::Component) {
  type.constructor<>();
  type.static_property(
      "Inst", +[] { return reflect::Ref<VUSK::Game::GameMain>(VUSK::Game::GameMain::Inst); });
  type.field("m_App", &Self::m_App);
  type.field("m_ulClientMainPlayerId", &Self::m_ulClientMainPlayerId);
  type.field("m_LimitFPSSleep", &Self::m_LimitFPSSleep);
  type.method("LoadLuaAsset", &Self::LoadLuaAsset);
  type.method("RunLuaScript_LuaStartup", &Self::RunLuaScript_LuaStartup);
  type.method("LimitFPS", &Self::LimitFPS);
  type.static_property("ClientMainPlayerId", &Self::get_ClientMainPlayerId, &Self::set_ClientMainPlayerId);
  type.static_property("EngineVersion", &Self::GetAppEngineVersion);
  type.static_property("GameVersion", &Self::GetAppGameVersion);
  type.static_property("PatchVersion", &Self::GetAppPatchVersion);
  type.static_property("RPCProListVersion", &Self::GetAppRPCProListVersion);
  type.method("GetAppEngineVersion", &Self::GetAppEngineVersion);
  type.method("GetAppGameVersion", &Self::GetAppGameVersion);
  type.method("GetAppPatchVersion", &Self::GetAppPatchVersion);
  type.method("GetAppRPCProListVersion", &Self::GetAppRPCProListVersion);
  type.method("UnHandleExceptionCallback", &Self::UnHandleExceptionCallback);
  type.method("SetLoadingWndTip", &Self::SetLoadingWndTip);
  type.method("VelloLogOutput", &Self::VelloLogOutput);
  type.method("Sleep_lua", &Self::Sleep_lua);
  type.method("g_App_GetGlobalTime", &Self::g_App_GetGlobalTime);
  type.method("g_App_SetGlobalTime", &Self::g_App_SetGlobalTime);
  type.method("g_App_GetLastSyncServerTime", &Self::g_App_GetLastSyncServerTime);
  type.method("g_App_GetClientUTCTimeMillisecond", &Self::g_App_GetClientUTCTimeMillisecond);
  type.method("g_App_GetServerTimeMillisecond", &Self::g_App_GetServerTimeMillisecond);
  type.method("bdd_readNumber", &Self::bdd_readNumber);
  type.method("bdd_readString", &Self::bdd_readString);
  type.method("GetCountryCode", &Self::GetCountryCode);
  type.method("GetRegionCode", &Self::GetRegionCode);
  type.method("GetGeoIPRequestTime", &Self::GetGeoIPRequestTime);
  type.method("StartDownLoadEnginePatch", &Self::StartDownLoadEnginePatch);
  type.method("StartDownLoadEngine", &Self::StartDownLoadEngine);
  type.method("BackToBaseEngineVersion", &Self::BackToBaseEngineVersion);
}
