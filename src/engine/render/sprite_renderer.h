#pragma once
// A sprite placed in the scene: one quad the size of the sprite's rectangle in world units (its
// pixels over its pixels per unit), centred on the object, tinted by `color`, mirrored by the flips
// and sorted with canvases and particles by sorting layer and order.
#include "engine/assets/texture.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer, public DrawSource {
 public:
  SpriteRenderer();

  reflect::Ref<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  void OnEnable() override { DrawSource::add(this); }
  void OnDisable() override { DrawSource::remove(this); }
  void collect(const Camera* camera, DrawList& out) override;

  /// The quad's box in world space; empty without a sprite.
  Bounds bounds() const;
  /// The quad as last built, in the object's space; for tests and tools.
  const Mesh& quad() const { return *quad_; }

  /// The shared "Sprites/Default" material every new sprite renderer starts with.
  static reflect::Ref<Material> defaultSpriteMaterial();

 protected:
  void on_destroyed() override;

 private:
  /// Rebuilds the quad when the sprite, its rectangle, the tint or a flip changed; false without one.
  bool build();

  reflect::Ref<Mesh> quad_;
  MaterialProperties values_;  // the sprite's texture over the property block
  struct Built {
    const Sprite* sprite = nullptr;
    Vector4 rect;
    float pixelsPerUnit = 0;
    Color32 color;
    bool flipX = false, flipY = false;
    friend bool operator==(const Built&, const Built&) = default;
  } built_;
};

}  // namespace engine
