#include "ui/widgets/theme_view_auto_builder.h"

#include "reflect/builder.h"
#include "resource/atlas_cache_manager.h"

namespace VUSK::UI {

std::optional<std::string> ThemeViewAutoBuilder::GetPreloadPathSprite(
    const std::string& resThemePrefix) const {
  if (ViewType != ThemeViewType::ImageSprite || resThemePrefix.empty()) return std::nullopt;
  std::string path = AtlasCacheManager::Instance().GetSpritePath(design_name(resThemePrefix), true);
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> ThemeViewAutoBuilder::GetPreloadPathMaterial(
    const std::string& resThemePrefix) const {
  if (ViewType != ThemeViewType::ImageMaterial || resThemePrefix.empty() || ResParentPath.empty())
    return std::nullopt;
  return "Assets/Res/UI/" + ResParentPath + "/Material/" + design_name(resThemePrefix) + ".mat";
}

}  // namespace VUSK::UI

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
  type.method("GetPreloadPathSprite", &Self::GetPreloadPathSprite);
  type.method("GetPreloadPathMaterial", &Self::GetPreloadPathMaterial);
}
