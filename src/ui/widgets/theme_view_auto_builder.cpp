/*
 * Switches themed widgets to the variant whose name is built from a theme prefix and each widget's
 * own Postfix. UpdateAllView passes one prefix to all builders under a root, and UpdateView turns
 * it into a localisation key, a sprite name or a material path, depending on ViewType. The prefix
 * is remembered, so ChangePostFix can later rebuild the name from it. The two preload methods work
 * out an asset path for a given prefix without touching the widget or the stored prefix.
 */
#include "ui/widgets/theme_view_auto_builder.h"

#include "engine/canvas/image.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "resource/atlas_cache_manager.h"
#include "ui/facade/ui_manager_assets.h"
#include "ui/widgets/localize_components.h"

namespace VUSK::UI {

void ThemeViewAutoBuilder::UpdateAllView(const reflect::Ref<engine::SceneObject>& root,
                                         const std::string& themePrefix, const std::string& ownerId,
                                         const std::string& newViewDesign) {
  if (!root) return;
  for (const auto& builder : root->GetComponentsInChildren<ThemeViewAutoBuilder>(true))
    builder->UpdateView(themePrefix, ownerId, newViewDesign);
}

void ThemeViewAutoBuilder::UpdateView(const std::string& themePrefix, const std::string& ownerId,
                                      const std::string& newViewDesign) {
  ThemePrefix = themePrefix;
  // A widget without a Postfix has no variants: it remembers the prefix but keeps its look, even
  // when newViewDesign is given.
  if (Postfix.empty()) return;
  // Prefix "Spring" and Postfix "Title" give "Spring_Title"; a newViewDesign replaces the whole
  // name, not just one half of it.
  const std::string design = newViewDesign.empty() ? design_name(themePrefix) : newViewDesign;
  switch (ViewType) {
    case ThemeViewType::TextLocalize:
      if (const auto text = gameObject()->GetComponent<LocalizeText>()) {
        text->SetLocalizeKey(design);
        text->ApplayLanguageSetting();
      }
      break;
    case ThemeViewType::ImageSprite:
      UIManagerAssets::Vello_KAGUImageLoadSpriteNew(
          reflect::Value(gameObject()->GetComponent<engine::Image>()), design, ownerId, {});
      break;
    case ThemeViewType::ImageMaterial: {
      // Checked before the image is switched off: without a folder no load is started, and nothing
      // would switch the image on again.
      if (ResParentPath.empty()) break;
      const auto image = gameObject()->GetComponent<engine::Image>();
      if (image) image->set_enabled(false);
      // Shown again when the load reports, whether or not it succeeded.
      const auto done = reflect::Delegate<void(bool)>::from([image](bool) {
        if (image) image->set_enabled(true);
      });
      UIManagerAssets::Vello_KAGUImageLoadUIMaterialAsync(
          reflect::Value(image), "Assets/Res/UI/" + ResParentPath + "/Material/" + design + ".mat", ownerId,
          done.to_callable());
      break;
    }
  }
}

void ThemeViewAutoBuilder::ChangePostFix(const std::string& postFix, const std::string& ownerId) {
  Postfix = postFix;
  // Works from the prefix of the last UpdateView, so that call has to come first. Passing
  // ThemePrefix to a method that assigns it is a harmless self-assignment.
  UpdateView(ThemePrefix, ownerId, "");
}

std::optional<std::string> ThemeViewAutoBuilder::GetPreloadPathSprite(
    const std::string& resThemePrefix) const {
  if (ViewType != ThemeViewType::ImageSprite || resThemePrefix.empty()) return std::nullopt;
  std::string path = AtlasCacheManager::Instance().GetSpritePath(design_name(resThemePrefix), true);
  // An empty path from the sprite map becomes "none", so callers need to test only the optional.
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> ThemeViewAutoBuilder::GetPreloadPathMaterial(
    const std::string& resThemePrefix) const {
  if (ViewType != ThemeViewType::ImageMaterial || resThemePrefix.empty() || ResParentPath.empty())
    return std::nullopt;
  // Must stay the same pattern as in UpdateView, or the preloaded material is not the one shown
  // later. ResParentPath "Shop" and the name "Spring_Bg" give
  // "Assets/Res/UI/Shop/Material/Spring_Bg.mat".
  return "Assets/Res/UI/" + ResParentPath + "/Material/" + design_name(resThemePrefix) + ".mat";
}

}  // namespace VUSK::UI

// A new view type needs a name here as well as a case in UpdateView.
VUSK_ENUM(VUSK::UI::ThemeViewType) {
  type.value("TextLocalize", VUSK::UI::ThemeViewType::TextLocalize);
  type.value("ImageSprite", VUSK::UI::ThemeViewType::ImageSprite);
  type.value("ImageMaterial", VUSK::UI::ThemeViewType::ImageMaterial);
}

VUSK_CLASS(VUSK::UI::ThemeViewAutoBuilder, engine::Component) {
  type.field("Postfix", &Self::Postfix);
  type.field("ResParentPath", &Self::ResParentPath);
  type.field("ViewType", &Self::ViewType);
  type.field("ThemePrefix", &Self::ThemePrefix);
  type.method("UpdateAllView", &Self::UpdateAllView);
  type.method("UpdateView", &Self::UpdateView);
  type.method("ChangePostFix", &Self::ChangePostFix);
  type.method("GetPreloadPathSprite", &Self::GetPreloadPathSprite);
  type.method("GetPreloadPathMaterial", &Self::GetPreloadPathMaterial);
}
