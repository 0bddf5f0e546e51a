/*
 * Hands out one component cached in a static, making a new one when the cached one no longer has
 * an object.
 */
#include "platform/platform_plugins_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

reflect::Ref<PlatformPluginsManager> PlatformPluginsManager::Instance() {
  if (_instance && _instance->object()) return _instance;
  auto& world = engine::World::get();
  auto holder = world.create_object("PlatformPluginsManager");
  // Keeps the holder, and the component on it, across scene loads.
  world.dont_destroy_on_load(*holder);
  _instance = holder->AddComponent<PlatformPluginsManager>();
  return _instance;
}

VUSK_CLASS(PlatformPluginsManager, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.method("GetNativeCountryCode", &Self::GetNativeCountryCode);
}
