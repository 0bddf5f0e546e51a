#include "platform/crash/crash_log_ios.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

reflect::Ref<CrashLogIOS> CrashLogIOS::Instance() {
  if (_instance && _instance->object()) return _instance;
  auto& world = engine::World::get();
  auto holder = world.create_object("CrashLogIOS");
  world.dont_destroy_on_load(*holder);
  _instance = holder->AddComponent<CrashLogIOS>();
  return _instance;
}

VUSK_CLASS(CrashLogIOS, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("SetInfo", &Self::SetInfo);
  type.method("SetRuntimeData", &Self::SetRuntimeData);
  type.method("PostUserInfo", &Self::PostUserInfo);
  type.method("ReportLuaException", &Self::ReportLuaException);
  type.method("ReportHoskException", &Self::ReportHoskException);
}
