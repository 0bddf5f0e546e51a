/*
 * Registers the aspect classes with reflection under their enumerator names; a new enumerator
 * needs a line of its own here to be registered too.
 */
#include "ui/facade/resolution_type.h"

#include "reflect/builder.h"

VUSK_ENUM(VUSK::UI::EnumResolutionType) {
  type.value("eRatio_5_4", VUSK::UI::EnumResolutionType::eRatio_5_4);
  type.value("eRatio_4_3", VUSK::UI::EnumResolutionType::eRatio_4_3);
  type.value("eRatio_3_2", VUSK::UI::EnumResolutionType::eRatio_3_2);
  type.value("eRatio_16_10", VUSK::UI::EnumResolutionType::eRatio_16_10);
  type.value("eRatio_16_9", VUSK::UI::EnumResolutionType::eRatio_16_9);
  type.value("eRatio_Iphx", VUSK::UI::EnumResolutionType::eRatio_Iphx);
}
