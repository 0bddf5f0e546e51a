#include "platform/crash/crash_log_android.h"

#include <errno.h>

#include <typeinfo>

#include "base/failure.h"
#include "device/gateway.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/pools/persistent_component.h"
#include "platform/crash/crash_log_crash_reporter.h"
#include "reflect/builder.h"

namespace {

constexpr const char* kClass = "com.belkor808.vyk.crashlog.Utils";

// Set while this thread reports from the log hook: whatever the report itself logs stays out of it.
thread_local bool t_reporting = false;

}  // namespace

reflect::Ref<CrashLogAndroid> CrashLogAndroid::Instance() {
  return persistent_component(_instance, "CrashLogAndroid");
}

void CrashLogAndroid::Call(const char* method, std::initializer_list<std::string> args) {
  device::Arguments boxed;
  for (const auto& arg : args) boxed.emplace_back(arg);
  device::Gateway::current().call(kClass, method, boxed);
}

void CrashLogAndroid::Initialize(const std::string& projectCode, const std::string& appKey,
                                 const std::string& engineVer, const std::string& resVer,
                                 const std::string& branch) {
  Call("Init", {projectCode, appKey, engineVer, resVer, branch});
  const std::string& unknown = CrashLogCrashReporter::UNKNOWN;
  Call("SetRuntimeData", {unknown, unknown, unknown});
  Call("StartHuntingCrash", {});
}

void CrashLogAndroid::SetInfo(const std::string& info) { Call("SetInfo", {info}); }

void CrashLogAndroid::SetRuntimeData(const std::string& userName, const std::string& serverName,
                                     const std::string& uid) {
  Call("SetRuntimeData", {userName, serverName, uid});
}

void CrashLogAndroid::PostUserInfo(const std::string& uid, const std::string& account,
                                   const std::string& userName, const std::string& serverName) {
  Call("PostUserInfo", {uid, account, userName, serverName});
}

void CrashLogAndroid::ReportLuaException(const std::string& stackTrace) {
  Call("LogException", {CrashLogCrashReporter::SCRIPT_TYPE, stackTrace});
}

void CrashLogAndroid::ReportHoskException(const std::string& stackTrace) {
  Call("LogException", {CrashLogCrashReporter::V3D_TYPE, stackTrace});
}

void CrashLogAndroid::HandleException(const std::string& logString, const std::string& stackTrace) {
  Call("LogException",
       {CrashLogCrashReporter::V3D_TYPE, "logString: " + logString + "\nstackTrace: " + stackTrace});
}

void CrashLogAndroid::OnLogMessage(const std::string& text, const std::string& stack, engine::LogType type) {
  using engine::LogType;
  if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
  if (t_reporting) return;
  t_reporting = true;
  struct Reset {
    ~Reset() { t_reporting = false; }
  } reset;
  HandleException(text, stack);
}

void CrashLogAndroid::OnEnable() {
  m_LogHook = engine::Log::Listener(this, &CrashLogAndroid::OnLogMessage);
  engine::Log::add_listener(m_LogHook);
  engine::Log::set_unhandled_hook([](const std::exception& failure) {
    // The failure's module: everything here is linked into the one program.
    if (typeid(failure) == typeid(base::Failure)) HandleException(program_invocation_short_name, "");
  });
}

void CrashLogAndroid::OnDisable() {
  engine::Log::remove_listener(m_LogHook);
  engine::Log::set_unhandled_hook({});
}

VUSK_CLASS(CrashLogAndroid, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("SetInfo", &Self::SetInfo);
  type.method("SetRuntimeData", &Self::SetRuntimeData);
  type.method("PostUserInfo", &Self::PostUserInfo);
  type.method("ReportLuaException", &Self::ReportLuaException);
  type.method("ReportHoskException", &Self::ReportHoskException);
}
