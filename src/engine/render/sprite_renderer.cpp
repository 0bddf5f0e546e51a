/*
 * Draws a sprite as a single quad that is rebuilt only when its inputs differ from those of the
 * last build. For each camera, collect brings the quad up to date, lays the sprite's texture over
 * the property block in values_, and queues the quad with the object's matrix. The queued items
 * point at values_ instead of copying it, so it has to stay a member that outlives the call.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/renderer_items.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : quad_(reflect::make<Mesh>()) {
  quad_->name = "Sprite";
  quad_->submeshes.resize(1);
  sharedMaterials = {defaultSpriteMaterial()};
}

reflect::Ref<Material> SpriteRenderer::defaultSpriteMaterial() {
  static reflect::Ref<Material> material = reflect::make<Material>(std::string("Sprites-Default"));
  // The shader library may be filled after the first renderer was made.
  if (!material->shader()) {
    if (auto shader = Shader::Find("Sprites/Default")) material->set_shader(shader);
  }
  return material;
}

bool SpriteRenderer::build() {
  const Sprite* s = sprite && sprite->texture ? sprite.get() : nullptr;
  // The tint is compared as Color32, the form the vertices store. Without a sprite or texture the
  // key holds null, so losing either one empties the quad once and then matches.
  const Built wanted{s, s ? s->rect : Vector4(), s ? s->pixelsPerUnit : 0, Color32(color), flipX, flipY};
  if (wanted == built_) return s != nullptr;
  built_ = wanted;
  Mesh& mesh = *quad_;
  mesh.vertices.clear();
  mesh.colors.clear();
  mesh.uv[0].clear();
  mesh.submeshes[0].clear();
  if (s) {
    // A rectangle 200 pixels wide at 100 pixels per unit gives hx = 1, a quad from -1 to 1. A
    // scale of zero or less counts as 100, and bounds() must use the same fallback to agree with
    // the quad.
    const float unit = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    // A flip mirrors the quad about the object, so the picture turns over where it stands.
    const float hx = 0.5f * s->rect.z / unit * (flipX ? -1.f : 1.f);
    const float hy = 0.5f * s->rect.w / unit * (flipY ? -1.f : 1.f);
    const float w = float(std::max(1, s->texture->width())), h = float(std::max(1, s->texture->height()));
    // The rectangle is in texels: x = 64 and width 32 in a texture 256 wide give u from 0.25 to
    // 0.375.
    const float u0 = s->rect.x / w, v0 = s->rect.y / h;
    const float u1 = (s->rect.x + s->rect.z) / w, v1 = (s->rect.y + s->rect.w) / h;
    mesh.vertices = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
    mesh.uv[0] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    mesh.colors.assign(4, wanted.color);
    mesh.submeshes[0] = {0, 1, 2, 2, 3, 0};
  }
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  return s != nullptr;
}

void SpriteRenderer::collect(const Camera* camera, DrawList& out) {
  if (!draws_for(*this, camera) || !build()) return;
  defaultSpriteMaterial();  // gives the shared material its shader once the library has one
  // The sprite's texture reaches this renderer's quad only, over whatever the property block holds.
  values_.clear();
  if (const MaterialProperties* block = overrides()) values_.copy_from(*block);
  values_.set(Shader::PropertyToID("_MainTex"), TextureSlot{sprite->texture});
  const glm::mat4 model = transform().local_to_world();
  // Other sources may have queued items already, so only those from this index on get the
  // overrides.
  const size_t first = out.items().size();
  push_submeshes(*this, *quad_, model, world_bounds(quad_->bounds(), model).center.glm(), *camera, out);
  for (size_t i = first; i < out.items().size(); ++i) out.items()[i].overrides = &values_;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite || !sprite->texture) return Bounds();
  const float unit = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
  // Flips are left out because they mirror the quad about its centre and leave the box unchanged.
  const Bounds local(Vector3(), Vector3(sprite->rect.z / unit, sprite->rect.w / unit, 0));
  return world_bounds(local, transform().local_to_world());
}

void SpriteRenderer::on_destroyed() {
  DrawSource::remove(this);
  Renderer::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::SpriteRenderer, engine::Renderer) {
  type.field("sprite", &Self::sprite);
  type.field("color", &Self::color);
  type.field("flipX", &Self::flipX);
  type.field("flipY", &Self::flipY);
  type.property("bounds", &Self::bounds);
}
