#pragma once
// The bridge to the device's native date picker and country code. This platform has neither.
#include <optional>
#include <string>

#include "engine/scene/component.h"

class PlatformPluginsManager final : public engine::Component {
 public:
  /// Found or created on a persistent object named "PlatformPluginsManager" of the current world.
  static reflect::Ref<PlatformPluginsManager> Instance();
  /// The device's native country code: none on this platform.
  std::optional<std::string> GetNativeCountryCode() const { return std::nullopt; }

 private:
  static inline reflect::Ref<PlatformPluginsManager> _instance;
};
