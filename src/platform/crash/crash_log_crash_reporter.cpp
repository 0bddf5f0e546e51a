#include "platform/crash/crash_log_crash_reporter.h"

#include <fmt/core.h>

#include "base/failure.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/utilities/utilities.h"
#include "platform/crash/crash_log_android.h"
#include "reflect/builder.h"
#include "script/errors.h"

namespace {

constexpr const char* kDevelopment = "DevelopmentBuild";

/// A version number read through `read`; negative when it cannot be read.
template <class F>
int32_t version_of(F read) {
  try {
    return read();
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

reflect::Ref<CrashLogCrashReporter> CrashLogCrashReporter::Instance() {
  static const reflect::Ref<CrashLogCrashReporter> instance = reflect::make<CrashLogCrashReporter>();
  return instance;
}

std::string CrashLogCrashReporter::APPKEY() {
  const std::string key = Settings::current().get_string("crash.app_key");
  const bool hex = key.size() == 32 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (!hex)
    base::fail(base::FailureKind::Argument,
               "the setting crash.app_key is not 32 lowercase hexadecimal digits");
  return key;
}

std::string CrashLogCrashReporter::ENGINE_VERSION() {
  const int32_t version = version_of(&VUSK::Game::GameMain::GetAppEngineVersion);
  if (version < 0) return kDevelopment;
  return fmt::format("1.{}.{}.0", version / 10000, version % 10000);
}

std::string CrashLogCrashReporter::RES_VERSION() {
  const int32_t game = version_of(&VUSK::Game::GameMain::GetAppGameVersion);
  const int32_t patch = version_of(&VUSK::Game::GameMain::GetAppPatchVersion);
  if (game < 0 || patch < 0) return kDevelopment;
  return fmt::format("1.{}.{}.{}", game / 10000, game % 10000, patch);
}

std::string CrashLogCrashReporter::BRANCH() { return Utilities::IsQmtr() ? "production" : "testing"; }

void CrashLogCrashReporter::Initialize() {
  auto android = CrashLogAndroid::Instance();
  android->Initialize(PROJECT_CODE, APPKEY(), ENGINE_VERSION(), RES_VERSION(), BRANCH());
}

void CrashLogCrashReporter::SetInfo(const std::string& info) { CrashLogAndroid::Instance()->SetInfo(info); }

void CrashLogCrashReporter::SetRuntimeData(const std::string& userName, const std::string& serverName,
                                           const std::string& uid) {
  CrashLogAndroid::Instance()->SetRuntimeData(userName, serverName, uid);
}

void CrashLogCrashReporter::PostUserInfo(const std::string& uid, const std::string& account,
                                         const std::string& userName, const std::string& serverName) {
  CrashLogAndroid::Instance()->PostUserInfo(uid, account, userName, serverName);
}

void CrashLogCrashReporter::ReportLuaError(const std::string& stackTrace) {
  try {
    if (stackTrace.find(script::kHostFailureMarker) != std::string::npos) return;
    CrashLogAndroid::Instance()->ReportLuaException(stackTrace);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

VUSK_CLASS(CrashLogCrashReporter, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.static_field("PROJECT_CODE", &Self::PROJECT_CODE);
  type.static_field("SCRIPT_TYPE", &Self::SCRIPT_TYPE);
  type.static_field("V3D_TYPE", &Self::V3D_TYPE);
  type.static_field("UNKNOWN", &Self::UNKNOWN);
  type.static_property("APPKEY", &Self::APPKEY);
  type.static_property("ENGINE_VERSION", &Self::ENGINE_VERSION);
  type.static_property("RES_VERSION", &Self::RES_VERSION);
  type.static_property("BRANCH", &Self::BRANCH);
  type.method("Initialize", &Self::Initialize);
  type.method("SetInfo", &Self::SetInfo);
  type.method("SetRuntimeData", &Self::SetRuntimeData);
  type.method("PostUserInfo", &Self::PostUserInfo);
  type.method("ReportLuaError", &Self::ReportLuaError);
}
