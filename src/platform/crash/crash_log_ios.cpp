#include "platform/crash/crash_log_ios.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/pools/persistent_component.h"
#include "reflect/builder.h"

reflect::Ref<CrashLogIOS> CrashLogIOS::Instance() { return persistent_component(_instance, "CrashLogIOS"); }

VUSK_CLASS(CrashLogIOS, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("SetInfo", &Self::SetInfo);
  type.method("SetRuntimeData", &Self::SetRuntimeData);
  type.method("PostUserInfo", &Self::PostUserInfo);
  type.method("ReportLuaException", &Self::ReportLuaException);
  type.method("ReportHoskException", &Self::ReportHoskException);
}
