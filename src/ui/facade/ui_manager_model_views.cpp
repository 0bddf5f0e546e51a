// The head, wheel, unlock-effect and earth model views, and what tears them down.
#include "ui/facade/ui_manager_model_views.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "scene/image_effects/antialiasing.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_model_views_kit.h"

namespace VUSK::UI {

using namespace model_views;
using RoviraDezeri::Engine::ResourceManager;

namespace {

// Builds and tears down small off-screen scenes whose camera draws into a render texture shown on
// a UI image. A view is found by its identifier: a create call checks the widget, looks for an
// existing root, and otherwise makes a root with a camera, places a model or prefab under it and
// hands the result to a script callback. A destroy call takes the same identifier, clears the
// widget, gives the camera's texture back and destroys the root. Prefabs and materials may arrive
// after the view has gone, so their handlers hold references to the root and camera and test them
// again before using them.
const auto& layers() { return VUSK::Engine::LayerDefine::Get(); }

// A reference can still be non-null while its object is queued for destruction, so both tests are
// needed. Late handlers use this before they attach anything to a view.
bool gone(const ObjectRef& object) { return !object || object->destroy_pending(); }

/// A template's instance, or nothing after a logged failure; an answer without an asset is one.
void request_template(const std::string& path, const std::string& owner,
                      std::function<void(const engine::SceneObject&)> arrived) {
  // The handler is given the template asset itself, so the caller instantiates it and owns the
  // instance. It is called only on success: after either kind of failure the caller's script
  // callback does not run.
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(path, owner)
      ->OnPromiseEvent(
          [path, arrived](const ObjectRef& asset) {
            // A promise can be fulfilled with an empty reference. That case is logged with the
            // path here, while a rejected promise goes to the second handler.
            if (asset)
              arrived(*asset);
            else
              fail("Load UIPrefab failed, no template: " + path);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

/// A canvas on `object` drawn by the view's camera `distance` in front of it.
void drawn_by(const ObjectRef& object, const reflect::Ref<engine::Camera>& camera, float distance) {
  // A canvas already on the object is reused, so a prefab that brings its own is reconfigured and
  // does not get a second one.
  auto canvas = object->GetComponent<engine::Canvas>();
  if (!canvas) canvas = object->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(camera);
  canvas->set_planeDistance(distance);
}

/// The wheel model's height and size by the screen's aspect class.
struct WheelPlace {
  float y, scale;
};
WheelPlace wheel_place(EnumResolutionType type) {
  // The wider the named ratio, the higher and larger the wheel: 5:4 gives y -0.6 and scale 0.025,
  // 16:10 gives -0.1 and 0.032. Any other class falls to the default, which is the highest and
  // largest of the five.
  switch (type) {
    case EnumResolutionType::eRatio_5_4:
      return {-0.6f, 0.025f};
    case EnumResolutionType::eRatio_4_3:
      return {-0.55f, 0.026f};
    case EnumResolutionType::eRatio_3_2:
      return {-0.3f, 0.029f};
    case EnumResolutionType::eRatio_16_10:
      return {-0.1f, 0.032f};
    default:
      return {-0.02f, 0.034f};
  }
}

}  // namespace

// ---- 3D head ----

void UIManagerModelViews::Vello_KAGUCreate3DHeadImageTexture(const std::string& identifier,
                                                             const Value& targetImage, float modelRotation,
                                                             const std::string& owner, const Script& f,
                                                             const Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreate3DHeadImageTexture, identifier, targetImage,
                     modelRotation, owner, f, luaObj);
  // The target is an Image, not a RawImage as in the other views, so the picture reaches it
  // through the main texture of a material and not by show().
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (!UIManager::instance) return;
  // When the identifier already has a view, its models are destroyed and the call ends: no new
  // model, no texture and no callback.
  if (const ObjectRef root = find_view(identifier)) return destroy_models(root);

  // Taken before the view is made, so a failure here leaves no half-built root behind under this
  // identifier.
  const auto texture = take_texture("Vello_KAGUCreate3DHeadImageTexture", 224, 224);
  if (!texture) return;
  const Made view = make_view(View::Head, identifier);
  // One turn is shared by the model root and the background canvas, so both face the same way. A
  // modelRotation of 180 gives both a local euler of (0, 180, 0).
  const glm::vec3 turn(0, modelRotation, 0);
  const ObjectRef modelRoot = make_child(view.root, "ModelRoot");
  modelRoot->transform().set_local_euler(turn);
  modelRoot->transform().set_local_position({-0.02f, -1.4f, 1});
  const ObjectRef canvasBg = make_child(view.root, "CanvasBg", true);
  canvasBg->transform().set_local_euler(turn);
  canvasBg->transform().set_local_position({0.05f, -1, 4.66f});
  canvasBg->set_layer(layers().ModelForKAGU_3D);
  drawn_by(canvasBg, view.camera, 3);
  const auto background = canvasBg->AddComponent<engine::Image>();
  UIManager::Vello_KAGUImageLoadUIMaterial(
      reflect::Value{reflect::Ref<reflect::Object>(background)},
      "Assets/Res/UI/Texture/VYK/PlayerHead/Material/PlayerHead_0_Small.mat", owner);
  view.camera->targetTexture = texture;
  const auto model = make_model(EnumROType::ePlayerModel, modelRoot, layers().ModelForKAGU_3D);

  // The old material is removed before the new one is requested, so the image does not keep the
  // previous material while the load is running.
  target->set_material(nullptr);
  // The callback is released after its one call; a view gone meanwhile gets no texture written.
  auto held = std::make_shared<Script>(f);
  // Copied into locals so that the handler captures the references by value and can still test
  // them after this call has returned.
  const ObjectRef root = view.root;
  const auto camera = view.camera;
  const auto arrived = reflect::Delegate<void(bool)>::from([=](bool loaded) {
    if (!loaded) {
      // A failed material load is only logged; the callback below still runs, so the script is
      // told about the model in either case.
      D::Log(std::string("Vello_KAGUImageLoadUIMaterial error when create 3D headImage!!"));
    } else if (!gone(root) && camera && camera->targetTexture == texture && target) {
      // The camera must still be drawing into this very texture. Once a view is torn down its
      // texture can be handed out again, and writing it here would show another view's picture.
      if (const auto& material = target->m_Material) material->SetTexture("_MainTex", texture);
    }
    // Moved out and cleared before the call, so the script reference is dropped when this handler
    // ends even if the delegate itself lives on. The callback also runs when the view has gone, so
    // its model and camera arguments may belong to a destroyed view.
    const Script callback = std::move(*held);
    *held = nullptr;
    facade::call(callback, luaObj, identifier, model, camera);
  });
  // Starts the load only after the handler is complete. This variant reports its outcome as a
  // bool, whereas the background's load above is not followed up.
  UIManager::Vello_KAGUImageLoadUIMaterialReported(reflect::Value{reflect::Ref<reflect::Object>(target)},
                                                   "Assets/Res/UI/Texture/Material/ModelMatAlpha.mat", owner,
                                                   arrived.to_callable());
}

void UIManagerModelViews::Vello_KAGUDestroy3DHeadImageTexture(const std::string& identifier,
                                                              const Value& targetImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUDestroy3DHeadImageTexture, identifier, targetImage);
  const auto target = facade::widget<engine::Image>(targetImage);
  if (!target) return fail("targetImage is NULL!!");
  if (UIManager::instance) {
    const ObjectRef root = find_view(identifier);
    // An unknown identifier ends the call here, before the image is cleared, so the widget keeps
    // what it shows.
    if (!root) return fail("Specified identifier GameObject Cannot Found!!3");
    // Fetched while the root is still intact, because the texture is given back through this
    // camera after the root has been marked for destruction.
    const auto camera = camera_of(root);
    destroy_models(root);
    engine::Destroy(root);
    give_back_target(camera);
    count_down();
  }
  // Lies outside the manager check, so the image is cleared even when there is no UIManager and
  // hence no view to look up.
  clear_shown(target);
  target->set_material(nullptr);
}

// ---- wheel ----

void UIManagerModelViews::Vello_KAGUCreateWheelModelTexture(const std::string& identifier,
                                                            const Value& targetRawImage,
                                                            const std::string& owner, const Script& f,
                                                            const Script& onBillBoadLoaded,
                                                            const Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreateWheelModelTexture, identifier, targetRawImage,
                     owner, f, onBillBoadLoaded, luaObj);
  constexpr const char* kOp = "Vello_KAGUCreateWheelModelTexture";
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("Vello_KAGUCreateWheelModelTexture:targetRawImage is NULL!!");
  // Both callbacks and luaObj are required here, and they are checked before the widget or any
  // view is changed.
  if (!onBillBoadLoaded) return fail("Vello_KAGUCreateWheelModelTexture:onBillBoadLoaded is NULL!!");
  if (!f) return fail("Vello_KAGUCreateWheelModelTexture:f is NULL!!");
  if (luaObj.is_nil()) return fail("Vello_KAGUCreateWheelModelTexture:luaObj is NULL!!");
  // Hidden first, so the widget does not show an old or undrawn texture while the view is
  // prepared. The branch that builds a new view turns it on again after its first render.
  target->gameObject()->SetActive(false);

  // Set only when this call takes a texture itself.
  TextureRef taken;
  if (UIManager::instance) {
    if (const ObjectRef found = find_view(identifier)) {
      const ObjectRef& root = found;
      const auto camera = camera_of(root);
      if (!camera) return fail("Vello_KAGUCreateWheelModelTexture:modelCamera is NULL!!");
      if (const auto smoothing = root->GetComponent<Antialiasing>()) smoothing->SetUseStandardFXAA(false);
      // This is the way back from Vello_KAGUClearWheelModelTexture, which releases the texture but
      // leaves the root, model and billboard standing. The camera then has no target and gets a
      // fresh one at the current screen size.
      if (!camera->targetTexture) {
        taken = take_texture(kOp, engine::Screen::width(), engine::Screen::height());
        camera->targetTexture = taken;
      }
      const ObjectRef modelRoot = child(root, "ModelRoot");
      if (!modelRoot) return fail("Vello_KAGUCreateWheelModelTexture:modelRoot is NULL!!");
      // This child exists only once the billboard template has arrived and been renamed below. A
      // second create call before that moment ends here with a logged failure, and neither
      // callback runs.
      const ObjectRef billboard = child(root, "BillBoard");
      if (!billboard) return fail("Vello_KAGUCreateWheelModelTexture:billBoardTran is NULL!!");
      const ObjectRef model = child(modelRoot, "RenderObject");
      if (!model) return fail("Vello_KAGUCreateWheelModelTexture:renderObjTran is NULL!!");
      // The arguments differ from a first build. Here the billboard callback gets no camera and f
      // gets only the render object; a new view passes the camera to the first and the view's root
      // to the second.
      facade::call(onBillBoadLoaded, luaObj, billboard);
      facade::call(f, luaObj, model->GetComponent<CRenderObject>());
    } else {
      const auto texture = take_texture(kOp, engine::Screen::width(), engine::Screen::height());
      if (!texture) return;
      taken = texture;
      const Made view = make_view(View::Wheel, identifier);
      // For eRatio_4_3 this gives y -0.55 and scale 0.026, so ModelRoot ends up at (0.39, -0.55,
      // 11.48) with a uniform scale of 0.026.
      const WheelPlace place = wheel_place(UIManager::GetResolutionType());
      const ObjectRef modelRoot = make_child(view.root, "ModelRoot");
      modelRoot->transform().set_local_position({0.39f, place.y, 11.48f});
      modelRoot->transform().set_local_euler({-42.913f, 0, 0});
      modelRoot->transform().set_local_scale(glm::vec3(place.scale));
      const ObjectRef canvasBg = make_child(view.root, "CanvasBg", true);
      canvasBg->set_layer(layers().ModelForKAGU_3D);
      // Plane distance 40 puts this canvas far behind the billboard, which the same camera draws
      // at 4.95.
      drawn_by(canvasBg, view.camera, 40);
      const ObjectRef foundation = make_child(canvasBg, "fundationImg", true);
      // Left inactive; nothing in this function turns it on, so showing it is up to whoever
      // receives the view.
      foundation->SetActive(false);
      // The cast is unchecked, so it relies on the object having been created with a
      // RectTransform. The anchors (0, 0) and (1, 1) then tie it to the opposite corners of its
      // parent canvas.
      auto& frame = static_cast<engine::RectTransform&>(foundation->transform());
      frame.set_anchor_min({0, 0});
      frame.set_anchor_max({1, 1});
      const auto image = foundation->AddComponent<engine::Image>();
      UIManager::Vello_KAGUImageLoadUIMaterial(reflect::Value{reflect::Ref<reflect::Object>(image)},
                                               "Assets/Res/UI/Texture/VYK/Material/Wheel_Foundation.mat",
                                               owner);

      // Kept behind a shared pointer because the request holds the handler as a copyable function.
      // Copies share the one script reference, and clearing it once clears it for them all.
      auto onBillboard = std::make_shared<Script>(onBillBoadLoaded);
      const ObjectRef root = view.root;
      const auto camera = view.camera;
      request_template("Assets/Res/UI/Prefab/Component/billboard.prefab", owner,
                       [root, camera, onBillboard, luaObj](const engine::SceneObject& asset) {
                         const ObjectRef instance = engine::Instantiate(asset);
                         // The view was destroyed while the template loaded, so the fresh instance
                         // has no parent to go to. It is destroyed at once and the callback is not
                         // called.
                         if (gone(root) || !camera) return engine::Destroy(instance);
                         // The name is what the branch for an existing view searches for, so it
                         // must match the string used there.
                         instance->set_name("BillBoard");
                         instance->transform().SetParent(&root->transform(), true);
                         instance->SetActive(false);
                         drawn_by(instance, camera, 4.95f);
                         const Script callback = std::move(*onBillboard);
                         *onBillboard = nullptr;
                         facade::call(callback, luaObj, instance, camera);
                       });
      const auto model = make_model(EnumROType::eLuckWheel, modelRoot, layers().ModelForKAGU_3D);
      show(target, texture);
      // The camera is given its target and rendered by hand before the widget is activated.
      // Without that render the widget could appear for a moment with whatever the texture held
      // before.
      view.camera->targetTexture = texture;
      view.camera->Render();
      target->gameObject()->SetActive(true);
      facade::call(f, luaObj, model, view.root);
    }
  }
  show(target, taken);
}

void UIManagerModelViews::Vello_KAGUClearWheelModelTexture(const std::string& identifier,
                                                           const Value& targetRawImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUClearWheelModelTexture, identifier, targetRawImage);
  if (!UIManager::instance) return;
  const ObjectRef root = find_view(identifier);
  if (!root) return;
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  const auto camera = camera_of(root);
  // A reference is kept before the camera's field is emptied, since it is needed for the release
  // at the end.
  const TextureRef texture = camera ? camera->targetTexture : TextureRef();
  if (camera) camera->targetTexture = nullptr;
  // The widget is optional here: with no valid RawImage the camera is still detached and the
  // texture still released.
  if (target) {
    target->set_texture(nullptr);
    if (texture) clear_shown(target, texture);
  }
  // Comes last, when neither the camera nor the widget refers to the texture any more, because a
  // released temporary texture may be handed to someone else.
  if (texture) engine::RenderTexture::ReleaseTemporary(texture);
}

void UIManagerModelViews::Vello_KAGUDestroyWheelModelTexture(const std::string& identifier,
                                                             const Value& targetRawImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUDestroyWheelModelTexture, identifier, targetRawImage);
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("Vello_KAGUDestroyWheelModelTexture:targetRawImage is NULL!!");
  if (UIManager::instance) {
    const ObjectRef root = find_view(identifier);
    // An unknown identifier returns without a log entry and leaves the widget untouched, where the
    // head's teardown logs a failure.
    if (!root) return;
    const auto camera = camera_of(root);
    destroy_models(root);
    engine::Destroy(root);
    give_back_target(camera);
  }
  clear_shown(target);
  target->set_material(nullptr);
}

// ---- unlock effect ----

void UIManagerModelViews::Vello_KAGUCreatePlayModeUnLockFxTexture(const std::string& identifier,
                                                                  const Value& targetRawImage,
                                                                  const std::string& playModeResPath,
                                                                  const std::string& owner, const Script& f,
                                                                  const Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreatePlayModeUnLockFxTexture, identifier,
                     targetRawImage, playModeResPath, owner, f, luaObj);
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("targetRawImage is NULL!!");
  if (!UIManager::instance) return;
  // A repeated create empties the view but keeps its root, loads nothing and calls no callback.
  // Counting down keeps the remaining indices valid even if a child leaves the list at once: three
  // children are visited as 2, 1, 0, and none at all starts at -1 and skips the loop.
  if (const ObjectRef root = find_view(identifier)) {
    engine::Transform& t = root->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) engine::Destroy(t.GetChild(i).gameObject());
    return;
  }
  const Made view = make_view(View::UnlockFx, identifier);
  // Carries the scale, depth and layer for the effect, so the prefab can be attached below with a
  // zero position and a scale of 1.
  const ObjectRef holder = make_child(view.root, "CanvasBg");
  holder->transform().set_local_scale(glm::vec3(0.009611134f));
  holder->transform().set_local_position({0, 0.669f, 8.929f});
  holder->set_layer(layers().Effect_3D);
  const ObjectRef root = view.root;
  const auto camera = view.camera;
  // The caller passes only the bare prefab name: "Abc" becomes
  // "Assets/Res/UI/Prefab/Component/Abc.prefab".
  request_template("Assets/Res/UI/Prefab/Component/" + playModeResPath + ".prefab", owner,
                   [=](const engine::SceneObject& asset) {
                     const ObjectRef instance = engine::Instantiate(asset);
                     // The widget may have been destroyed during the load. With nowhere to show
                     // the effect, the instance is dropped before a texture is taken.
                     if (!target) {
                       fail("LoadUIPrefabAsync:targetRawImage is Destroy!!");
                       return engine::Destroy(instance);
                     }
                     // The view went (or was emptied) while the template loaded: no pooled texture
                     // is drawn into for it.
                     if (gone(root) || !camera || gone(holder)) return engine::Destroy(instance);
                     // Taken only now, unlike in the other views, so a load that fails or arrives
                     // too late has borrowed nothing that must be given back.
                     const auto texture = take_texture("Vello_KAGUCreatePlayModeUnLockFxTexture", 910, 512);
                     if (!texture) return engine::Destroy(instance);
                     camera->targetTexture = texture;
                     show(target, texture);
                     instance->transform().SetParent(&holder->transform(), false);
                     instance->transform().set_local_position(glm::vec3(0));
                     instance->transform().set_local_scale(glm::vec3(1));
                     // Reached only when the effect is in place and on show; the early returns
                     // above skip the callback.
                     facade::call(f, luaObj, camera, instance);
                   });
}

void UIManagerModelViews::Vello_KAGUDestroyPlayModeUnLockFxTexture(const std::string& identifier,
                                                                   const Value& targetRawImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUDestroyPlayModeUnLockFxTexture, identifier,
                     targetRawImage);
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("targetRawImage is NULL!!");
  if (!UIManager::instance) return;
  const ObjectRef root = find_view(identifier);
  if (!root) return fail("Specified identifier GameObject Cannot Found!!2");
  // The order differs from the head and wheel teardowns because DestroyImmediate takes the root
  // and its camera away at once. The widget must be cleared and the texture given back through the
  // camera before that.
  clear_shown(target);
  give_back_target(camera_of(root));
  engine::DestroyImmediate(root);
}

// ---- earth ----

void UIManagerModelViews::Vello_KAGUCreateEarthModelTexture(const std::string& identifier,
                                                            const Value& targetRawImage, float modelRotation,
                                                            const Script& f, const Value& luaObj) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUCreateEarthModelTexture, identifier, targetRawImage,
                     modelRotation, f, luaObj);
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("targetRawImage is NULL!!");
  if (!UIManager::instance) return;
  // As with the head, an existing view only has its models destroyed; the widget, the texture and
  // the callback are left alone.
  if (const ObjectRef root = find_view(identifier)) return destroy_models(root);
  const auto texture = take_texture("Vello_KAGUCreateEarthModelTexture", 762, 407);
  if (!texture) return;
  const Made view = make_view(View::Earth, identifier);
  const ObjectRef modelRoot = make_child(view.root, "ModelRoot");
  modelRoot->transform().set_local_euler({0, modelRotation, 0});
  view.camera->targetTexture = texture;
  const auto model = make_model(EnumROType::eEarthFx, modelRoot, layers().UIFX);
  // The model is made directly, with no template to wait for, so f runs before this function
  // returns, with the texture already on the widget.
  show(target, texture);
  facade::call(f, luaObj, model);
}

void UIManagerModelViews::Vello_KAGUDestroyEarthModelTexture(const std::string& identifier,
                                                             const Value& targetRawImage) {
  VUSK_HOTFIX_STATIC(&UIManagerModelViews::Vello_KAGUDestroyEarthModelTexture, identifier, targetRawImage);
  const auto target = facade::widget<engine::RawImage>(targetRawImage);
  if (!target) return fail("targetRawImage is NULL!!");
  if (!UIManager::instance) return;
  const ObjectRef root = find_view(identifier);
  if (!root) return fail("Specified identifier GameObject Cannot Found!!2");
  // The widget lets go of the texture before the camera's target is given back, so it is not left
  // showing one that has returned to the pool.
  clear_shown(target);
  const auto camera = camera_of(root);
  destroy_models(root);
  engine::Destroy(root);
  give_back_target(camera);
  count_down();
}

// Makes the views callable by name through the UIManager type. A create function and its teardown
// are separate rows that share only the identifier passed to them, so a script must use the same
// string for both.
void UIManagerModelViews::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_KAGUCreate3DHeadImageTexture", &Vello_KAGUCreate3DHeadImageTexture);
  type.method("Vello_KAGUDestroy3DHeadImageTexture", &Vello_KAGUDestroy3DHeadImageTexture);
  type.method("Vello_KAGUCreateWheelModelTexture", &Vello_KAGUCreateWheelModelTexture);
  type.method("Vello_KAGUClearWheelModelTexture", &Vello_KAGUClearWheelModelTexture);
  type.method("Vello_KAGUDestroyWheelModelTexture", &Vello_KAGUDestroyWheelModelTexture);
  type.method("Vello_KAGUCreatePlayModeUnLockFxTexture", &Vello_KAGUCreatePlayModeUnLockFxTexture);
  type.method("Vello_KAGUDestroyPlayModeUnLockFxTexture", &Vello_KAGUDestroyPlayModeUnLockFxTexture);
  type.method("Vello_KAGUCreateEarthModelTexture", &Vello_KAGUCreateEarthModelTexture);
  type.method("Vello_KAGUDestroyEarthModelTexture", &Vello_KAGUDestroyEarthModelTexture);
  type.method("Vello_KAGUCreateCustomModelTexture", &Vello_KAGUCreateCustomModelTexture);
  type.method("Vello_KAGUCreateUIFXCustomModelTexture", &Vello_KAGUCreateUIFXCustomModelTexture);
  type.method("Vello_KAGUCreateUIFXCustomModelTexture2", &Vello_KAGUCreateUIFXCustomModelTexture2);
  type.method("Vello_KAGUDestroyCustomModelTexture", &Vello_KAGUDestroyCustomModelTexture);
  // The one row here marked hidden, and the one whose registered name differs from the member it
  // binds.
  type.method("__CreateRTPivot", &CreateRTPivot).hidden();
}

}  // namespace VUSK::UI
