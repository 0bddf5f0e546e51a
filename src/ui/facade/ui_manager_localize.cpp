/*
 * Refreshes language-dependent text, images, fonts and layouts across a UI tree, and creates or
 * adjusts the text widgets that carry those components. The language walk takes one root and
 * recurses through its child transforms. The other operations turn a script's value into a scene
 * object, log and stop when a needed part is absent, and otherwise act on the component they
 * found. Searches by path go through UIManagerLookup, and describe exposes the operations to
 * scripts as methods of UIManager.
 */
#include "ui/facade/ui_manager_localize.h"

#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_lookup.h"
#include "ui/facade/ui_manager_scene_objects.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/theme_view_auto_builder.h"

namespace VUSK::UI {

namespace {

// Each child is refreshed before its own descendants: with A holding B below `node`, A comes
// first, then B. The child count is read again on each pass, so the loop bound follows a refresh
// that changes the hierarchy.
void apply_below(engine::Transform& node) {
  for (int32_t i = 0; i < node.childCount(); ++i) {
    engine::Transform* child = &node.GetChild(i);
    const auto object = child->object();
    if (const auto text = object->GetComponent<LocalizeText>()) text->ApplayLanguageSetting();
    if (const auto image = object->GetComponent<LocalizeImage>()) image->ApplayLanguageSetting();
    if (const auto font = object->GetComponent<LocalizeFont>()) font->ApplyFontSetting();
    // Comes after the text and font refresh of the same object, so the layout is told of a change
    // that has already been applied.
    if (const auto layout = object->GetComponent<LocalizeLayoutText>()) layout->OnTextDirty();
    apply_below(*child);
  }
}

}  // namespace

void UIManagerLocalize::ApplyLanguageChange() {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::ApplyLanguageChange);
  // The recycling lists keep no pool of their own items in this client: the common root is all.
  _DoApplyLanguageChange(reflect::Value());
}

void UIManagerLocalize::_DoApplyLanguageChange(const reflect::Value& transform) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::_DoApplyLanguageChange, transform);
  reflect::Ref<engine::SceneObject> root = facade::scene_object(transform);
  // Only a nil argument selects the common root. A value that is not nil but resolves to no object
  // leaves `root` empty, so a stale reference does not turn into a walk of the whole UI.
  if (transform.is_nil() && UIManager::instance && UIManager::instance->CommonUIRoot)
    root = UIManager::instance->CommonUIRoot->gameObject();
  // Also reached when the manager or its common root does not exist yet; the call then does
  // nothing and logs nothing.
  if (!root) return;
  apply_below(root->transform());
}

void UIManagerLocalize::SetLocalLocalizeLayoutTextFix(const reflect::Ref<engine::Text>& text, bool forceFix,
                                                      bool autoRTLFix) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::SetLocalLocalizeLayoutTextFix, text, forceFix, autoRTLFix);
  // A null text and a text without the layout component both end up as null here and share one log
  // message.
  const auto layout = text ? text->gameObject()->GetComponent<LocalizeLayoutText>() : nullptr;
  if (!layout) {
    D::LogError("!!! SetLocalLocalizeLayoutTextForceFix has no LocalizeLayoutText");
    return;
  }
  // Both flags are set before OnTextDirty, so the layout reacts once, with the two new values in
  // place.
  layout->SetForceFix(forceFix);
  layout->SetAutoRTLFix(autoRTLFix);
  layout->OnTextDirty();
}

void UIManagerLocalize::ChangeThemeViewAutoBuilder(const reflect::Value& go, const std::string& postfix,
                                                   const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::ChangeThemeViewAutoBuilder, go, postfix, ownerId);
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("go is null");
    return;
  }
  // Looks at the object itself only; a builder on a child is not found.
  const auto builder = object->GetComponent<ThemeViewAutoBuilder>();
  if (!builder) {
    D::LogError("viewAutoBuilder is null");
    return;
  }
  builder->ChangePostFix(postfix, ownerId);
}

reflect::Ref<LocalizeFont> UIManagerLocalize::Vello_GetLocalizeFont(const reflect::Value& go,
                                                                    const std::string& path) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::Vello_GetLocalizeFont, go, path);
  // With `true` a bad path or a child without the font is logged, but an empty path returns
  // whatever `go` itself has without a message, so the result still needs a null check.
  return UIManagerLookup::_Vello_GetKAGUElement<LocalizeFont>(go, path, true);
}

reflect::Ref<engine::Text> UIManagerLocalize::Vello_KAGUAddTextComp(const reflect::Value& parent,
                                                                    const std::string& goName) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::Vello_KAGUAddTextComp, parent, goName);
  const auto holder = facade::scene_object(parent);
  if (!holder) {
    D::LogError("parent is null " + facade::trace());
    return {};
  }
  auto object = facade::new_child(*holder, goName);
  auto text = object->AddComponent<engine::Text>();
  // The order of these three matters: Vello_SetOutlineOptShadowEnable counts shadows in component
  // order, so index 0 is this one and index 1 the one added after the outline. Both shadows start
  // switched off.
  object->AddComponent<OutlineOptShadow>()->set_enabled(false);
  object->AddComponent<OutlineOpt>();
  object->AddComponent<OutlineOptShadow>()->set_enabled(false);
  object->AddComponent<LocalizeText>();
  object->AddComponent<LocalizeFont>();
  object->AddComponent<LocalizeLayoutText>();
  // Keeps the label out of pointer hit tests, so it does not take clicks meant for a control
  // behind it.
  text->set_raycastTarget(false);
  return text;
}

reflect::Ref<engine::Text> UIManagerLocalize::Vello_KAGUInitText(const reflect::Value& go,
                                                                 const std::string& fontName, int32_t size) {
  VUSK_HOTFIX_STATIC(&UIManagerLocalize::Vello_KAGUInitText, go, fontName, size);
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("no go comp!!! ");
    return {};
  }
  // An empty path searches `go` itself and logs no missing component, which is why the message is
  // written here.
  const auto font = UIManagerLookup::_Vello_GetKAGUElement<LocalizeFont>(go, "", false);
  if (!font) {
    D::LogError("no font comp!!! " + object->text());
    return {};
  }
  const auto text = object->GetComponent<engine::Text>();
  if (!text) {
    D::LogError("no text comp!!! " + object->text());
    return {};
  }
  // Nothing is changed until both the font component and the text are known to exist.
  font->ForceChangeFont(fontName);
  text->set_fontSize(size);
  // The upper limit of automatic sizing follows the font size: with `size` 24, best fit may shrink
  // the text but not grow it past 24.
  text->set_resizeTextMaxSize(size);
  // Font and size are already applied at this point, so an empty result from here does not mean an
  // unchanged text.
  if (!object->transform().as_rect()) {
    D::LogError("no rect comp!!! " + object->text());
    return {};
  }
  return text;
}

void UIManagerLocalize::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("ApplyLanguageChange", &ApplyLanguageChange);
  // The default lets a script leave the argument out, which selects the common root.
  type.method("_DoApplyLanguageChange", &_DoApplyLanguageChange).defaults(nullptr);
  type.method("SetLocalLocalizeLayoutTextFix", &SetLocalLocalizeLayoutTextFix);
  type.method("ChangeThemeViewAutoBuilder", &ChangeThemeViewAutoBuilder);
  type.method("Vello_GetLocalizeFont", &Vello_GetLocalizeFont);
  type.method("Vello_GetKAGULocalizeText", &UIManagerLookup::GetTyped<LocalizeText>);
  type.method("Vello_KAGUAddTextComp", &Vello_KAGUAddTextComp);
  type.method("Vello_KAGUInitText", &Vello_KAGUInitText);
}

}  // namespace VUSK::UI
