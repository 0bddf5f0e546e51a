#pragma once
// Layer numbers by the names the client's content uses; -1 for a name the layer table lacks.
#include <cstdint>

namespace VUSK::Engine {

class LayerDefine {
 public:
  /// The numbers, each looked up once by name the first time any is read.
  struct Layers {
    int32_t Default, TransparentFX, IgnoreRaycast, UI, Effect_3D, Effect_OutlineLight, ModelForKAGU_3D,
        Text_3D, Terrain, MainPlayer, UIFX, CustomUI, UIAlways, AR, AppLayer3, AppLayer4, AppLayer5,
        AppLayer6, AppLayer7, AppLayer8, AppLayer10;
  };
  static const Layers& Get();
};

}  // namespace VUSK::Engine
