/*
 * Insets a panel from both sides when it wakes on a device with a notch, then has the UI manager
 * fix overlaps.
 */
#include "ui/facade/transform_adapter_for_x.h"

#include "engine/scene/rect_transform.h"
#include "platform/native/native_utility.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

void TransformAdapterForX::Awake() {
  VUSK_HOTFIX(&TransformAdapterForX::Awake);
  engine::RectTransform* rect = transform().as_rect();
  if (!rect || !NativeUtility::DetectDeviceWithNotch()) return;
  // On a fully stretched panel the default 100 takes 200 units off the width; both vertical
  // offsets become 0.
  rect->set_offset_min({adaptPixel, 0});
  rect->set_offset_max({-adaptPixel, 0});
  UIManager::FixOverlap();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::TransformAdapterForX, engine::Component) {
  type.constructor<>();
  type.field("adaptPixel", &Self::adaptPixel);
  type.method("Awake", &Self::Awake).hidden();
}
