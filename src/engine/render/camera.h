#pragma once
// A camera of the scene. It holds no drawing state yet; holders of cameras find it by type.
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {};

}  // namespace engine
