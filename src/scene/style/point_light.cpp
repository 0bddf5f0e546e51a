/*
 * Registers the marker component with reflection; it has no fields to expose.
 */
#include "scene/style/point_light.h"

#include "reflect/builder.h"

VUSK_CLASS(PointLight, engine::Component) { type.constructor<>(); }
