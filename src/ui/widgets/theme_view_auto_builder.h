#pragma once
// Marks a widget of a template as themed: its text, sprite or material has a variant per theme name.
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace VUSK::UI {

enum class ThemeViewType { TextLocalize = 0, ImageSprite = 1, ImageMaterial = 2 };

/// The variant's design name is the theme prefix, "_" and `Postfix`. Main thread only.
class ThemeViewAutoBuilder final : public engine::Component {
 public:
  /// For an ImageSprite view and a prefix: the asset path the sprite map gives the variant's name,
  /// errors shown for an unknown name. None otherwise.
  std::optional<std::string> GetPreloadPathSprite(const std::string& resThemePrefix) const;
  /// For an ImageMaterial view, a prefix and a ResParentPath:
  /// "Assets/Res/UI/<ResParentPath>/Material/<name>.mat". None otherwise.
  std::optional<std::string> GetPreloadPathMaterial(const std::string& resThemePrefix) const;

  std::string Postfix;
  std::string ResParentPath;
  ThemeViewType ViewType = ThemeViewType::TextLocalize;
  std::string ThemePrefix;

 private:
  std::string design_name(const std::string& prefix) const { return prefix + "_" + Postfix; }
};

}  // namespace VUSK::UI
