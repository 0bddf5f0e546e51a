/*
 * Looks up the client's layer numbers by name, keeps them in one shared table and publishes each
 * as a static property. The first read fills the table, and later reads reuse it.
 */
#include "host/config/layer_define.h"

#include "engine/scene/layer_mask.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {
int32_t layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
}  // namespace

const LayerDefine::Layers& LayerDefine::Get() {
  // The values fill the struct by position, so this order must match the member order: the fifth
  // name, "3D Effect", lands in Effect_3D. All members are integers, so two swapped lines would
  // still compile. A name missing at the first call keeps its -1 afterwards.
  static const Layers layers{layer("Default"),
                             layer("TransparentFX"),
                             layer("Ignore Raycast"),
                             layer("UI"),
                             layer("3D Effect"),
                             layer("OutlineLight"),
                             layer("3D Model For KAGU"),
                             layer("3D Text"),
                             layer("Terrain"),
                             layer("MainPlayer"),
                             layer("UIFX"),
                             layer("CustomUI"),
                             layer("UIAlways"),
                             layer("AR"),
                             layer("AppLayer3"),
                             layer("AppLayer4"),
                             layer("AppLayer5"),
                             layer("AppLayer6"),
                             layer("AppLayer7"),
                             layer("AppLayer8"),
                             layer("AppLayer10")};
  return layers;
}

}  // namespace VUSK::Engine

// One name serves as both the property's text and the struct member. Get runs inside the getter,
// so registering a property does not trigger the layer lookup.
#define VUSK_LAYER(name) \
  type.static_property(  \
      #name, +[] { return VUSK::Engine::LayerDefine::Get().name; })

VUSK_CLASS(VUSK::Engine::LayerDefine, void) {
  VUSK_LAYER(Default);
  VUSK_LAYER(TransparentFX);
  VUSK_LAYER(IgnoreRaycast);
  VUSK_LAYER(UI);
  VUSK_LAYER(Effect_3D);
  VUSK_LAYER(Effect_OutlineLight);
  VUSK_LAYER(ModelForKAGU_3D);
  VUSK_LAYER(Text_3D);
  VUSK_LAYER(Terrain);
  VUSK_LAYER(MainPlayer);
  VUSK_LAYER(UIFX);
  VUSK_LAYER(CustomUI);
  VUSK_LAYER(UIAlways);
  VUSK_LAYER(AR);
  VUSK_LAYER(AppLayer3);
  VUSK_LAYER(AppLayer4);
  VUSK_LAYER(AppLayer5);
  VUSK_LAYER(AppLayer6);
  VUSK_LAYER(AppLayer7);
  VUSK_LAYER(AppLayer8);
  // The numbering goes from 8 to 10; the struct has no AppLayer9.
  VUSK_LAYER(AppLayer10);
}
