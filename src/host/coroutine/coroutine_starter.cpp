/*
 * Finds the scene's CoroutineStarter and keeps a reference to it, while Awake asks the world to
 * keep its scene object across scene loads.
 */
#include "host/coroutine/coroutine_starter.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

CoroutineStarter* CoroutineStarter::Instance() {
  if (!initialized) {
    // Set before the search, so a search that finds nothing also counts and is not repeated.
    initialized = true;
    instance = reflect::Ref<CoroutineStarter>(static_cast<CoroutineStarter*>(
        engine::SceneObject::FindObjectOfType(reflect::type_of<CoroutineStarter>()).get()));
  }
  return instance ? instance.get() : nullptr;
}

// The first test keeps object() from being called through an empty reference.
bool CoroutineStarter::IsExist() { return instance && instance->object(); }

void CoroutineStarter::Awake() {
  if (object()) engine::World::get().dont_destroy_on_load(*object());
}

VUSK_CLASS(CoroutineStarter, engine::Component) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<CoroutineStarter>(CoroutineStarter::Instance()); });
  type.static_property("IsExist", &CoroutineStarter::IsExist);
}

VUSK_CLASS(LoadCompletedHandler, void) {
  type.field("OnLoadCompleted", &Self::OnLoadCompleted);
  type.field("OnLoadFail", &Self::OnLoadFail);
}
