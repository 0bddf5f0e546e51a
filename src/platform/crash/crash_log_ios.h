#pragma once
// The crash-report bridge of the other mobile platform: present for callers, silent in this build.
#include <string>

#include "engine/scene/component.h"

class CrashLogIOS final : public engine::Component {
 public:
  /// Found or created on a persistent object named "CrashLogIOS" of the current world.
  static reflect::Ref<CrashLogIOS> Instance();

  /// Forgets the instance, so that the next use of another world finds or makes its own.
  void OnDestroy() override {
    if (_instance.get() == this) _instance = nullptr;
  }
  void Initialize(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) {}
  void SetInfo(const std::string&) {}
  void SetRuntimeData(const std::string&, const std::string&, const std::string&) {}
  void PostUserInfo(const std::string&, const std::string&, const std::string&, const std::string&) {}
  void ReportLuaException(const std::string&) {}
  void ReportHoskException(const std::string&) {}

 private:
  static inline reflect::Ref<CrashLogIOS> _instance;
};
