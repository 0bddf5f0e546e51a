/*
 * Publishes the current root instance and finds its placement parents by path when it starts.
 */
#include "host/core/client_object_root.h"

#include "host/utilities/utilities.h"
#include "reflect/builder.h"

void CClientObjectRoot::Awake() {
  // Runs before the assignment, while Inst still holds the earlier instance.
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = this;
}

void CClientObjectRoot::Start() {
  TempObjRoot = reflect::Ref<engine::Transform>(transform().Find("TempObj"));
  HallCardRoot = reflect::Ref<engine::Transform>(transform().Find("Canvas/HallCardRoot"));
}

void CClientObjectRoot::OnDestroy() {
  // An older instance destroyed late must not clear the newer one's pointer.
  if (Inst == this) Inst = nullptr;
}

VUSK_CLASS(CClientObjectRoot, engine::Component) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<CClientObjectRoot>(CClientObjectRoot::Inst); });
  type.field("TempObjRoot", &Self::TempObjRoot);
  type.field("HallCardRoot", &Self::HallCardRoot);
}
