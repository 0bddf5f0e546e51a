#pragma once
// Module switches: each turns one facility of the client on or off at run time.
#include <string>

// Every switch with its default, once; the class and its script registration both expand it.
#define VUSK_GLOBAL_SWITCHES(X)                             \
  X(TURN_ON_PROFILER_SWITCHER, false)                       \
  X(TURN_ON_PROFILER_SAMPLE, false)                         \
  X(TURN_ON_MODULE_BANKLOAD_SWITCHER, true)                 \
  X(TURN_ON_MODULE_HEADCOMP_SWITCHER, true)                 \
  X(TURN_ON_MODULE_HEADCOMP_MEDAL_SWITCHER, true)           \
  X(TURN_ON_MODULE_HEADCOMP_HEADIMAGE_SWITCHER, true)       \
  X(TURN_ON_MODULE_HEADCOMP_VIP_SWITCHER, true)             \
  X(TURN_ON_MODULE_HEADCOMP_HEADFRAME_SWITCHER, true)       \
  X(TURN_ON_MODULE_HEADCOMP_HEADFRAMEEFFECT_SWITCHER, true) \
  X(TURN_ON_MODULE_HEADCOMP_TITLE_SWITCHER, true)           \
  X(TURN_ON_MODULE_UILOAD_SWITCHER, true)                   \
  X(TURN_ON_MODULE_UIINITIALIZE_SWITCHER, true)             \
  X(TURN_ON_MODULE_MATERIAL_LOAD_SWITCHER, true)            \
  X(TURN_ON_MODULE_SPRITE_LOAD_SWITCHER, true)              \
  X(TURN_ON_MODULE_FX_LOAD_SWITCHER, true)                  \
  X(TURN_ON_MODULE_STORY_RENDERSCENE_SWITCHER, true)        \
  X(TURN_ON_MODULE_RENDERSCENE_SWITCHER, true)              \
  X(TURN_ON_MODULE_FINGERGESTURE_SWITCHER, true)            \
  X(TURN_ON_UI_MESHEFFECT_SWITCHER, true)                   \
  X(TURN_ON_UI_MIRROREFFECT_SWITCHER, true)                 \
  X(TURN_ON_UI_TEXTFONTSIZEFITTER_SWITCHER, true)           \
  X(TURN_ON_UI_TEXTSPACEREPLACEMENT_SWITCHER, true)         \
  X(TURN_ON_UI_CHARACTERSPACING_SWITCHER, true)             \
  X(TURN_ON_UI_OUTLINEOPT_SWITCHER, true)                   \
  X(TURN_ON_UI_OUTLINEOPTSHADOW_SWITCHER, true)             \
  X(TURN_ON_UI_THICKOUTLINEOPT_SWITCHER, true)              \
  X(TURN_ON_UI_THICKOUTLINEOPTSHADOW_SWITCHER, true)        \
  X(RICH_TEXT_FIX, true)                                    \
  X(PARENT_FIND_OPT, true)                                  \
  X(GUIDE_RAYCAST_CENTER_FIX, true)

class GlobalSwitchManager {
 public:
#define VUSK_DECLARE_SWITCH(name, value) static inline bool name = value;
  VUSK_GLOBAL_SWITCHES(VUSK_DECLARE_SWITCH)
#undef VUSK_DECLARE_SWITCH

  /// Enables or disables every live component of the named class: a full name
  /// ("VUSK.UI.KAGUListView") first, then a class's own name. An unknown name finds nothing.
  static void SetAllComponentsEnable(const std::string& compName, bool isEnabled);
};
