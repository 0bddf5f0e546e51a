#pragma once
// Small components of UI effects and windows: the pool of scratch-card mask objects, and a
// transform put back as it was made whenever the object is switched off.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"

class ScratchMaskPool final : public engine::Component {
 public:
  static inline int32_t MAX_COUNT_IN_POOL = 100;

  /// Fills the pool once, before its first frame.
  void Start() override { InitPool(); }
  void InitPool();
  /// The top object, set active or not; none when the pool is empty.
  reflect::Ref<engine::SceneObject> GetNextAvailableObject(bool autoActive);
  /// Deactivated and kept under the pool, unless the pool is full.
  void ReturnObjectToPool(const reflect::Ref<engine::SceneObject>& go);

  reflect::Ref<engine::SceneObject> m_ScratchMaskGo;
  std::vector<reflect::Ref<engine::SceneObject>> m_ScratchMaskPool;  ///< a stack: the back is the top
  bool m_bInited = false;
};

class ResetOnDisable final : public engine::Component {
 public:
  void Awake() override;
  void OnDisable() override;

  bool _resetPosition = true, _resetRotation = true, _resetScale = true;
  engine::Vector3 _position;
  engine::Quaternion _rotation;
  engine::Vector3 _scale;
};
