#pragma once
// The receiver object of the iOS side; made on request and idle on this platform.
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class PlatformIOSPlugins final : public engine::Component {
 public:
  static constexpr const char* KEY_EVENT = "KEY_EVENT";
  static constexpr const char* KEY_EXTRA = "KEY_EXTRA";

  /// Created at first use on a persistent object named by a new GUID.
  static reflect::Ref<PlatformIOSPlugins> Instance();
  void OnDestroy() override;

 private:
  static inline reflect::Ref<engine::SceneObject> _instanceGo;
  static inline reflect::Ref<PlatformIOSPlugins> _instance;
};
