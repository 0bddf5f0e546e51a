#pragma once
// The bridge to the device's crash-report class, and the hooks that report host failures: error,
// assert and exception messages of the engine log, and unhandled failures of exactly base::Failure
// (its subclasses are the kinds that callers are expected to meet and handle).
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"

class CrashLogAndroid final : public engine::Component {
 public:
  /// Found or created on a persistent object named "CrashLogAndroid" of the current world; the
  /// hooks are in while it is enabled.
  static reflect::Ref<CrashLogAndroid> Instance();

  /// "Init" with the five texts, "SetRuntimeData" with "unknown" three times, "StartHuntingCrash".
  void Initialize(const std::string& projectCode, const std::string& appKey, const std::string& engineVer,
                  const std::string& resVer, const std::string& branch);
  void SetInfo(const std::string& info);
  void SetRuntimeData(const std::string& userName, const std::string& serverName, const std::string& uid);
  void PostUserInfo(const std::string& uid, const std::string& account, const std::string& userName,
                    const std::string& serverName);
  void ReportLuaException(const std::string& stackTrace);
  void ReportHoskException(const std::string& stackTrace);

  /// Forgets the instance, so that the next use of another world finds or makes its own.
  void OnDestroy() override {
    if (_instance.get() == this) _instance = nullptr;
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// "logString: {0}\nstackTrace: {1}" reported as a host failure. Any thread.
  static void HandleException(const std::string& logString, const std::string& stackTrace);
  static void Call(const char* method, std::initializer_list<std::string> args);
  void OnLogMessage(const std::string& text, const std::string& stack, engine::LogType type);

  static inline reflect::Ref<CrashLogAndroid> _instance;
  engine::Log::Listener m_LogHook;
};
