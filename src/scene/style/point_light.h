#pragma once
// Marks one point whose position the point-light manager hands to the scene's shaders.
#include "engine/scene/component.h"

class PointLight : public engine::Component {};
