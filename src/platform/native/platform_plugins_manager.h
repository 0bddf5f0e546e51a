#pragma once
// The scene object that the device's native pickers answer to. This edition opens no picker and
// knows no native country code.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "reflect/delegate.h"

class PlatformPluginsManager final : public engine::Component {
 public:
  /// Found or created on a persistent object named "PlatformPluginsManager" of the current world.
  static reflect::Ref<PlatformPluginsManager> Instance();

  /// Opens no picker here, and keeps no callback.
  void PickDate(const std::string& optionalDate, reflect::Delegate<void(std::string)> callback);
  /// The picker's answer: an empty one is ignored; otherwise the waiting callback gets it once.
  void OnRecieveDateTime(const std::string& args);
  std::optional<std::string> GetNativeCountryCode() const { return std::nullopt; }
  void OnDestroy() override;

  /// The date request waiting for its answer.
  reflect::Delegate<void(std::string)> m_DatePickerCallback;

 private:
  static inline reflect::Ref<PlatformPluginsManager> _instance;
};
