#pragma once
// What a styled scene node is: its folder below the scene root, and whether it takes materials or an
// effect.
#include <cstdint>

enum class EnumSceneResType : int32_t { Model = 1, FX = 2, Animation = 3, FXWithAnimation = 4 };
