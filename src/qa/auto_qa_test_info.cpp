/*
 * Publishes the component through Inst when it starts and withdraws it on destruction, unless a
 * later one has taken its place.
 */
#include "qa/auto_qa_test_info.h"

#include "reflect/builder.h"

namespace VUSK::Test {

void AutoQATestInfo::Start() { Inst = reflect::Ref<AutoQATestInfo>(this); }

void AutoQATestInfo::OnDestroy() {
  if (Inst.get() == this) Inst = nullptr;
}

}  // namespace VUSK::Test

VUSK_CLASS(VUSK::Test::AutoQATestInfo, engine::Component) {
  type.constructor<>();
  type.static_field("Inst", &Self::Inst);
}
