/*
 * Copies the placed effect's play speed into the part, where a derived Apply that calls this one
 * first can scale its own element by it.
 */
#include "fx/parts/c_effect.h"

#include "fx/c_base_fx.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void CEffect::Apply(const reflect::Ref<CBaseFX>& fx) { m_PlaySpeed = fx ? fx->m_PlaySpeed : 1; }

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CEffect, engine::Component) {
  type.field("m_PlaySpeed", &Self::m_PlaySpeed);
  type.method("Apply", &Self::Apply);
  type.method("Unload", &Self::Unload);
  type.property("Duration", &Self::get_Duration);
  type.property("IsImportant", &Self::get_IsImportant);
}
