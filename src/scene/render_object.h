#pragma once
// The loadable 3D model objects, the base of the card objects. Here: the effect templates that the
// card objects share, which the card-face texture manager loads.
#include "engine/scene/scene_object.h"

class CRenderObject {
 public:
  /// None until loaded, and when the load failed.
  static inline reflect::Ref<engine::SceneObject> AssetTornado;
  static inline reflect::Ref<engine::SceneObject> AssetBlackHole;
};
