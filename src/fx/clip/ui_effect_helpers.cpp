/*
 * Lends mask objects from a stack filled in advance, and puts a transform back to its recorded
 * state when its object is disabled. The pool makes its copies once and does not grow:
 * GetNextAvailableObject pops, ReturnObjectToPool pushes.
 */
#include "fx/clip/ui_effect_helpers.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

void ScratchMaskPool::InitPool() {
  // Without a template the flag stays unset, so a later InitPool can still fill the pool.
  if (m_bInited || !m_ScratchMaskGo) return;
  m_bInited = true;
  for (int32_t i = 0; i < MAX_COUNT_IN_POOL; ++i) {
    auto copy = engine::Instantiate(*m_ScratchMaskGo);
    engine::Transform& t = copy->transform();
    // Parenting comes first, so the local position, rotation and scale set next are relative to
    // the pool.
    t.SetParent(&transform(), true);
    t.set_local_position(glm::vec3(0));
    t.set_local_rotation(glm::quat(1, 0, 0, 0));
    t.set_local_scale({200, 200, 1});
    m_ScratchMaskPool.push_back(copy);
  }
}

reflect::Ref<engine::SceneObject> ScratchMaskPool::GetNextAvailableObject(bool autoActive) {
  if (m_ScratchMaskPool.empty()) return nullptr;
  auto top = std::move(m_ScratchMaskPool.back());
  m_ScratchMaskPool.pop_back();
  if (top) top->SetActive(autoActive);
  return top;
}

void ScratchMaskPool::ReturnObjectToPool(const reflect::Ref<engine::SceneObject>& go) {
  // At the limit the object is left as it is, neither deactivated nor moved: with 100 already
  // held, the 101st stays with the caller.
  if (!go || int32_t(m_ScratchMaskPool.size()) >= MAX_COUNT_IN_POOL) return;
  go->SetActive(false);
  m_ScratchMaskPool.push_back(go);
  go->transform().SetParent(&transform(), false);
}

void ResetOnDisable::Awake() {
  const engine::Transform& t = transform();
  // These values are what OnDisable restores, so changes made after Awake are undone when the
  // object is switched off.
  _position = engine::Vector3(t.local_position());
  _rotation = engine::Quaternion(t.local_rotation());
  _scale = engine::Vector3(t.local_scale());
}

void ResetOnDisable::OnDisable() {
  engine::Transform& t = transform();
  if (_resetPosition) t.set_local_position(_position.glm());
  if (_resetRotation) t.set_local_rotation(_rotation.glm());
  if (_resetScale) t.set_local_scale(_scale.glm());
}

VUSK_CLASS(ScratchMaskPool, engine::Component) {
  type.static_field("MAX_COUNT_IN_POOL", &Self::MAX_COUNT_IN_POOL);
  type.field("m_ScratchMaskGo", &Self::m_ScratchMaskGo);
  type.method("GetNextAvailableObject", &Self::GetNextAvailableObject);
  type.method("ReturnObjectToPool", &Self::ReturnObjectToPool);
}

VUSK_CLASS(ResetOnDisable, engine::Component) {
  type.field("_resetPosition", &Self::_resetPosition);
  type.field("_resetRotation", &Self::_resetRotation);
  type.field("_resetScale", &Self::_resetScale);
}
