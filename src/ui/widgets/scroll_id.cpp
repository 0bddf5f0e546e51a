#include "ui/widgets/scroll_id.h"

#include <vector>

#include "reflect/builder.h"
#include "ui/widgets/head_comp.h"

namespace VUSK::UI {

void ScrollID::ResetID() {
  engine::LoopScrollCell::ResetID();
  if (!object()) return;
  // Rows come back many times a second while a list scrolls: a scratch list kept warm, and a list
  // of its own for a reset that a head's script starts inside another.
  static std::vector<reflect::Ref<engine::Component>> scratch;
  static bool busy = false;
  std::vector<reflect::Ref<engine::Component>> nested;
  auto& heads = busy ? nested : scratch;
  struct Hold {
    bool outer;
    std::vector<reflect::Ref<engine::Component>>& heads;
    ~Hold() {
      if (!outer) return;
      heads.clear();
      busy = false;
    }
  } hold{!busy, heads};
  busy = true;
  object()->GetComponentsInChildren(reflect::type_of<HeadComp>(), true, heads);
  for (const auto& head : heads) static_cast<HeadComp&>(*head).ResetResources();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollID, engine::LoopScrollCell) { type.method("ResetID", &Self::ResetID); }
