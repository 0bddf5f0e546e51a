#include "ui/widgets/scroll_id.h"

#include "reflect/builder.h"
#include "ui/widgets/head_comp.h"

namespace VUSK::UI {

void ScrollID::ResetID() {
  engine::LoopScrollCell::ResetID();
  if (!object()) return;
  for (const auto& head : object()->GetComponentsInChildren<HeadComp>(true)) head->ResetResources();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollID, engine::LoopScrollCell) { type.method("ResetID", &Self::ResetID); }
