#pragma once
// A component that lives for the whole run on an object of its own, made at first use.
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

/// The instance held in `slot` while its object lives; else a new one on a persistent object named
/// `name` of the current world, kept in `slot`. Main thread only.
template <class T>
reflect::Ref<T> persistent_component(reflect::Ref<T>& slot, std::string name) {
  if (slot && slot->object()) return slot;
  auto& world = engine::World::get();
  auto holder = world.create_object(std::move(name));
  world.dont_destroy_on_load(*holder);
  slot = holder->template AddComponent<T>();
  return slot;
}
