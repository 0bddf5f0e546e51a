/*
 * Switches a list of objects on or off in one call, skipping those already destroyed.
 */
#include "fx/clip/c_fx_active_ref.h"

#include "reflect/builder.h"

void CFxActiveRef::SetActive(bool active) {
  for (const auto& go : goLst)
    if (go.alive()) go->SetActive(active);
}

VUSK_CLASS(CFxActiveRef, engine::Component) {
  type.field("goLst", &Self::goLst);
  type.method("SetActive", &Self::SetActive);
}
