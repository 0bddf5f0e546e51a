#pragma once
// The loadable 3D model objects, the base of the card objects. Here: the templates that the card
// objects share: the card and card-action templates the start-up chain stores, and the effect
// templates the card-face texture manager loads.
#include "engine/scene/scene_object.h"

class CRenderObject {
 public:
  /// None until the start-up chain has stored them.
  static inline reflect::Ref<engine::SceneObject> CCardROResourceNew;
  static inline reflect::Ref<engine::SceneObject> CCardActionROResourceNew;
  /// None until loaded, and when the load failed.
  static inline reflect::Ref<engine::SceneObject> AssetTornado;
  static inline reflect::Ref<engine::SceneObject> AssetBlackHole;
};
