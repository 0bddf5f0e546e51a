/*
 * Publishes the module switches and turns a component class on or off by name, going from name to
 * type to the objects found.
 */
#include "host/config/global_switch_manager.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "reflect/registry.h"

namespace {

// Tries the registry's own lookup, then scans for a matching class name; if two classes share that
// name, the first in registry order wins.
const reflect::TypeInfo* resolve(const std::string& name) {
  const reflect::Registry& registry = reflect::Registry::get();
  if (const reflect::TypeInfo* type = registry.find(name)) return type;
  for (const reflect::TypeInfo* type : registry.types()) {
    if (type->name() == name) return type;
  }
  return nullptr;
}

}  // namespace

void GlobalSwitchManager::SetAllComponentsEnable(const std::string& compName, bool isEnabled) {
  const reflect::TypeInfo* type = resolve(compName);
  // A name that is unknown or belongs to something other than a component changes nothing.
  if (!type || !type->is_a(reflect::type_of<engine::Component>())) return;
  for (const auto& component : engine::SceneObject::FindObjectsOfTypeAll(*type)) {
    component->set_enabled(isEnabled);
  }
}

VUSK_CLASS(GlobalSwitchManager, void) {
// The default goes unused here, since only the name is needed to register a switch.
#define VUSK_REGISTER_SWITCH(name, value) type.static_field(#name, &Self::name);
  VUSK_GLOBAL_SWITCHES(VUSK_REGISTER_SWITCH)
#undef VUSK_REGISTER_SWITCH
  type.method("SetAllComponentsEnable", &Self::SetAllComponentsEnable);
}
