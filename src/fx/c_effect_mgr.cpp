#include "fx/c_effect_mgr.h"

#include "reflect/builder.h"

VUSK_CLASS(VUSK::Engine::CEffectMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return Self::m_Inst; });
  type.property("WorldFxRoot", &Self::get_WorldFxRoot);
}
