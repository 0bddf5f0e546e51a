#include "platform/native/platform_ios_plugins.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

reflect::Ref<PlatformIOSPlugins> PlatformIOSPlugins::Instance() {
  if (_instance && _instance->object()) return _instance;
  auto& world = engine::World::get();
  _instanceGo = world.create_object(Utilities::GetNewGUID());
  world.dont_destroy_on_load(*_instanceGo);
  _instance = _instanceGo->AddComponent<PlatformIOSPlugins>();
  return _instance;
}

void PlatformIOSPlugins::OnDestroy() {
  if (_instance.get() != this) return;
  _instance = nullptr;
  _instanceGo = nullptr;
}

VUSK_CLASS(PlatformIOSPlugins, engine::Component) {
  type.constant("KEY_EVENT", reflect::Value(Self::KEY_EVENT));
  type.constant("KEY_EXTRA", reflect::Value(Self::KEY_EXTRA));
  type.static_property("Instance", &Self::Instance);
}
