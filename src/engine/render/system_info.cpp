/*
 * Answers what the renderer supports: ARGBHalf is the one render texture format it turns down. The
 * answers are also registered for reflection, as properties and a method.
 */
#include "engine/render/system_info.h"

#include "reflect/builder.h"

namespace engine {

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  return format != RenderTextureFormat::ARGBHalf;
}

}  // namespace engine

VUSK_CLASS(engine::SystemInfo, void) {
  type.static_property("supportsImageEffects", &Self::supportsImageEffects);
  type.static_property("supportsRenderTextures", &Self::supportsRenderTextures);
  type.method("SupportsRenderTextureFormat", &Self::SupportsRenderTextureFormat);
}
