#pragma once
// Marks a widget of a template as themed: its text, sprite or material has a variant per theme name.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace VUSK::UI {

enum class ThemeViewType { TextLocalize = 0, ImageSprite = 1, ImageMaterial = 2 };

/// The variant's design name is the theme prefix, "_" and `Postfix`. Main thread only.
class ThemeViewAutoBuilder final : public engine::Component {
 public:
  /// UpdateView on every builder on `root` and beneath it, switched-off objects included.
  static void UpdateAllView(const reflect::Ref<engine::SceneObject>& root, const std::string& themePrefix,
                            const std::string& ownerId, const std::string& newViewDesign);
  /// Keeps the prefix; with a Postfix, shows the design `newViewDesign` (or prefix "_" Postfix).
  void UpdateView(const std::string& themePrefix, const std::string& ownerId,
                  const std::string& newViewDesign);
  void ChangePostFix(const std::string& postFix, const std::string& ownerId);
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
