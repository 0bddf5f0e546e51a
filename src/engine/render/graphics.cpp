/*
 * Draws one picture over a whole render target, or the screen, outside any camera pass. Blit lays
 * the source texture and pass number over a material through a bag of values, then sends a single
 * item with a four-corner mesh to the current device. That bag and the fallback material are
 * function statics, built on the first call that finds a device.
 */
#include "engine/render/graphics.h"

#include "engine/render/gl/device.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// The target's corners in clip space: no camera, no matrices.
const Mesh& full_target() {
  static const reflect::Ref<Mesh> quad = [] {
    auto mesh = reflect::make<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Texture coordinates follow the corners as (position + 1) / 2, so corner (-1, 1) reads (0,
    // 1). Both triangles share the diagonal from corner 0 to corner 2.
    mesh->uv[0] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->submeshes = {{0, 1, 2, 2, 3, 0}};
    return mesh;
  }();
  return *quad;
}

}  // namespace

void Graphics::Blit(const reflect::Ref<Texture>& source, const reflect::Ref<RenderTexture>& destination,
                    const reflect::Ref<Material>& material, int32_t pass) {
  gl::Device* device = gl::Device::current();
  if (!device) return;
  static const reflect::Ref<Material> copy = reflect::make<Material>(Shader::Find("Hidden/BlitCopy"));
  static const int32_t main_texture = Shader::PropertyToID("_MainTex"),
                       pass_id = Shader::PropertyToID("_Pass");
  static MaterialProperties values;
  values.set(main_texture, TextureSlot{source});
  values.set(pass_id, static_cast<float>(pass));
  const RenderTexture* target = destination && !destination->destroyed() ? destination.get() : nullptr;
  // A destroyed destination must stop here: a null target means the screen, which would be drawn
  // over instead.
  if (destination && !target) return;
  device->bind_target(target);
  const float w = float(target ? target->width() : device->width());
  const float h = float(target ? target->height() : device->height());
  device->set_viewport(Rect(0, 0, w, h));
  DrawItem item;
  item.mesh = &full_target();
  item.material = material && !material->destroyed() ? material.get() : copy.get();
  item.overrides = &values;
  const DrawItem* items[] = {&item};
  RenderStats ignored;
  device->draw(items, PassView{},
               RenderSystem::current() ? RenderSystem::current()->mutable_stats() : ignored);
  device->bind_target(nullptr);
  values.set(main_texture, TextureSlot{});  // holds no picture past the call
}

}  // namespace engine

VUSK_CLASS(engine::Graphics, void) { type.method("Blit", &Self::Blit).defaults(nullptr, -1); }
