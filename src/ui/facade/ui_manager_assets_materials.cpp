// Loading UI materials and textures into images, raw images and other graphics.
#include "fx/clip/rect_clip_sync.h"
#include "host/logging/d.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets_kit.h"

namespace VUSK::UI {

using namespace assets_kit;

namespace {

/// Hands the widget that `o` names to `load` on the live facade; logs `failure`, the path and the
/// script stack when there is no such widget.
template <class W, class F>
void on_widget(const reflect::Value& o, std::string_view failure, const std::string& path, F&& load) {
  // `load` runs before this returns, which is why the callers' lambdas may capture path and owner
  // by reference.
  const auto widget = facade::widget<W>(o);
  if (!widget) {
    D::LogError(std::string(failure) + path + ", " + facade::trace());
    return;
  }
  // Without a live facade the request is dropped silently: no load starts and nothing is logged.
  if (UIManager::instance) load(*UIManager::instance, widget);
}

/// The name of the engine object that `o` holds, for a log line; "null" for anything else.
std::string object_name(const reflect::Value& o) {
  // The kind is tested before as_object, and destroyed objects are turned away before their name
  // is read, so a log line can be built from whatever the script passed.
  if (o.kind() != reflect::Value::Kind::Object || !o.as_object() || o.as_object()->destroyed()) return "null";
  if (const auto object = o.as_object().as<engine::SceneObject>()) return object->name();
  // A component has no name of its own here; the name of the scene object it sits on is used.
  if (const auto component = o.as_object().as<engine::Component>()) return component->gameObject()->name();
  return "null";
}

}  // namespace

// Gives the script no result. A caller that must know whether the material was applied uses
// Vello_KAGUImageLoadUIMaterialReported.
void UIManagerAssets::Vello_KAGUImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                                    const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadUIMaterial, o, path, owner);
  on_widget<engine::Image>(o, "Vello_KAGUImageLoadUIMaterial1 Can't find Image: ", path,
                           [&](UIManager& ui, const auto& w) { ui.LoadMateralImage(path, w, owner); });
}

// `onLoadComplete` runs only once a load has been started: with no image, or no live facade, the
// call ends without it.
void UIManagerAssets::Vello_KAGUImageLoadUIMaterialReported(const reflect::Value& o, const std::string& path,
                                                            const std::string& owner,
                                                            const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadUIMaterialReported, o, path, owner, onLoadComplete);
  const auto image = facade::widget<engine::Image>(o);
  if (!image) {
    D::LogError("Vello_KAGUImageLoadUIMaterial2 Can't find Image: " + path + ", o.name: " + object_name(o) +
                "," + facade::trace());
    return;
  }
  if (UIManager::instance) UIManager::instance->LoadMateralImageReported(path, image, owner, onLoadComplete);
}

// Same behaviour as the Reported form, to which it forwards unchanged; that form is already
// asynchronous unless the asset is loaded.
void UIManagerAssets::Vello_KAGUImageLoadUIMaterialAsync(const reflect::Value& o, const std::string& path,
                                                         const std::string& owner,
                                                         const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGUImageLoadUIMaterialAsync, o, path, owner, onLoadComplete);
  Vello_KAGUImageLoadUIMaterialReported(o, path, owner, onLoadComplete);
}

void UIManagerAssets::Vello_KAGURawImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                                       const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageLoadUIMaterial, o, path, owner);
  on_widget<engine::RawImage>(o, "Vello_KAGURawImageLoadUIMaterial Can't find Image: ", path,
                              [&](UIManager& ui, const auto& w) { ui.LoadMateralRawImage(path, w, owner); });
}

void UIManagerAssets::Vello_KAGURawImageLoadUITexture(const reflect::Value& o, const std::string& path,
                                                      const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageLoadUITexture, o, path, owner);
  on_widget<engine::RawImage>(o, "Vello_KAGURawImageLoadUITexture Can't find Image: ", path,
                              [&](UIManager& ui, const auto& w) { ui.LoadMateralTexture(path, w, owner); });
}

// Sets a texture the caller already holds, so there is no request and no stamp. A stamped load
// still pending on the same object therefore stays current and replaces this texture when it
// arrives. A null `tex` is passed on to the image as it is.
void UIManagerAssets::Vello_KAGURawImageSetTexture(const reflect::Value& o,
                                                   const reflect::Ref<engine::Texture>& tex) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_KAGURawImageSetTexture, o, tex);
  const auto raw = facade::widget<engine::RawImage>(o);
  if (!raw) {
    D::LogError("Vello_KAGURawImageSetTexture: img is null!");
    return;
  }
  raw->set_texture(tex);
}

// The stamp belongs to the image's scene object. If material A is requested and then B, the stamp
// reads B; a late A is found stale and dropped, whichever of the two arrives first. The outcome
// goes to nobody, though a rejected load is still logged.
void UIManager::LoadMateralImage(const std::string& materialPath, const reflect::Ref<engine::Image>& img,
                                 const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralImage, materialPath, img, owner);
  if (!img) return;
  load_stamped<engine::Material>(img->gameObject(), materialPath, owner,
                                 handed_to<engine::Material>(img, &engine::Graphic::set_material),
                                 unreported);
}

// The callback gets true only for an applied material; stale, gone and failed answers all give
// false. It runs after the rebuild, so on true the image already has its new look.
void UIManager::LoadMateralImageReported(const std::string& materialPath,
                                         const reflect::Ref<engine::Image>& img, const std::string& owner,
                                         const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::LoadMateralImageReported, materialPath, img, owner, onLoadComplete);
  if (!img) return;
  load_stamped<engine::Material>(
      img->gameObject(), materialPath, owner,
      [img](const reflect::Ref<engine::Material>& material) {
        // The image can be destroyed while the load runs, so it is tested again before its scene
        // object is touched.
        if (!img) return false;
        // The holder is reused when the object has one, so repeated loads replace the material it
        // keeps instead of adding components.
        auto holder = img->gameObject()->GetComponent<MaterialAsset>();
        if (!holder) holder = img->gameObject()->AddComponent<MaterialAsset>();
        holder->m_Asset = material;
        img->set_material(material);
        // Drawn with the new material in this very frame, not after the next canvas update.
        img->Rebuild(engine::CanvasUpdate::PreRender);
        return true;
      },
      reported(onLoadComplete));
}

// Shares the stamp with LoadMateralTexture, since both mark the raw image's scene object; see
// there for what that means when both are requested.
void UIManager::LoadMateralRawImage(const std::string& materialPath,
                                    const reflect::Ref<engine::RawImage>& img, const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralRawImage, materialPath, img, owner);
  if (!img) return;
  load_stamped<engine::Material>(img->gameObject(), materialPath, owner,
                                 handed_to<engine::Material>(img, &engine::Graphic::set_material),
                                 unreported);
}

// Works for any graphic, not just images. Unlike LoadMateralImageReported it keeps no
// MaterialAsset and does not rebuild at once: it marks the material dirty and leaves the redraw to
// the canvas update.
void UIManager::LoadMateralGraphic(const std::string& materialPath, const reflect::Ref<engine::Graphic>& gra,
                                   const std::string& owner, const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::LoadMateralGraphic, materialPath, gra, owner, onLoadComplete);
  if (!gra) return;
  load_stamped<engine::Material>(
      gra->gameObject(), materialPath, owner,
      [gra](const reflect::Ref<engine::Material>& material) {
        if (!gra) return false;
        gra->set_material(material);
        gra->SetMaterialDirty();
        return true;
      },
      reported(onLoadComplete));
}

// An object has one stamp for all its loads, whatever the asset type. Request material M and then
// texture T for the same raw image while M is still loading, and M arrives stale and is not
// applied. To have both, request the second once the first has arrived.
void UIManager::LoadMateralTexture(const std::string& texturePath,
                                   const reflect::Ref<engine::RawImage>& rawImg, const std::string& owner) {
  VUSK_HOTFIX(&UIManager::LoadMateralTexture, texturePath, rawImg, owner);
  if (!rawImg) return;
  load_stamped<engine::Texture2D>(rawImg->gameObject(), texturePath, owner,
                                  handed_to<engine::Texture2D>(rawImg, &engine::RawImage::set_texture),
                                  unreported);
}

// With no live facade nothing is requested and `onLoadComplete` is not called.
void UIManagerAssets::Vello_WarmMaterialAsync(const std::string& path, const std::string& owner,
                                              const Script& onLoadComplete) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::Vello_WarmMaterialAsync, path, owner, onLoadComplete);
  if (UIManager::instance) UIManager::instance->WarmMaterialAsync(path, owner, onLoadComplete);
}

// There is no target object, so there is no stamp either: a later request does not make an earlier
// one stale, and the callback reports whether the material loaded, not whether it was applied.
void UIManager::WarmMaterialAsync(const std::string& materialPath, const std::string& owner,
                                  const Script& onLoadComplete) {
  VUSK_HOTFIX(&UIManager::WarmMaterialAsync, materialPath, owner, onLoadComplete);
  // Nothing is applied: the owner's reference keeps the material loaded.
  ResourceManager::Instance()
      .GetAsset<engine::Material>(materialPath, owner)
      ->OnPromiseEvent(
          [onLoadComplete](const reflect::Ref<engine::Material>& material) {
            // An answer that carries no material counts as a failure and reports false.
            facade::call(onLoadComplete, static_cast<bool>(material));
          },
          [onLoadComplete](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            facade::call(onLoadComplete, false);
          });
}

// The material at `materialPath` serves only as a carrier for its main texture; it is not put on
// the image. An image that is missing or has no material of its own ends the call before any
// request, without the callback.
void UIManagerAssets::ReplaceMainTex(const reflect::Value& img, const std::string& materialPath,
                                     const std::string& tex_name, const std::string& owner,
                                     const Script& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerAssets::ReplaceMainTex, img, materialPath, tex_name, owner, callback);
  const auto image = facade::widget<engine::Image>(img);
  // The image's own material: editing the shared default would change every plain image.
  if (!image || !image->m_Material) return;
  // Kept apart from the image so that the skip message below can still read the stamp.
  const ObjectRef target = image->gameObject();
  load_stamped<engine::Material>(
      target, materialPath, owner,
      [image, tex_name](const reflect::Ref<engine::Material>& loaded) {
        // Both are tested again on arrival, because the image may have been destroyed or its
        // material taken away during the load.
        if (!image || !image->m_Material) return false;
        image->m_Material->SetTexture(tex_name, loaded->get_mainTexture());
        // The material object stays the same and only its content changed, so the image has to be
        // told to refresh.
        image->SetMaterialDirty();
        return true;
      },
      [target, materialPath, callback](Answer answer) {
        // Differs from `reported`: a stale answer is logged and a gone one ignored, both without
        // the callback. The script hears true when the texture was replaced and false when the
        // load failed.
        if (answer == Answer::Stale)
          D::LogWarning("ReplaceMainTex skip " + stamp_of(target) + " " + materialPath);
        else if (answer != Answer::Gone)
          facade::call(callback, answer == Answer::Applied);
      });
}

}  // namespace VUSK::UI
