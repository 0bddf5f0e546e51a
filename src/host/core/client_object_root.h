#pragma once
// The scene component offering the parents under which render objects are placed.
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class CClientObjectRoot : public engine::Component {
 public:
  /// The newest instance; a second one is reported.
  static inline CClientObjectRoot* Inst = nullptr;

  reflect::Ref<engine::Transform> TempObjRoot;   ///< the child "TempObj"
  reflect::Ref<engine::Transform> HallCardRoot;  ///< the descendant "Canvas/HallCardRoot"

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
