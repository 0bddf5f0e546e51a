#pragma once
// The front of crash reporting: starts the device's crash-report class with this game's codes and
// versions, forwards the scripts' context, and reports script errors that are the scripts' own.
#include <string>

#include "reflect/object.h"

class CrashLogCrashReporter : public reflect::Object {
 public:
  static inline const std::string PROJECT_CODE = "kj1";
  static inline const std::string SCRIPT_TYPE = "SCRIPT_ERROR";
  static inline const std::string V3D_TYPE = "V3D_ERROR";
  static inline const std::string UNKNOWN = "unknown";

  static reflect::Ref<CrashLogCrashReporter> Instance();

  /// The setting "crash.app_key": 32 lowercase hexadecimal digits. Throws base::Failure (NotFound,
  /// Argument) when it is missing or malformed.
  static std::string APPKEY();
  /// "1.b.c.0" of the engine version b * 10000 + c; "DevelopmentBuild" when there is none.
  static std::string ENGINE_VERSION();
  /// "1.b.c.p" of the game version b * 10000 + c and the patch p; "DevelopmentBuild" when either is
  /// missing.
  static std::string RES_VERSION();
  /// "production" on the data-report channel, else "testing".
  static std::string BRANCH();

  /// Once, right after the application object is initialised. Device failures reach the caller.
  void Initialize();
  void SetInfo(const std::string& info);
  void SetRuntimeData(const std::string& userName, const std::string& serverName, const std::string& uid);
  void PostUserInfo(const std::string& uid, const std::string& account, const std::string& userName,
                    const std::string& serverName);
  /// A trace that carries the bridge's host-failure marker was reported where the host failed and
  /// is left out. Never fails towards the scripts: a failure is logged.
  void ReportLuaError(const std::string& stackTrace);
};
