/*
 * Registers the fog modes and fog settings with reflection; the settings are plain statics that
 * each camera pass reads afresh, so a change shows from the next pass on.
 */
#include "engine/render/render_settings.h"

#include "reflect/builder.h"

VUSK_ENUM(engine::FogMode) {
  type.value("Linear", engine::FogMode::Linear);
  type.value("Exponential", engine::FogMode::Exponential);
  type.value("ExponentialSquared", engine::FogMode::ExponentialSquared);
}

VUSK_CLASS(engine::RenderSettings, void) {
  type.static_field("fog", &Self::fog);
  type.static_field("fogColor", &Self::fogColor);
  type.static_field("fogMode", &Self::fogMode);
  type.static_field("fogDensity", &Self::fogDensity);
  type.static_field("fogStartDistance", &Self::fogStartDistance);
  type.static_field("fogEndDistance", &Self::fogEndDistance);
}
