/*
 * Runs layout over a rectangle tree in four walks and picks the root at which a queued rebuild
 * starts. Measuring visits children before their parent group, whose totals can then build on
 * theirs; placing visits the parent first, so a nested group works in a rectangle that is already
 * set. Both walks skip inactive objects.
 */
#include "engine/canvas/layout_rebuilder.h"

#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/layout_element.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

template <class I>
bool has_active(const RectTransform* rect) {
  // A null rectangle counts as having nothing active, which ends the climb in MarkLayoutForRebuild
  // at the top of the tree.
  if (!rect || !rect->object()) return false;
  for (const auto& c : rect->object()->components()) {
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

template <class Action>
void calculate(RectTransform* rect, const Action& action) {
  if (!rect || !rect->object()->activeInHierarchy()) return;
  const bool elements = has_active<ILayoutElement>(rect);
  const bool group = has_active<ILayoutGroup>(rect);
  // A subtree without layout here is its own root, if any.
  if (!elements && !group) return;
  if (group) {
    for (const auto& child : rect->children())
      calculate(dynamic_cast<RectTransform*>(&child->transform()), action);
  }
  const auto& components = rect->object()->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->isActiveAndEnabled()) action(*e);
  }
}

template <class Action>
void control(RectTransform* rect, const Action& action) {
  if (!rect || !rect->object()->activeInHierarchy()) return;
  // Ends the whole branch: a group below a rectangle without an active controller is not reached
  // from here.
  if (!has_active<ILayoutController>(rect)) return;
  const auto& components = rect->object()->components();
  // Self controllers first: the others place children in the rectangle they leave.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      auto* controller = dynamic_cast<ILayoutController*>(c);
      if (!controller || !c->isActiveAndEnabled()) continue;
      // Pass 0 accepts self controllers and pass 1 the rest, so no controller acts in both.
      if ((dynamic_cast<ILayoutSelfController*>(c) != nullptr) == (pass == 0)) action(*controller);
    }
  }
  for (const auto& child : rect->children())
    control(dynamic_cast<RectTransform*>(&child->transform()), action);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  RectTransform* root = &rect;
  // Climbs while the direct parent holds an active group: for a rectangle in group B directly
  // inside group A the root is A, but a plain rectangle between A and B stops the climb at B.
  for (auto* parent = dynamic_cast<RectTransform*>(rect.parent()); has_active<ILayoutGroup>(parent);
       parent = dynamic_cast<RectTransform*>(parent->parent()))
    root = parent;
  // With no group above and no controller here, a rebuild would place nothing.
  if (root == &rect && !has_active<ILayoutController>(root)) return;
  CanvasUpdateRegistry::queue_layout(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (rect) Rebuild(*rect);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  // Widths are placed before heights are measured, so a height may depend on the final width, as
  // with wrapped text.
  calculate(&root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  control(&root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  calculate(&root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  control(&root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
