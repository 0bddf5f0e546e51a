/*
 * Publishes the engine settings and the destroy helper by name through reflection. The settings
 * live as static variables in the header, and registration passes their addresses.
 */
#include "host/config/engine_setting.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

// The flag is left unnamed because nothing reads it: true and false both lead to the same
// immediate destroy.
void EngineSetting::DestroyObject(const reflect::Ref<reflect::Object>& object, bool) {
  engine::DestroyImmediate(object);
}

VUSK_CLASS(EngineSetting, void) {
  // The quoted name is what a lookup uses, so renaming the C++ variable alone leaves the
  // registered name unchanged.
  type.static_field("eDefaultFPS", &EngineSetting::eDefaultFPS);
  type.static_field("EnableFPSLimit", &EngineSetting::EnableFPSLimit);
  type.static_field("EnableFxEffectSkip", &EngineSetting::EnableFxEffectSkip);
  type.static_field("s_MaxUnimportantEffectCount", &EngineSetting::s_MaxUnimportantEffectCount);
  type.static_field("s_SoundMaxDistance", &EngineSetting::s_SoundMaxDistance);
  type.static_field("s_WorldSoundMaxDistance", &EngineSetting::s_WorldSoundMaxDistance);
  type.static_field("EnableSendReport", &EngineSetting::EnableSendReport);
  type.static_field("SafeWWWEnabled", &EngineSetting::SafeWWWEnabled);
  type.static_field("SafeBundleLoadEnabled", &EngineSetting::SafeBundleLoadEnabled);
  type.static_field("AntialiasingEnabled", &EngineSetting::AntialiasingEnabled);
  type.static_field("EnableShowSysInfo", &EngineSetting::EnableShowSysInfo);
  type.method("DestroyObject", &EngineSetting::DestroyObject);
}
