/*
 * Makes FingerInfo and its three fields known to the reflection system.
 */
#include "scene/input/touch_gestures.h"

#include "reflect/builder.h"

VUSK_CLASS(FingerInfo, void) {
  type.field("bFingerStartInUI", &Self::bFingerStartInUI);
  type.field("startPos", &Self::startPos);
  type.field("bHasMoved", &Self::bHasMoved);
}
