/*
 * Asks for a layout rebuild of the element's rectangle; other kinds of transform are ignored.
 */
#include "engine/canvas/layout_element.h"

#include "engine/canvas/layout_rebuilder.h"

namespace engine {

void LayoutElement::SetDirty() {
  if (auto* rect = dynamic_cast<RectTransform*>(get_transform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine
