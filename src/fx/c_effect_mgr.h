#pragma once
// The entry point through which the client and the scripts place visual effects. Here: its root
// object, under which world effects hang and the effect pool parks what it keeps.
#include "engine/scene/scene_object.h"
#include "reflect/object.h"

namespace VUSK::Engine {

class CEffectMgr : public reflect::Object {
 public:
  /// The owner under which the manager asks for effect instances and assets.
  static constexpr const char* CEffectMgr_OWNER = "CEffectMgr";

  static inline const reflect::Ref<CEffectMgr> m_Inst = reflect::make<CEffectMgr>();
  static CEffectMgr& Inst() { return *m_Inst; }

  /// The root object "Effect", kept across scene loads; none until the manager has started.
  reflect::Ref<engine::SceneObject> get_WorldFxRoot() const { return m_Root; }

  reflect::Ref<engine::SceneObject> m_Root;
};

}  // namespace VUSK::Engine
