// The custom-model views: a model with a backdrop, or inside a small canvas of its own.
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/mesh_renderer.h"
#include "host/config/layer_define.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_model_views.h"
#include "ui/facade/ui_manager_model_views_kit.h"

namespace VUSK::UI {

using namespace model_views;

namespace {

/// A side of the target's rectangle as a whole number of pixels, read safely.
int32_t whole(float side) {
  // Written as a negated test so that a NaN side, which fails every comparison, also yields 0, as
  // zero and negative sides do.
  if (!(side > 0)) return 0;
  // The cap comes before the cast because converting a float beyond the int32_t range is
  // undefined. A capped side is still far over the limit in take_texture, which then refuses it.
  return side >= 1e9f ? 1000000000 : static_cast<int32_t>(side);
}

struct Size {
  int32_t width, height;
};

/// Half the rectangle, each side cut to a whole number and halved; at least a pixel.
Size half_of(const engine::Image& target) {
  // z and w of the rectangle are its width and height. A 301 x 1 target gives 150 x 1: 301 / 2
  // drops the half, and 1 / 2 is 0, which the max raises to 1.
  const glm::vec4 r = target.rectTransform().rect();
  return {std::max(whole(r.z) / 2, 1), std::max(whole(r.w) / 2, 1)};
}

/// 0.7 of the rectangle, each side truncated; at least a pixel.
Size effect_size_of(const engine::Image& target) {
  const glm::vec4 r = target.rectTransform().rect();
  // The scaling happens in floating point before the cut, so a side of 101 becomes 70.7 and then
  // 70.
  return {std::max(whole(r.z * 0.7f), 1), std::max(whole(r.w * 0.7f), 1)};
}

/// The backdrop: a 758 x 430 quad facing the camera.
reflect::Ref<engine::Mesh> backdrop_quad() {
  auto mesh = reflect::make<engine::Mesh>();
  mesh->name = "Bg";
  // Corners run bottom left, bottom right, top left, top right, at half of 758 and half of 430
  // from the centre. The texture coordinates and triangle indices below depend on this order.
  mesh->vertices = {{-379, -215, 0}, {379, -215, 0}, {-379, 215, 0}, {379, 215, 0}};
  mesh->normals.assign(4, glm::vec3(0, 0, -1));
  mesh->uv[0] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // Both triangles run clockwise when seen from negative z, the side the normals point to and the
  // camera stands on. Changing the order of the indices or vertices alone would turn a triangle
  // away.
  mesh->submeshes = {{0, 2, 1, 2, 3, 1}};
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

/// The material an image argument draws with; none for a missing image.
reflect::Ref<engine::Material> material_of(const reflect::Value& image) {
  const auto found = facade::widget<engine::Image>(image);
  return found ? found->material() : reflect::Ref<engine::Material>();
}

/// What a custom view's create finds or makes before its model: the view, its "ModelRoot" and
/// the camera's texture. Empty when the operation stops.
struct Prepared {
  ObjectRef root, modelRoot;
  reflect::Ref<engine::Camera> camera;
  TextureRef texture;
};

// Either reuses the view of that name or builds a new one. Reuse keeps the camera, its place and
// the texture's size, so `cameraOffset`, `bgImg` and a resized target have an effect only on the
// first create. `bgImg` is read for View::Custom alone; the other two kinds put their backdrop on
// a canvas later.
Prepared prepare(View view, const char* operation, float cameraOffset, const std::string& identifier,
                 const reflect::Ref<engine::Image>& target, const reflect::Value& bgImg) {
  Prepared p;
  if (const ObjectRef root = find_view(identifier)) {
    p.modelRoot = child(root, "ModelRoot");
    // Checked before anything is destroyed, so a view without its "ModelRoot" is left as it was.
    if (!p.modelRoot) {
      fail(std::string(operation) + ":modelRoot is NULL!!");
      return {};
    }
    // Removes the old model together with what was built inside its "LocalTransform", including
    // the canvas of CreateRTPivot, so that repeated creates don't pile up.
    destroy_models(root);
    p.root = root;
    p.camera = camera_of(root);
    p.texture = p.camera ? p.camera->targetTexture : TextureRef();
    return p;
  }
  const Size size = view == View::Custom ? half_of(*target) : effect_size_of(*target);
  // The texture is taken before the root is made: a refused size then returns with no half-built
  // view left under the facade.
  p.texture = take_texture(operation, size.width, size.height);
  if (!p.texture) return {};
  const Made made = make_view(view, identifier, cameraOffset);
  p.root = made.root;
  p.camera = made.camera;
  p.modelRoot = make_child(p.root, "ModelRoot");
  if (view == View::Custom) {
    const ObjectRef bg = make_child(p.modelRoot, "Bg");
    // The camera sits on the view root and looks along positive z. With its 30 degree field of
    // view it sees about 418 units of height at distance 780 (2 x 780 x tan 15), so the 430 high
    // quad fills it at unit scale. 780 also lies inside the far plane of 1000.
    bg->transform().set_local_position({0, 0, 780});
    bg->AddComponent<engine::MeshFilter>()->set_mesh(backdrop_quad());
    bg->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material_of(bgImg));
  }
  // The camera is where the view remembers its texture: a later create reads it back from here,
  // and destroying the view releases it from here.
  p.camera->targetTexture = p.texture;
  return p;
}

// The Default layer is in the culling mask of all three custom cameras; a layer missing from the
// mask would not be drawn. The result may be empty, and the callers test it.
reflect::Ref<CRenderObject> custom_model(const Prepared& p) {
  return make_model(EnumROType::eCustomModel, p.modelRoot, VUSK::Engine::LayerDefine::Get().Default);
}

}  // namespace

void UIManagerModelViews::Vello_KAGUCreateCustomModelTexture(float cameraOffset,
                                                             const std::string& identifier,
                                                             const Value& bgImg, const Value& targetImage,
                                                             const Script& f, const Value& luaObj,
                                                             const Value& arg) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreateCustomModelTexture, cameraOffset, identifier,
                     bgImg, targetImage, f, luaObj, arg);
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (!UIManager::instance) return;
  const Prepared p =
      prepare(View::Custom, "Vello_KAGUCreateCustomModelTexture", cameraOffset, identifier, target, bgImg);
  // An empty root needs no message here, because prepare has logged the reason.
  if (!p.root) return;
  const auto model = custom_model(p);
  // The texture is put on the target before the script runs, so `f` finds the image already
  // connected. `f` is called even without a model and then gets an empty object.
  show(target, p.texture);
  facade::call(f, luaObj, model ? model->get_LocalTransform() : ObjectRef(), arg);
}

// Differs from the plain custom view in that the backdrop is an image on a canvas inside the
// model's "LocalTransform". The canvas is rebuilt with each new model, so `bgImg` is applied on
// every create.
void UIManagerModelViews::Vello_KAGUCreateUIFXCustomModelTexture(float cameraOffset,
                                                                 const std::string& identifier,
                                                                 const Value& bgImg, const Value& targetImage,
                                                                 const Script& f, const Value& luaObj,
                                                                 const Value& arg) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreateUIFXCustomModelTexture, cameraOffset, identifier,
                     bgImg, targetImage, f, luaObj, arg);
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (!UIManager::instance) return;
  const Prepared p = prepare(View::UIFXCustom, "Vello_KAGUCreateUIFXCustomModelTexture", cameraOffset,
                             identifier, target, bgImg);
  if (!p.root) return;
  const auto model = custom_model(p);
  reflect::Ref<engine::Image> img;
  ObjectRef pivot, pivot2;
  // Without a model there is no canvas: `img` and both pivots stay empty, and the script receives
  // an empty `pivot2`.
  if (model)
    CreateRTPivot(reflect::Ref<engine::Transform>(&model->get_LocalTransform()->transform()), p.camera, img,
                  pivot, pivot2);
  if (img) img->set_material(material_of(bgImg));
  show(target, p.texture);
  facade::call(f, luaObj, pivot2, arg);
}

void UIManagerModelViews::Vello_KAGUCreateUIFXCustomModelTexture2(
    float cameraOffset, const std::string& identifier, const std::string& bgImgPath, const Value& targetImage,
    const std::string& owner, const Script& f, const Value& luaObj, const Value& arg) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreateUIFXCustomModelTexture2, cameraOffset, identifier,
                     bgImgPath, targetImage, owner, f, luaObj, arg);
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (!UIManager::instance) return;
  const Prepared p = prepare(View::UIFXCustom2, "Vello_KAGUCreateUIFXCustomModelTexture2", cameraOffset,
                             identifier, target, reflect::Value());
  if (!p.root) return;
  const auto model = custom_model(p);
  reflect::Ref<engine::Image> img;
  ObjectRef pivot, pivot2;
  if (model)
    CreateRTPivot(reflect::Ref<engine::Transform>(&model->get_LocalTransform()->transform()), p.camera, img,
                  pivot, pivot2);
  // Hidden before the load is requested. In the opposite order, a load that reports at once would
  // enable the target and this line would hide it again.
  target->set_enabled(false);
  if (img) {
    // The callback holds its own reference to the target, since it can run after this function has
    // returned, and tests it again on arrival.
    const auto arrived = reflect::Delegate<void(bool)>::from([target](bool loaded) {
      if (loaded && target) target->set_enabled(true);
    });
    UIManager::Vello_KAGUImageLoadUIMaterialReported(reflect::Value{reflect::Ref<reflect::Object>(img)},
                                                     bgImgPath, owner, arrived.to_callable());
  }
  show(target, p.texture);
  facade::call(f, luaObj, pivot, pivot2, arg);
}

// The target is emptied first, so it doesn't go on showing a texture that the pool may hand to
// someone else. The camera is fetched while the root is intact, and the models go back through
// their own destroy before the root takes its children with it. Without a view of that name the
// target is left untouched.
void UIManagerModelViews::Vello_KAGUDestroyCustomModelTexture(const std::string& identifier,
                                                              const Value& targetImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUDestroyCustomModelTexture, identifier, targetImage);
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (!UIManager::instance) return;
  const ObjectRef root = find_view(identifier);
  if (!root) return;
  clear_shown(target);
  const auto camera = camera_of(root);
  destroy_models(root);
  engine::Destroy(root);
  give_back_target(camera);
}

// Expects `root` to be the model's "LocalTransform", as both callers pass, because destroy_models
// clears the children there. With a missing root the three output references keep their values.
void UIManagerModelViews::CreateRTPivot(const reflect::Ref<engine::Transform>& root,
                                        const reflect::Ref<engine::Camera>& modelCamera,
                                        reflect::Ref<engine::Image>& img, ObjectRef& pivot,
                                        ObjectRef& pivot2) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::CreateRTPivot, root, modelCamera, img, pivot, pivot2);
  if (!root) return fail("__CreateRTPivot: root is NULL!!");
  auto canvasObject = engine::SceneObject::Create("Canvas");
  canvasObject->transform().upgrade();
  canvasObject->transform().SetParent(root.get(), true);
  const auto canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  // Tying the canvas to the model's camera is what brings its UI into the view's texture instead
  // of onto the screen.
  canvas->set_worldCamera(modelCamera);
  using Channels = engine::AdditionalCanvasShaderChannels;
  // The channels are added to those already set, so the canvas loses none of its defaults.
  canvas->set_additionalShaderChannels(canvas->additionalShaderChannels() | int32_t(Channels::TexCoord1) |
                                       int32_t(Channels::TexCoord2) | int32_t(Channels::TexCoord3));
  canvas->set_sortingLayerName("MainUI");
  canvas->set_sortingOrder(30);

  const ObjectRef background = make_child(canvasObject, "ImageBg", true);
  UIManager::AddCanvas(reflect::Value{reflect::Ref<reflect::Object>(background)}, -30);
  img = background->AddComponent<engine::Image>();
  // This cast holds only because make_child was asked for a rect transform.
  auto& frame = static_cast<engine::RectTransform&>(background->transform());
  // Anchors at opposite corners with zero offsets stretch the image over the whole canvas,
  // whatever size the texture gives it.
  frame.set_anchor_min({0, 0});
  frame.set_anchor_max({1, 1});
  frame.set_anchored_position3d({0, 0, 0});
  frame.set_offset_min({0, 0});
  frame.set_offset_max({0, 0});
  frame.set_pivot({0.5f, 0.5f});

  pivot = make_child(canvasObject, "Pivot", true);
  // "Pivot2" sits under this pivot and inherits its scale and depth: an element 100 units wide
  // there covers 45 canvas units. The negative z moves both towards the camera, in front of the
  // backdrop.
  pivot->transform().set_local_scale(glm::vec3(0.45f));
  pivot->transform().set_local_position({0, 0, -1000});
  pivot2 = make_child(pivot, "Pivot2", true);
}

}  // namespace VUSK::UI
