#include "engine/render/render_settings.h"

#include "reflect/builder.h"

VUSK_CLASS(engine::RenderSettings, void) {
  type.static_field("fog", &Self::fog);
  type.static_field("fogColor", &Self::fogColor);
  type.static_field("fogStartDistance", &Self::fogStartDistance);
  type.static_field("fogEndDistance", &Self::fogEndDistance);
}
