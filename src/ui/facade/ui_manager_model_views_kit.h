#pragma once
// What the model views share: their roots under the facade, the table that makes each view's
// camera, the pooled render textures and the targets that show them.
#include <cstdint>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_object.h"
#include "scene/render_object.h"

namespace VUSK::UI::model_views {

using ObjectRef = reflect::Ref<engine::SceneObject>;
using TextureRef = reflect::Ref<engine::RenderTexture>;

enum class View { Head, Wheel, UnlockFx, Earth, Custom, UIFXCustom, UIFXCustom2 };

/// A live root of a model view that the facade made, by identifier: roots waiting for destruction
/// and the facade's other children (its UI camera among them) do not count. None without a facade.
ObjectRef find_view(const std::string& identifier);

struct Made {
  ObjectRef root;
  reflect::Ref<engine::Camera> camera;
};
/// A new view root under the facade's object with the view's camera, placed as its kind says.
/// The head and earth views stand at z = 3 x the live counter and count themselves.
Made make_view(View view, const std::string& identifier, float cameraOffset = 0);

/// The view root's camera; none for a missing root.
reflect::Ref<engine::Camera> camera_of(const ObjectRef& root);

/// A texture from the engine's pool: 24-bit depth, RGBA8, clamped, bilinear; the pool's render
/// textures have neither mipmaps nor anisotropic filtering. A side outside 1..8192 is refused
/// with `operation`'s error and gives none.
TextureRef take_texture(const char* operation, int32_t width, int32_t height);
/// Takes the camera's target texture off it and gives it back to the pool; none when it had none.
TextureRef give_back_target(const reflect::Ref<engine::Camera>& camera);

/// Sets the target's own material's "_MainTex". A target that draws with the shared default
/// material gets a copy of it first, so that the rest of the UI does not show the texture.
void show(const reflect::Ref<engine::Graphic>& target, const reflect::Ref<engine::Texture>& texture);
/// Empties the target's own material's "_MainTex"; with `only` given, only when it shows `only`.
void clear_shown(const reflect::Ref<engine::Graphic>& target, const reflect::Ref<engine::Texture>& only = {});

/// Gives back every render object under the root, inactive ones included, through its own destroy.
/// What the view built inside a render object's "LocalTransform" goes with the view, not with the
/// pooled object.
void destroy_models(const ObjectRef& root);
/// A render object of that kind named "RenderObject" under `parent`, on `layer`.
reflect::Ref<CRenderObject> make_model(EnumROType kind, const ObjectRef& parent, int32_t layer);
/// The child of `root` at `path`, inactive ones included; none when missing.
ObjectRef child(const ObjectRef& root, const char* path);
/// A new child object of `parent` with a rect transform or a plain one, reset to local identity.
ObjectRef make_child(const ObjectRef& parent, const char* name, bool rect = false);

/// Logs a script's mistake as an error.
void fail(const std::string& text);

/// The live counter of the head and earth views, lowered by one and never below 0.
void count_down();

}  // namespace VUSK::UI::model_views
