#pragma once
// Copies of objects, templates and live subtrees alike.
#include <functional>

#include "engine/scene/scene_object.h"

namespace engine {

/// An object that belongs to the field holding it (a curve, a list of options): a copy of the holder
/// gets its own, and one such object in two fields stays one object in the copy.
class OwnedValue {
 public:
  virtual ~OwnedValue() = default;
  virtual reflect::Ref<reflect::Object> CloneOwned() const = 0;
};

/// Maps an object of the original onto its copy; others map to themselves.
using Remap = std::function<reflect::Object*(reflect::Object*)>;

/// Deep-copies `original` (an inert template or a live object): names, flags, transforms and every
/// component, whose registered fields are copied with references into the copied subtree remapped
/// onto the copies and references outside it kept. The root's name gains "(Clone)". Without a
/// parent the copy becomes a root of the active scene with the original's world placement; with one
/// it keeps the original's local values, or its world placement when `world_position_stays`.
/// Awake and OnEnable of the copy run inside the call.
reflect::Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr,
                                      bool world_position_stays = false);
/// Copies the component's object and returns the copy's matching component.
reflect::Ref<Component> Instantiate(const Component& original, Transform* parent = nullptr,
                                    bool world_position_stays = false);

/// Copies every registered field of `from` into `to` (same class) through a value stack.
void copy_fields(reflect::Object& from, reflect::Object& to, const Remap& remap);

}  // namespace engine
