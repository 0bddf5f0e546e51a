#include "engine/render/camera.h"

#include "reflect/builder.h"

VUSK_CLASS(engine::Camera, engine::Component) {}
